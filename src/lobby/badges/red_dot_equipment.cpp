// The equipment badges: a slot lights when the inventory holds a stronger item for it, and the
// workshop's badges of a slot when its worn item can be enhanced, or promoted, and paid for.
#include "core/events/event_payloads.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

namespace {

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
    return {};
}

}  // namespace

void RedDotManager::SetWorkshopRedDot(EquipmentType type, bool isActive) {
    const std::string_view id = WorkshopId(type);
    if (!id.empty()) SetRedDotActive(std::string(id), isActive);
}

void RedDotManager::SetPromotionRedDot(EquipmentType type, bool isActive) {
    SetRedDotActive(engine::Compose("Lobby.Character.Workshop.Promotion.{0}", type), isActive);
}

void RedDotManager::OnEquipmentEnhancementAvailable(const EquipmentEnhanceEventData& data) {
    if (data.Equipment) SetWorkshopRedDot(data.Equipment->equipmentType, data.CanEnhance);
}

// Slots without a worn item keep their badges as they were.
void RedDotManager::CheckEquipmentEnhancementAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    // A copy: the answer must not see the worn items change under it.
    const auto worn = equipment->EquippedItems();
    for (const auto& [slot, item] : worn)
        if (item) SetWorkshopRedDot(slot, equipment->CanEnhanceEquipment(item));
}

void RedDotManager::CheckEquipmentUpgradeAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    bool any = false;
    for (EquipmentType slot : EquipmentManager::CachedEquipmentTypes()) {
        const bool better = equipment->HasBetterEquipmentInInventory(slot);
        SetRedDotActive(engine::Compose("Lobby.Character.Equipment.{0}", slot), better);
        any = any || better;
    }
    SetRedDotActive("Lobby.Character.Equipment", any);
}

void RedDotManager::CheckEquipmentPromotionAvailability() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    for (const auto& [slot, item] : equipment->EquippedItems())
        SetPromotionRedDot(slot, equipment->CanPromoteType(slot));
}

}  // namespace cb
