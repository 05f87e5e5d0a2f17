// Enhancement: a level that belongs to the slot, bought with gold and the slot's own kit. One
// request buys as many levels as the wallet pays for.
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

// At the top level there is nothing to buy: the cost cache still holds the last row's prices, and
// answering by them alone lit the badge and the guide for an impossible enhancement.
bool EquipmentManager::AffordsNextEnhancement(const EquipmentPtr& equipment) {
    if (!equipment) return false;
    const EquipmentType slot = equipment->equipmentType;
    EquipmentEnhancement& record = _enhancementData.GetEnhancement(slot);
    if (!GetEquipmentUpgradeData(record.enhancementLevel + 1)) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    const int32_t gold = record.GetGoldCost();
    const int32_t kits = record.GetKitCost();
    return wallet->CanAfford(ECurrencyType::Gold, gold, false) &&
           wallet->CanAfford(CurrencyUtils::MapEquipmentToCurrency(slot), kits, false);
}

bool EquipmentManager::CanEnhanceEquipment(const EquipmentPtr& equipment) {
    return AffordsNextEnhancement(equipment);
}

bool EquipmentManager::CheckAvailableEnhancementsType(const EquipmentPtr& equipment) {
    const bool can = AffordsNextEnhancement(equipment);
    EventManager::Dispatch(GameEventType::EquipmentEnhancementAvailable,
                           EquipmentEnhanceEventData(equipment, can));
    return can;
}

bool EquipmentManager::CheckAvailableEnhancements() {
    bool any = false;
    std::vector<EquipmentPtr> worn;
    for (const auto& [slot, item] : _equippedItems) worn.push_back(item);
    for (const EquipmentPtr& item : worn) any = CheckAvailableEnhancementsType(item) || any;
    return any;
}

namespace {

// The level that the held gold and kits reach from `start`, and what it costs: each level's price
// summed in 64 bits against the amounts read once at the start.
struct Climb {
    int32_t level;
    int64_t gold = 0, kits = 0;
};

Climb AffordableClimb(const EquipmentManager& equipment, int32_t start, int64_t goldHeld, int64_t kitsHeld) {
    Climb climb{start};
    while (equipment.GetEquipmentUpgradeData(climb.level + 1)) {
        const EquipmentUpgradeDataSO* row = equipment.GetEquipmentUpgradeData(climb.level);
        if (!row) break;
        if (climb.gold + row->goldCost > goldHeld || climb.kits + row->kitCost > kitsHeld) break;
        climb.gold += row->goldCost;
        climb.kits += row->kitCost;
        ++climb.level;
    }
    return climb;
}

}  // namespace

engine::Task<int32_t> EquipmentManager::EnhanceEquipmentToMaxAsync(EquipmentType type, bool suppressEvent,
                                                                   bool suppressSave) {
    EquipmentEnhancement& record = _enhancementData.GetEnhancement(type);
    const int32_t start = record.enhancementLevel;
    if (!GetEquipmentUpgradeData(start + 1)) co_return 0;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) co_return 0;
    const ECurrencyType kit = CurrencyUtils::MapEquipmentToCurrency(type);
    const Climb climb =
        AffordableClimb(*this, start, wallet->GetCurrency(ECurrencyType::Gold), wallet->GetCurrency(kit));
    const int32_t gained = climb.level - start;
    if (gained < 1) co_return 0;

    wallet->SpendCurrency(ECurrencyType::Gold, static_cast<int32_t>(climb.gold), !suppressSave);
    wallet->SpendCurrency(kit, static_cast<int32_t>(climb.kits), !suppressSave);
    const auto rowCount = static_cast<int32_t>(_equipmentUpgradeCache.size());
    for (int32_t i = 0; i < gained; ++i) record.LevelUp(rowCount);

    if (!suppressEvent) {
        OnEquipmentEnhanced.Emit(type, record.enhancementLevel);
        EquipmentPtr worn = GetEquippedItem(type);
        const bool canMore = CheckAvailableEnhancementsType(worn);
        EventManager::Dispatch(GameEventType::EquipmentEnhancementCompleted,
                               EquipmentEnhanceEventData(worn, canMore));
        // One count per request, however many levels it bought.
        if (auto daily = Managers::Find<DailyQuestManager>())
            daily->UpdateQuestProgress(EDailyQuestCondition::EquipmentEnhance, 1);
    }
    if (!suppressSave) SaveWithoutWaiting();
    co_return gained;
}

engine::Task<bool> EquipmentManager::EnhanceEquipmentAsync(EquipmentType type, bool suppressEvent) {
    const int32_t gained = co_await EnhanceEquipmentToMaxAsync(type, suppressEvent, false);
    co_return gained > 0;
}

}  // namespace cb
