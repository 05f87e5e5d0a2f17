// A small button for the second unit that a combo card needs; the combine panel selects the card
// that names it.
#pragma once
#include <functional>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
}  // namespace engine

namespace cb {

class ConditionUnitButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::Node> _selectedIndicator;
    engine::Ref<engine::UiGroup> _canvasGroup;
    // Node that the hover and click tweens scale. Left unset, it becomes the button's node in
    // Awake, or this component's node without a button.
    engine::Ref<engine::Node> _scaleTarget;
    FIELDS(_button, _unitIcon, _backgroundImage, _selectedIndicator, _canvasGroup, _scaleTarget)

    void Initialize(EUnitType unitType, std::function<void(EUnitType)> onClicked);
    void SetSelected(bool selected);
    void OnPointerEnter();
    void OnPointerExit();
    // Plays the bounce, then hands the stored unit type to the callback if there is one; the
    // selection flag stays as it was.
    void OnButtonClicked();
    EUnitType UnitType() const { return _unitType; }
    bool IsSelected() const { return _isSelected; }

private:
    void Awake() override;
    void OnDestroy() override;
    void DrawSelected();
    void PlayClickAnimation();

    EUnitType _unitType = EUnitType::Marine;
    // Written only by Initialize, which clears it, and by SetSelected; both redraw at once so flag
    // and look agree.
    bool _isSelected = false;
    // May be empty, in which case a press only animates. Initialize replaces it together with the
    // unit type.
    std::function<void(EUnitType)> _onButtonClicked;
};

}  // namespace cb
