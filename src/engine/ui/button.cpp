#include "engine/ui/button.h"

#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(Button, "targetGraphic");

void Button::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    // A listener may destroy this button's screen; the memory stays until the call is over.
    ObjectPin pin(this);
    onClick.Emit();
}

}  // namespace engine
