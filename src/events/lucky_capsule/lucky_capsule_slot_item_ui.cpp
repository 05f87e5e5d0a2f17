/*
 * Sets the slot's default key prefix before running the shared Awake, so whatever that start-up
 * derives from the prefix already finds "luckycapsule".
 */
#include "events/lucky_capsule/lucky_capsule_slot_item_ui.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(LuckyCapsuleSlotItemUI, "_selectionBadge", "_selectionBoxIcon", "_highlightVFX",
                   "_selectionRequiredVFX");

void LuckyCapsuleSlotItemUI::Awake() {
    SetDefaultKeyPrefix(kKeyPrefix);
    TicketSlotItemUI::Awake();
}

}  // namespace cb
