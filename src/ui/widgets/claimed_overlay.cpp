/*
 * Hides the cover on Awake, then shows or hides it with the claimed state, which is remembered
 * even when no overlay is set.
 */
#include "ui/widgets/claimed_overlay.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ClaimedOverlay, "_overlayObject");

void ClaimedOverlay::Awake() {
    if (_overlayObject) _overlayObject->SetActive(false);
}

void ClaimedOverlay::SetClaimedState(bool isClaimed) {
    _isClaimed = isClaimed;
    if (_overlayObject) _overlayObject->SetActive(isClaimed);
}

}  // namespace cb
