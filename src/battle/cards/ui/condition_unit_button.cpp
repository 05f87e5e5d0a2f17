/*
 * Runs a pressable unit picture that reports its unit type to whoever set it up. Awake fills in
 * missing references and connects the button, Initialize supplies the unit and the callback, and a
 * press plays a short bounce before calling back. The selected look is drawn from one flag, which
 * a press leaves alone: the owner answers the callback by calling SetSelected. Hover and click
 * tweens share one scale target.
 */
#include "battle/cards/ui/condition_unit_button.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "meta/upgrades/card_visual_config.h"

namespace cb {

REGISTER_COMPONENT(ConditionUnitButton, "_button", "_unitIcon", "_backgroundImage", "_selectedIndicator",
                   "_canvasGroup", "_scaleTarget");

namespace {
const engine::Color kSelectedBackground{1, 1, 0.5f, 0.8f};
const engine::Color kIdleBackground{1, 1, 1, 0.3f};
constexpr float kSelectedAlpha = 1.0f;
constexpr float kIdleAlpha = 0.8f;
constexpr float kHoverScale = 1.1f;
constexpr float kHoverSeconds = 0.15f;
}  // namespace

void ConditionUnitButton::Awake() {
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    // Needs the button lookup above to have run first: the button's own node is preferred, and
    // this component's node serves only when there is no button.
    if (!_scaleTarget) _scaleTarget = engine::Ref<engine::Node>(_button ? _button->GetNode() : GetNode());
    if (!_canvasGroup)
        _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetComponent<engine::UiGroup>());
    if (_button) {
        // Dropping this object's earlier connection first keeps a repeated Awake from making one
        // press call the handler twice.
        _button->onClick.DisconnectOwner(this);
        _button->OnClick(this, &ConditionUnitButton::OnButtonClicked);
    }
}

void ConditionUnitButton::OnDestroy() {
    // The tweens hold plain pointers to these targets, so they are stopped before the component
    // goes away.
    if (_scaleTarget) engine::Tweens::Kill(_scaleTarget.Get());
    if (_canvasGroup) engine::Tweens::Kill(_canvasGroup.Get());
    if (_button) _button->onClick.DisconnectOwner(this);
}

void ConditionUnitButton::Initialize(EUnitType unitType, std::function<void(EUnitType)> onClicked) {
    _unitType = unitType;
    _onButtonClicked = std::move(onClicked);
    const std::string icon = CardVisualConfig::GetUnitIconPath(unitType);
    // The picture changes only if the sprite loads; otherwise the image keeps its earlier sprite
    // and colour.
    if (_unitIcon && ResourceUtility::LoadSprite(icon)) {
        _unitIcon->SetSprite(icon);
        _unitIcon->color = engine::Color::White();
    }
    // A button set up again for another unit starts unselected, whatever its state was before.
    _isSelected = false;
    DrawSelected();
}

void ConditionUnitButton::SetSelected(bool selected) {
    _isSelected = selected;
    DrawSelected();
}

void ConditionUnitButton::DrawSelected() {
    if (_selectedIndicator) _selectedIndicator->SetActive(_isSelected);
    if (_backgroundImage) _backgroundImage->color = _isSelected ? kSelectedBackground : kIdleBackground;
    if (_canvasGroup) _canvasGroup->alpha = _isSelected ? kSelectedAlpha : kIdleAlpha;
}

void ConditionUnitButton::OnButtonClicked() {
    PlayClickAnimation();
    if (_onButtonClicked) _onButtonClicked(_unitType);
}

void ConditionUnitButton::PlayClickAnimation() {
    engine::Node* target = _scaleTarget.Get();
    if (!target) return;
    // Three steps in a row: down to 0.9 in 0.1 s, up to 1.05 in 0.15 s, back to 1 in 0.1 s, so
    // 0.35 s in total before easing.
    engine::Sequence* click = engine::Tweens::MakeSequence(target);
    click->Append(engine::Tweens::ScaleTo(target, {0.9f, 0.9f}, 0.1f));
    click->Append(engine::Tweens::ScaleTo(target, {1.05f, 1.05f}, 0.15f));
    click->Append(engine::Tweens::ScaleTo(target, {1, 1}, 0.1f));
    click->SetEase(engine::Ease::OutQuad);
    click->SetUnscaled();
}

void ConditionUnitButton::OnPointerEnter() {
    if (_scaleTarget)
        engine::Tweens::ScaleTo(_scaleTarget.Get(), {kHoverScale, kHoverScale}, kHoverSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled();
}

void ConditionUnitButton::OnPointerExit() {
    if (_scaleTarget)
        engine::Tweens::ScaleTo(_scaleTarget.Get(), {1, 1}, kHoverSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled();
}

}  // namespace cb
