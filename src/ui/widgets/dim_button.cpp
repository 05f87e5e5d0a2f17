/*
 * Paints a button's labels and extra pictures in one shared colour that follows whether it is
 * disabled, pressed or selected. Awake gathers those graphics once, with their starting colours.
 * After that a click or SetSelectedVisual repaints at once, and LateUpdate catches state changes
 * that come about in other ways. Both paths go through CurrentState, ColorOf and Apply, and _shown
 * keeps the last state painted so that LateUpdate does not repeat it.
 */
#include "ui/widgets/dim_button.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/tag_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(DimButton, "targetGraphic", "dimImages");
REGISTER_TEMPLATE_TAG_STYLED_AS("DimButton", "Button", [](engine::Node& n) {
    n.AddComponent<engine::RectTransform>();
    n.AddComponent<engine::UiImage>();
    n.AddComponent<DimButton>();
});

namespace {
// Finds texts at every depth below the node, but not one on the node itself.
void CollectTexts(engine::Node* node, std::vector<engine::Ref<engine::Graphic>>& into) {
    for (engine::Node* child : node->Children()) {
        if (auto* text = child->GetComponent<engine::UiText>()) into.emplace_back(text);
        CollectTexts(child, into);
    }
}
}  // namespace

void DimButton::Awake() {
    BaseButton::Awake();
    CollectTexts(GetNode(), _texts);
    // Apply pairs colours with graphics by index, so the two lists must grow together; for the
    // same reason an empty picture below is left out of both. Labels added after Awake are not
    // painted.
    for (auto& text : _texts) _originalTextColors.push_back(text->color);
    for (auto& image : dimImages)
        if (image) {
            _additionalGraphics.emplace_back(image.Get());
            _originalGraphicsColors.push_back(image->color);
        }
    normalTint = NormalDimColor;
    pressedTint = PressedColor;
    disabledTint = DisabledColor;
    SetSelectedVisual(_isOn, true);
}

// The selection shows through the button's resting tint, so the engine's own look follows it.
void DimButton::SetSelectedVisual(bool selected, bool instant) {
    _forceSelectedVisual = selected;
    normalTint = selected ? SelectedBright : NormalDimColor;
    // Noted here so that the next LateUpdate sees no change and does not start a second fade over
    // this one.
    _shown = CurrentState();
    _hasShown = true;
    Apply(ColorOf(_shown), instant || colorFadeDuration <= 0);
}

void DimButton::OnPointerClick(engine::PointerEvent& e) {
    // The base runs before the flip, so whatever it calls still reads the old value from IsOn().
    // If it leaves the button not interactable, the selection stays as it was.
    BaseButton::OnPointerClick(e);
    if (!IsInteractable()) return;
    _isOn = !_isOn;
    SetSelectedVisual(_isOn, false);
}

DimButton::State DimButton::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    return _forceSelectedVisual ? State::Selected : State::Normal;
}

engine::Color DimButton::ColorOf(State state) const {
    // A selected button stays at full brightness while pressed; only being disabled dims it, to
    // 0.6.
    if (_forceSelectedVisual && state != State::Disabled) return SelectedBright;
    switch (state) {
        case State::Pressed:
            return PressedColor;
        case State::Selected:
            return SelectedBright;
        case State::Disabled:
            return DisabledColor;
        case State::Normal:
            break;
    }
    return NormalDimColor;
}

void DimButton::LateUpdate() {
    BaseButton::LateUpdate();
    State now = CurrentState();
    if (_hasShown && now == _shown) return;
    _shown = now;
    _hasShown = true;
    Apply(ColorOf(now), colorFadeDuration <= 0);
}

// Each element keeps its own alpha; the fades all last alike, so the latest colour remains.
void DimButton::Apply(engine::Color color, bool instant) {
    auto paint = [&](engine::Graphic* graphic, float alpha) {
        engine::Color target{color.r, color.g, color.b, alpha};
        if (instant) {
            graphic->color = target;
            return;
        }
        // Starting from the colour on screen keeps an interrupted fade from jumping: from grey 0.4
        // to 1, the halfway colour is 0.7.
        engine::Color from = graphic->color;
        engine::Tweens::To<float>(
            graphic, [] { return 0.f; },
            [graphic, from, target](const float& t) {
                graphic->color = engine::Color::Lerp(from, target, t);
            },
            1.f, colorFadeDuration)
            ->SetUnscaled();
    };
    for (size_t i = 0; i < _texts.size(); ++i)
        if (_texts[i]) paint(_texts[i].Get(), _originalTextColors[i].a);
    for (size_t i = 0; i < _additionalGraphics.size(); ++i)
        if (_additionalGraphics[i]) paint(_additionalGraphics[i].Get(), _originalGraphicsColors[i].a);
}

}  // namespace cb
