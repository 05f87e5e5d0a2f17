/*
 * Compares the button's pressed state with the last frame's and turns each change into a scale
 * tween. Both directions go through PlayTo, which kills the previous tween first, and both targets
 * derive from the scale stored in Awake, so quick repeated taps do not add up.
 */
#include "ui/widgets/touch_button_scale.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

namespace cb {

REGISTER_COMPONENT(TouchButtonScale, "_button");

namespace {
// With the default 0.1 s press, the release takes 0.15 s.
constexpr float kReleaseLengthening = 1.5f;
}

void TouchButtonScale::Awake() {
    _originalScale = GetNode()->LocalScale();
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    // This feedback replaces the button's own squeeze.
    if (_button) _button->pressScale = 1;
}

// The button takes the touch itself; the press is read from it each frame, so a finger that
// slides off releases once, and the later lift does nothing.
void TouchButtonScale::Update() {
    bool pressed = _button && _button->IsPressed();
    if (pressed && !_buttonWasPressed) OnPointerDown();
    if (!pressed && _buttonWasPressed) OnPointerUp();
    _buttonWasPressed = pressed;
}

void TouchButtonScale::OnPointerDown() {
    // A press refused here leaves _isPressed false, so its release plays nothing either.
    if (!_button || !_button->IsInteractable() || !_button->GetNode()->ActiveInHierarchy()) return;
    _isPressed = true;
    PlayTo(_originalScale * _pressedScale, _animationDuration, _pressEase);
}

void TouchButtonScale::OnPointerUp() {
    // Interactability is not asked again: a button disabled while held still returns to full size.
    if (!_isPressed) return;
    _isPressed = false;
    PlayTo(_originalScale, _animationDuration * kReleaseLengthening, _releaseEase);
}

void TouchButtonScale::PlayTo(engine::Vec2 scale, float duration, engine::Ease ease) {
    if (_scaleSequence) _scaleSequence->Kill();
    _scaleSequence = engine::Ref<engine::Tween>(
        engine::Tweens::ScaleTo(GetNode(), scale, duration)->SetEase(ease)->SetUnscaled());
}

// A tween already running keeps its old values; the next press or release uses these.
void TouchButtonScale::SetAnimationSettings(float pressedScale, float duration, engine::Ease pressEase,
                                            engine::Ease releaseEase) {
    _pressedScale = pressedScale;
    _animationDuration = duration;
    _pressEase = pressEase;
    _releaseEase = releaseEase;
}

// _buttonWasPressed stays, so a finger still down does not shrink the button again.
void TouchButtonScale::ResetScale() {
    if (_scaleSequence) _scaleSequence->Kill();
    GetNode()->SetLocalScale(_originalScale);
    _isPressed = false;
}

void TouchButtonScale::OnDestroy() {
    if (_scaleSequence) _scaleSequence->Kill();
}

}  // namespace cb
