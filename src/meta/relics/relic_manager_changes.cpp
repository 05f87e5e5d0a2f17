// What the player does with relics: unlock, enhance, rank up and equip. Every rule checks first
// and changes after; a missing next row costs nothing, a missing wallet affords nothing.
#include <fmt/format.h>

#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/values/numeric.h"
#include "meta/relics/relic_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// A new record starts at this rank, and the rank-up row of the same number holds the unlock price.
constexpr int32_t kUnlockRank = 1;
constexpr int32_t kFirstLevel = 1;
constexpr const char* kUnlockToastKey = "toast_get_relic";
constexpr const char* kPowerFormat = "N0";

}  // namespace

// ---------------------------------------------------------------- affordability

bool RelicManager::CanAffordUnlock(int32_t relicId) const {
    const RelicData* row = GetRelicData(relicId);
    if (!row) return false;
    const RelicRankupDataData* unlock = GetRankupData(row->grade, kUnlockRank);
    // A grade without a rank 1 row unlocks for free, and that is settled before the wallet is
    // needed. A row priced below 1 is free too, but still wants a wallet.
    if (!unlock) return true;
    CurrencyManager* wallet = Wallet();
    if (!wallet) return false;
    if (unlock->fragmentAmount < 1) return true;
    return wallet->CanAfford(row->rankupCurrency, unlock->fragmentAmount, false);
}

// A level can cost fragments and a second currency together, and each positive price must be
// affordable; a rank-up needs only one of its two. At level 99 the row of level 100 is checked; at
// level 100 the answer is no.
bool RelicManager::CanEnhance(int32_t relicId) const {
    const RelicData* row = GetRelicData(relicId);
    const Record record = GetSaveData(relicId);
    if (!row || row->grade == ERelicGrade::Rare || !record || !record->isOwned) return false;
    if (record->enhanceLevel >= MAX_ENHANCE_LEVEL) return false;
    const RelicUpgradeDataData* next = GetUpgradeData(record->enhanceLevel + 1);
    // Without a row for the next level there is no price, so the level can still rise until
    // MAX_ENHANCE_LEVEL stops it.
    if (!next) return true;
    CurrencyManager* wallet = Wallet();
    if (!wallet) return false;
    if (next->fragmentAmount > 0 && !wallet->CanAfford(next->fragment, next->fragmentAmount, false))
        return false;
    if (next->currencyAmount > 0 && !wallet->CanAfford(next->currencyType, next->currencyAmount, false))
        return false;
    return true;
}

// Paid one way or the other: the relic's own fragments, or the row's alternative currency.
bool RelicManager::CanRankUp(int32_t relicId) const {
    const Record record = GetSaveData(relicId);
    const RelicData* row = GetRelicData(relicId);
    if (!record || !record->isOwned || IsMaxRank(relicId) || !row) return false;
    const RelicRankupDataData* next = GetRankupData(row->grade, record->currentRank + 1);
    if (!next) return true;
    CurrencyManager* wallet = Wallet();
    if (!wallet) return false;
    // An amount of 0 means this way of paying is not offered, not that it is free. A row with 0
    // fragments and 500 currency can be paid in currency only, and a row with 0 for both refuses
    // the rank-up.
    const bool byFragments =
        next->fragmentAmount >= 1 && wallet->CanAfford(row->rankupCurrency, next->fragmentAmount, false);
    const bool byCurrency =
        next->currencyAmount >= 1 && wallet->CanAfford(next->currencyType, next->currencyAmount, false);
    return byFragments || byCurrency;
}

// ---------------------------------------------------------------- unlock

bool RelicManager::AcquireRelic(int32_t relicId) {
    if (!HasDocument()) return false;
    const RelicData* row = GetRelicData(relicId);
    if (!row || !CanAffordUnlock(relicId)) return false;
    const RelicRankupDataData* unlock = GetRankupData(row->grade, kUnlockRank);
    // CanAffordUnlock has passed, so a wallet can be missing here only when the unlock row is
    // missing too and nothing is owed.
    if (CurrencyManager* wallet = Wallet(); unlock && wallet && unlock->fragmentAmount > 0)
        wallet->ModifyCurrency(row->rankupCurrency, -unlock->fragmentAmount, false, true);
    MarkOwned(relicId, *row);
    return true;
}

bool RelicManager::AcquireRelicFree(int32_t relicId) {
    if (!HasDocument()) return false;
    const RelicData* row = GetRelicData(relicId);
    // Refusing an owned relic keeps a repeated grant from saving and announcing it again.
    if (!row || IsOwned(relicId)) return false;
    MarkOwned(relicId, *row);
    return true;
}

void RelicManager::MarkOwned(int32_t relicId, const RelicData& row) {
    // A record that exists without being owned keeps its grade, rank and level; only the flag
    // changes. The starting values are for a relic with no record at all.
    if (Record record = GetSaveData(relicId)) {
        record->isOwned = true;
    } else {
        record = std::make_shared<RelicSaveData>();
        record->relicId = relicId;
        record->isOwned = true;
        record->currentGrade = row.grade;
        record->currentRank = kUnlockRank;
        record->enhanceLevel = kFirstLevel;
        _playerRelicMap.InsertOrAssign(relicId, std::move(record));
    }
    // Bonus sums are cached per race and per unit, so they are dropped before the event gives
    // listeners a chance to read them. The other changes keep this order.
    InvalidateCache();
    SaveRelicDataAsync();
    ShowUnlockToast(row);
    SendRelicEvent(GameEventType::RelicAcquired, RelicEventData{relicId, row.grade, 0, 0});
}

void RelicManager::ShowUnlockToast(const RelicData& row) const {
    const std::string name = LocalizationManager::GetLocalizedText(row.nameKey);
    ToastManager::ShowToast(LocalizationManager::GetLocalizedTextFormat(kUnlockToastKey, name),
                            kUnlockToastSeconds, ToastType::Default);
}

// ---------------------------------------------------------------- enhance and rank up

bool RelicManager::EnhanceRelic(int32_t relicId) {
    if (!HasDocument()) return false;
    if (!CanEnhance(relicId)) return false;
    const Record record = GetSaveData(relicId);
    // Looked up before the level moves: from level 5 this is the row of level 6. CanEnhance has
    // already proved that the record exists.
    const RelicUpgradeDataData* next = GetUpgradeData(record->enhanceLevel + 1);
    if (CurrencyManager* wallet = Wallet(); next && wallet) {
        if (next->fragmentAmount > 0)
            wallet->ModifyCurrency(next->fragment, -next->fragmentAmount, false, true);
        if (next->currencyAmount > 0)
            wallet->ModifyCurrency(next->currencyType, -next->currencyAmount, false, true);
    }
    record->enhanceLevel += 1;
    InvalidateCache();
    SaveRelicDataAsync();
    // Only the id and the new level describe the relic here; grade and rank are fixed values.
    SendRelicEvent(GameEventType::RelicEnhanced,
                   RelicEventData{relicId, ERelicGrade::Epic, record->enhanceLevel, 0});
    return true;
}

bool RelicManager::RankUpRelic(int32_t relicId) {
    if (!HasDocument()) return false;
    if (!CanRankUp(relicId)) return false;
    const Record record = GetSaveData(relicId);
    const RelicData* row = GetRelicData(relicId);
    const RelicRankupDataData* next = GetRankupData(row->grade, record->currentRank + 1);
    // The two prices are never mixed. With a price of 20 fragments or 500 currency and 15
    // fragments held, the fragments stay untouched and the full 500 is taken. CanRankUp has made
    // sure that one of the two is enough.
    if (CurrencyManager* wallet = Wallet(); next && wallet) {
        // The fragments go first whenever they are enough.
        if (next->fragmentAmount > 0 && wallet->CanAfford(row->rankupCurrency, next->fragmentAmount, false))
            wallet->ModifyCurrency(row->rankupCurrency, -next->fragmentAmount, false, true);
        else if (next->currencyAmount > 0)
            wallet->ModifyCurrency(next->currencyType, -next->currencyAmount, false, true);
    }
    // Must be read before the rank changes, or the toast would have no old value to compare with.
    const int32_t powerBefore = RoundedBaseAttackPower();
    record->currentRank += 1;
    InvalidateCache();
    SaveRelicDataAsync();
    ShowCombatPowerFromTo(powerBefore);
    SendRelicEvent(GameEventType::RelicRankedUp,
                   RelicEventData{relicId, ERelicGrade::Epic, 0, record->currentRank});
    return true;
}

// A granted rank needs no rank-up row and no wallet, and shows no combat power toast. The rank
// limit still holds.
bool RelicManager::RankUpRelicFree(int32_t relicId) {
    if (!HasDocument()) return false;
    const Record record = GetSaveData(relicId);
    if (!record || !record->isOwned || IsMaxRank(relicId)) return false;
    record->currentRank += 1;
    InvalidateCache();
    SaveRelicDataAsync();
    SendRelicEvent(GameEventType::RelicRankedUp,
                   RelicEventData{relicId, ERelicGrade::Epic, 0, record->currentRank});
    return true;
}

// Finds the damage manager on first need and keeps it; without one the power reads 0.
int32_t RelicManager::RoundedBaseAttackPower() {
    if (!_damageCalculationManager) _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    return _damageCalculationManager ? engine::RoundToInt(_damageCalculationManager->BaseAttackPower()) : 0;
}

void RelicManager::ShowCombatPowerFromTo(int32_t from) {
    if (!_damageCalculationManager) _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    if (!_damageCalculationManager) return;
    const int32_t to = engine::RoundToInt(_damageCalculationManager->BaseAttackPower());
    // Compares the rounded values that the toast would show: a rise from 120.2 to 120.4 is 120
    // both times and stays silent.
    if (to == from) return;
    ToastManager::ShowCombatPowerFromTo(from, to, std::string(), kPowerToastSeconds, false, kPowerFormat);
}

// ---------------------------------------------------------------- equip slots

void RelicManager::EmptySlot(int32_t slotIndex) {
    // The index is not checked here; callers pass 0 to 3.
    Record& slot = _equippedSlots[static_cast<size_t>(slotIndex)];
    if (slot) {
        // The record outlives its seat, since the map still holds it, so its own equip fields must
        // be cleared before the slot lets go.
        slot->isEquipped = false;
        slot->slotIndex = -1;
    }
    slot.reset();
}

// One relic per unit type across the four slots; the relic's own current slot does not count.
bool RelicManager::EquipRelic(int32_t relicId, int32_t slotIndex) {
    if (!HasDocument()) return false;
    if (slotIndex < 0 || slotIndex >= MAX_EQUIP_SLOTS) return false;
    const Record record = GetSaveData(relicId);
    const RelicData* row = GetRelicData(relicId);
    if (!record || !record->isOwned || !row) return false;
    // Already in this slot: success, with no save and no event.
    if (_equippedSlots[static_cast<size_t>(slotIndex)] == record) return true;
    // The relic now in the target slot counts as well, so replacing it with another of the same
    // unit type is refused until it is unequipped.
    for (const Record& other : _equippedSlots) {
        if (!other || other->relicId == relicId) continue;
        const RelicData* otherRow = GetRelicData(other->relicId);
        if (otherRow && otherRow->unitType == row->unitType) return false;
    }
    // Both clearings must come before the record's fields are set. Moving a relic from slot 0 to
    // slot 2 empties slot 2, then slot 0, which writes slotIndex -1 into this very record; the
    // lines below then write 2.
    EmptySlot(slotIndex);
    for (int32_t s = 0; s < MAX_EQUIP_SLOTS; ++s)
        if (_equippedSlots[static_cast<size_t>(s)] == record) EmptySlot(s);
    record->slotIndex = slotIndex;
    record->isEquipped = true;
    _equippedSlots[static_cast<size_t>(slotIndex)] = record;
    InvalidateCache();
    SaveRelicDataAsync();
    // The one event of this call: a relic pushed out of the slot, or the slot a moved relic left,
    // gets no RelicUnequipped.
    SendEquipEvent(GameEventType::RelicEquipped, relicId, slotIndex);
    return true;
}

void RelicManager::UnequipRelic(int32_t slotIndex) {
    if (!HasDocument()) return;
    if (slotIndex < 0 || slotIndex >= MAX_EQUIP_SLOTS) return;
    // A copy, not a reference: EmptySlot resets the slot, and the id is still needed for the
    // event.
    const Record record = _equippedSlots[static_cast<size_t>(slotIndex)];
    if (!record) return;
    EmptySlot(slotIndex);
    InvalidateCache();
    SaveRelicDataAsync();
    SendEquipEvent(GameEventType::RelicUnequipped, record->relicId, slotIndex);
}

void RelicManager::ApplyEquipPlan(const std::array<int32_t, MAX_EQUIP_SLOTS>& relicIds) {
    if (!HasDocument()) return;
    std::array<int32_t, MAX_EQUIP_SLOTS> before{};
    for (int32_t s = 0; s < MAX_EQUIP_SLOTS; ++s) {
        const Record& slot = _equippedSlots[static_cast<size_t>(s)];
        before[static_cast<size_t>(s)] = slot ? slot->relicId : -1;
    }
    // All slots are emptied before any is filled. Done slot by slot, swapping relics 7 and 3 would
    // seat 3 in slot 0 and then wipe its fields while emptying slot 1.
    for (int32_t s = 0; s < MAX_EQUIP_SLOTS; ++s) EmptySlot(s);
    for (int32_t s = 0; s < MAX_EQUIP_SLOTS; ++s) {
        const int32_t id = relicIds[static_cast<size_t>(s)];
        if (id == -1) continue;
        const Record record = GetSaveData(id);
        // An unknown or unowned id leaves its slot empty; the rest of the plan still applies. Unit
        // types are not compared here.
        if (!record || !record->isOwned) continue;
        record->isEquipped = true;
        record->slotIndex = s;
        _equippedSlots[static_cast<size_t>(s)] = record;
    }
    InvalidateCache();
    SaveRelicDataAsync();
    // Events wait until the whole plan is seated, so listeners see the final slots. Going from 7,
    // 3 to 3, 7 sends four: 7 out and 3 in for slot 0, then 3 out and 7 in for slot 1. Unchanged
    // slots send none.
    for (int32_t s = 0; s < MAX_EQUIP_SLOTS; ++s) {
        const Record& slot = _equippedSlots[static_cast<size_t>(s)];
        const int32_t now = slot ? slot->relicId : -1;
        const int32_t was = before[static_cast<size_t>(s)];
        if (now == was) continue;
        if (was != -1) SendEquipEvent(GameEventType::RelicUnequipped, was, s);
        if (now != -1) SendEquipEvent(GameEventType::RelicEquipped, now, s);
    }
}

// ---------------------------------------------------------------- events

void RelicManager::SendRelicEvent(GameEventType key, const RelicEventData& data) const {
    // The payload lives only for this call, so a listener that needs it later must copy it.
    const RelicEventData payload = data;
    EventManager::Dispatch(key, &payload);
}

void RelicManager::SendEquipEvent(GameEventType key, int32_t relicId, int32_t slotIndex) const {
    const RelicEquipEventData payload{relicId, slotIndex};
    EventManager::Dispatch(key, &payload);
}

}  // namespace cb
