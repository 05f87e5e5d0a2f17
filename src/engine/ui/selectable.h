// Base of the widgets a player presses: buttons, toggles, sliders and text fields. It shows its
// state on its target graphic (darker while pressed, greyed when disabled) and can shrink a little
// while held. Disabled by its own flag or by a group above that is not interactable; held for an
// entrance, it takes no touches but keeps its look.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The graphic that shows the state; the widget's own when not bound.
    Ref<Graphic> targetGraphic;
    Color normalTint = Color::White();
    Color pressedTint{0.82f, 0.82f, 0.82f, 1};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.75f};
    // Scale while held; 1 keeps the size.
    float pressScale = 1;
    // Pictures the target image shows while held or disabled; empty keeps its own.
    std::string pressedSprite;
    std::string disabledSprite;

    // Its own flag, its node's activity and every group above, and no entrance hold on it or above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    void SetInteractable(bool value);
    // Keeps touches off while the widget comes in. A button that waits for its entrance to end
    // is not a disabled one, so it is drawn as it will be once the hold ends.
    void HoldForEntrance(bool held);
    bool IsHeldForEntrance() const { return heldForEntrance_; }

    unsigned HandledEvents() const override { return kDown | kUp | kClick; }
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override;

protected:
    template <typename V>
    void VisitSelectableFields(V& visit) {
        visit("interactable", interactable);
        visit("targetGraphic", targetGraphic);
        visit("normalTint", normalTint);
        visit("pressedTint", pressedTint);
        visit("disabledTint", disabledTint);
        visit("pressScale", pressScale);
        visit("pressedSprite", pressedSprite);
        visit("disabledSprite", disabledSprite);
    }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Shows the current state at once.
    void RefreshLook();

private:
    Graphic* Target() const;
    // Whether it looks enabled: everything `IsInteractable` asks but the entrance holds.
    bool LooksEnabled() const;
    bool pressed_ = false;
    bool heldForEntrance_ = false;
    Vec2 restScale_{1, 1};
    bool scaled_ = false;
};

}  // namespace engine
