// One row of a probability list: a label and its chance, in yellow when boosted. A tap on a row of
// the list popup opens the feature's detail for it.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "ui/popups/info/gacha_probability.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class GachaProbabilitySlot : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiText> _labelText;
    engine::Ref<engine::UiText> _probabilityText;
    FIELDS(_button, _labelText, _probabilityText)

    void Setup(const GachaProbabilitySlotData& data, std::function<void(int)> onClick, int index);
    void Setup(const std::string& label, float probability, std::function<void(int)> onClick, int index,
               bool isBoosted = false, bool hideProbability = false);
    static std::string ProbabilityText(float probability, bool isBoosted, bool hideProbability);
    void OnClicked();

private:
    void Awake() override;

    std::function<void(int)> _onClick;
    int _index = 0;
};

}  // namespace cb
