/*
 * Derives a widget's look from its flags, groups and press state. Events and setters change a
 * field and call RefreshLook, which works out tint, sprite and scale anew; LateUpdate calls it
 * too, so a public field or a group changed directly still shows. IsInteractable gates touches,
 * while LooksEnabled decides the look and leaves entrance holds out.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"

namespace engine {

// The groups are walked once: a group's entrance hold gates touches as its own flag does.
bool Selectable::IsInteractable() const {
    return !heldForEntrance_ && interactable && GetNode()->ActiveInHierarchy() &&
           UiGroup::EffectiveInteractable(GetNode());
}

bool Selectable::LooksEnabled() const {
    return interactable && GetNode()->ActiveInHierarchy() && UiGroup::EffectiveLooksInteractable(GetNode());
}

void Selectable::HoldForEntrance(bool held) {
    heldForEntrance_ = held;
    // A press in progress is dropped, or the widget would stay dark and shrunk during the hold.
    if (held) pressed_ = false;
    RefreshLook();
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
    RefreshLook();
}

// Every selectable refreshes its look every frame.
Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return FirstOfKind<Graphic>(GetNode()->Components());
}

void Selectable::Awake() {
    restScale_ = GetNode()->LocalScale();
    RefreshLook();
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshLook();
}

// There is no interactable check here, so a press that began before the widget was disabled still
// ends.
void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    RefreshLook();
}

void Selectable::LateUpdate() { RefreshLook(); }

void Selectable::RefreshLook() {
    bool enabled = LooksEnabled();
    if (Graphic* g = Target()) {
        g->stateTint = !enabled ? disabledTint : (pressed_ ? pressedTint : normalTint);
        // Only images carry a state sprite, and the kind check is what makes the static_cast
        // valid.
        if (ComponentKinds<UiImage>(g))
            static_cast<UiImage*>(g)->stateSprite =
                !enabled ? disabledSprite : (pressed_ ? pressedSprite : "");
    }
    // `scaled_` lets the shrink happen once per press: at 0.9 a rest scale of 1 stays 0.9, not
    // 0.81 a frame later.
    bool shrink = enabled && pressed_ && pressScale != 1;
    if (shrink && !scaled_) {
        restScale_ = GetNode()->LocalScale();
        GetNode()->SetLocalScale(restScale_ * pressScale);
        scaled_ = true;
    } else if (!shrink && scaled_) {
        GetNode()->SetLocalScale(restScale_);
        scaled_ = false;
    }
}

}  // namespace engine
