// A row of two texts, a description and its value: the chip effect lists of the gacha and the
// stat lines of the shared stat popup.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace cb {

class ChipEffectDescSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> descText;
    engine::Ref<engine::UiText> gachaProbabilityText;
    FIELDS(descText, gachaProbabilityText)

    void Init(const std::string& description, const std::string& probability);
    // The description alone; the probability is hidden.
    void InitOnlyDesc(const std::string& description);
};

}  // namespace cb
