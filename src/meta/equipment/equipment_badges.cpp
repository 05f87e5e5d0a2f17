/*
 * Keeps the equipment badges in step with the EquipmentManager. Wire connects two enhancement
 * events and the manager's equip and inventory signals to handlers, which either set one workshop
 * badge from the event's data or run checks again. The checks ask the manager slot by slot and
 * write the answers through SetActive under string ids. Without a manager a check returns and
 * leaves the badges as they are.
 */
#include "meta/equipment/equipment_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<EquipmentBadges> kEquipmentBadges("Equipment");

// The workshop's short slot names; the promotion ids spell the types out in full.
std::string_view WorkshopId(EquipmentType type) {
    switch (type) {
        case EquipmentType::Shield:
            return "Lobby.Character.Workshop.Shield";
        case EquipmentType::Helmet:
            return "Lobby.Character.Workshop.Helmet";
        case EquipmentType::Armor:
            return "Lobby.Character.Workshop.Armor";
        case EquipmentType::Weapon:
            return "Lobby.Character.Workshop.Weapon";
        case EquipmentType::EnergyCore:
            return "Lobby.Character.Workshop.Core";
        case EquipmentType::Boots:
            return "Lobby.Character.Workshop.Shoes";
    }
    // A value outside the six slots gives an empty id, which SetWorkshopRedDot skips.
    return {};
}

}  // namespace

void EquipmentBadges::CheckAll() {
    CheckEquipmentEnhancementAvailability();
    CheckEquipmentUpgradeAvailability();
    CheckEquipmentPromotionAvailability();
}

// Money affects what can be paid for, not which item is stronger, so the upgrade check is left out
// here.
void EquipmentBadges::CheckAfterWalletChange(const WalletChanges&) {
    CheckEquipmentEnhancementAvailability();
    CheckEquipmentPromotionAvailability();
}

// The equipment manager outlives the badges' clean-up, so its signals are left too.
void EquipmentBadges::Wire(bool subscribe) {
    // The events are wired before the manager is looked up, so they are connected or released even
    // when there is none.
    WireEvent(subscribe, GameEventType::EquipmentEnhancementAvailable, this,
              &EquipmentBadges::OnEquipmentEnhancementAvailable);
    WireEvent(subscribe, GameEventType::EquipmentEnhancementCompleted, this,
              &EquipmentBadges::OnEquipmentEnhancementCompleted);
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    WireFeatureSignal(subscribe, equipment->OnEquipmentEquipped, [this] { OnEquipmentEquippedForRedDot(); });
    WireFeatureSignal(subscribe, equipment->OnInventoryChanged, [this] { OnEquipmentInventoryChanged(); });
}

void EquipmentBadges::SetWorkshopRedDot(EquipmentType type, bool isActive) {
    const std::string_view id = WorkshopId(type);
    if (!id.empty()) SetActive(std::string(id), isActive);
}

void EquipmentBadges::SetPromotionRedDot(EquipmentType type, bool isActive) {
    SetActive(engine::Compose("Lobby.Character.Workshop.Promotion.{0}", type), isActive);
}

void EquipmentBadges::OnEquipmentEnhancementAvailable(const EquipmentEnhanceEventData& data) {
    // An event without an item names no slot, so it changes no badge.
    if (data.Equipment) SetWorkshopRedDot(data.Equipment->equipmentType, data.CanEnhance);
}

// Slots without a worn item keep their badges as they were.
void EquipmentBadges::CheckEquipmentEnhancementAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    // A copy: the answer must not see the worn items change under it.
    const auto worn = equipment->EquippedItems();
    for (const auto& [slot, item] : worn)
        if (item) SetWorkshopRedDot(slot, equipment->CanEnhanceEquipment(item));
}

void EquipmentBadges::CheckEquipmentUpgradeAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    bool any = false;
    for (EquipmentType slot : EquipmentManager::CachedEquipmentTypes()) {
        // The loop does not stop at the first hit, because the other slots' badges must be set or
        // cleared as well.
        const bool better = equipment->HasBetterEquipmentInInventory(slot);
        SetActive(engine::Compose("Lobby.Character.Equipment.{0}", slot), better);
        any = any || better;
    }
    // The parent badge is lit when at least one slot is: a better helmet alone lights both its
    // slot and this one.
    SetActive("Lobby.Character.Equipment", any);
}

void EquipmentBadges::CheckEquipmentPromotionAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    // Asks by slot and not by item, so a slot whose entry holds no item is refreshed too, unlike
    // in the enhancement check.
    for (const auto& [slot, item] : equipment->EquippedItems())
        SetPromotionRedDot(slot, equipment->CanPromoteType(slot));
}

}  // namespace cb
