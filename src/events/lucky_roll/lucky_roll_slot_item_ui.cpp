/*
 * Keeps a wheel slot upright and picks the picture for its chosen skin, falling back on the ticket
 * slot's own choice.
 */
#include "events/lucky_roll/lucky_roll_slot_item_ui.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"
#include "shop/shop_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollSlotItemUI, "_selectionBadge", "_selectionBoxIcon", "_highlightVFX",
                   "_selectionRequiredVFX");

void LuckyRollSlotItemUI::Awake() {
    // The prefix is set before the base Awake, so that whatever runs there already finds it.
    SetDefaultKeyPrefix(kDefaultKeyPrefix);
    TicketSlotItemUI::Awake();
}

void LuckyRollSlotItemUI::LateUpdate() {
    // The slot takes the opposite of its parent's rotation: a wheel turned by 30 gives the slot
    // -30, which adds up to none.
    if (engine::Node* wheel = GetNode()->Parent()) GetNode()->SetLocalRotation(-wheel->LocalRotation());
}

// A unit skin of a unit-skin box shows its unit; any other skin its currency's icon.
std::optional<std::string> LuckyRollSlotItemUI::ChosenSkinIcon() const {
    SelectionBoxDataSO box;
    auto shop = Managers::Find<ShopManager>();
    auto unitSkins = Managers::Find<UnitSkinManager>();
    if (shop && unitSkins && shop->TryGetSkinSelectionBox(RewardBoxId(), box) &&
        box.boxType == ESelectionBoxType::UnitSkin) {
        auto group = unitSkins->GetSkinGroupByCurrencyType(GetSelectedSkin());
        // The group's first row supplies the picture, whichever of its skins was selected. A
        // missing manager, box, group or sprite falls through to the base icon.
        if (group && !group->empty())
            if (auto sprite = ResourceUtility::GetUnitSkinIcon(group->front()->unitSkinId))
                return sprite->path;
    }
    return TicketSlotItemUI::ChosenSkinIcon();
}

}  // namespace cb
