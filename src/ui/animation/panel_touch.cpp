/*
 * Switches a panel's entrance hold and its raycast blocking together, one the opposite of the
 * other.
 */
#include "ui/animation/panel_touch.h"

#include "engine/ui/ui_group.h"

namespace cb {

void SetPanelTouchable(engine::UiGroup* panel, bool touchable) {
    if (!panel) return;
    panel->HoldForEntrance(!touchable);
    panel->blocksRaycasts = touchable;
}

}  // namespace cb
