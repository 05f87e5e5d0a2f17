// One effect of a guild level: its description with the value in the effect's colour.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace cb {

class GuildLevelEffectSlot : public engine::Component {
public:
    static constexpr const char* DefaultNumberColorHex = "#00C853";

    engine::Ref<engine::UiText> _buffDescText;
    std::string _numberColorHex = DefaultNumberColorHex;
    FIELDS(_buffDescText, _numberColorHex)

    // Hidden for an empty key or a value of 0 or below.
    void Bind(const std::string& descKey, float value);
    void Clear();
};

}  // namespace cb
