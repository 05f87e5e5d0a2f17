/*
 * Applies the rules for stage clears, attack levels, unit slots and ranks to the save record,
 * which is fetched through a getter on each call. Prices come from the Ark data rows; upgrade and
 * rank prices fall back to constants when the row is missing, slot prices do not. Slot and rank
 * purchases check the price, spend, change the record and then save, so a refused payment buys
 * nothing. UpgradeStat takes no payment itself, so charging GetUpgradeCost is left to its caller.
 */
#include "modes/ark/ark_progress_services.h"

#include <algorithm>

#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_save_data.h"

namespace cb {

namespace {

// The order in which slots are offered: those beside the centre first, then the outer two. Slot 2
// is not listed because the save record's defaults already unlock it.
constexpr int32_t kSlotOffers[] = {1, 3, 0, 4};
constexpr int32_t kCentreSlot = 2;
constexpr int32_t kNormalUpgradeRow = 1;
constexpr int32_t kPremiumUpgradeRow = 3;
// Without a cost row.
constexpr int32_t kNormalUpgradeFallback = 100;
constexpr int32_t kPremiumUpgradeFallback = 10;
constexpr int32_t kRankFallbackStep = 2000;
constexpr int32_t kRankFallbackBase = 1000;
constexpr int32_t kLastPricedRank = 3;

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- stages ----

int32_t ArkStageService::GetCurrentArkStageID() const {
    const ArkSaveDataType* record = _getSaveData();
    // This is the stage after the best one cleared: 0 cleared gives 6001, 12 cleared gives 6013.
    return ARK_STAGE_ID_START + (record ? record->maxClearedStage : 0);
}

void ArkStageService::RecordStageClear(int32_t stageId) {
    ArkSaveDataType* record = _getSaveData();
    if (!record) return;
    const int32_t stage = GetArkStageNumber(stageId);
    // Replaying an old stage neither lowers the best stage nor causes a save.
    if (record->maxClearedStage >= stage) return;
    record->maxClearedStage = stage;
    // The critical save is optional; without one the ordinary save is used.
    if (_saveCritical)
        _saveCritical();
    else
        _save();
}

int32_t ArkStageService::GetLastClearStage() const {
    const ArkSaveDataType* record = _getSaveData();
    return record ? record->maxClearedStage : 0;
}

// ---- attack ----

void ArkStatService::UpgradeStat(bool isPremium) {
    ArkSaveDataType* record = _getSaveData();
    if (!record) return;
    // The two levels are counted apart but add up in GetCurrentTotalLevel.
    ++(isPremium ? record->atkPremiumLevel : record->atkLevel);
    _save();
}

int32_t ArkStatService::GetCurrentTotalLevel() const {
    const ArkSaveDataType* record = _getSaveData();
    // The extra 1 makes a fresh record level 1, the same answer as having no record.
    return record ? record->atkLevel + record->atkPremiumLevel + 1 : 1;
}

float ArkStatService::GetArkBaseAttackPowerAtLevel(int32_t level) const {
    // Level 1 gives the bare 100 and level 4 gives 100 + 3 * 20 = 160. The module bonus is added
    // flat on top, not scaled by level.
    float power = kBaseAttackPower + static_cast<float>(level - 1) * kAttackPerLevel;
    if (_moduleAttackBonus) power += _moduleAttackBonus();
    return power;
}

float ArkStatService::GetArkBaseAttackPower() const {
    // Without a record the module bonus is left out as well.
    if (!_getSaveData()) return kBaseAttackPower;
    return GetArkBaseAttackPowerAtLevel(GetCurrentTotalLevel());
}

int32_t ArkStatService::GetUpgradeCost(bool isPremium) const {
    const ArkSaveDataType* record = _getSaveData();
    if (!record) return 0;
    const ArkOptionData2SO* row =
        _data ? _data->GetArkOptionData2(isPremium ? kPremiumUpgradeRow : kNormalUpgradeRow) : nullptr;
    int32_t cost = 0;
    // The normal fallback starts at 100 and grows by 100 a level, so atkLevel 3 costs 400. With a
    // row of cost 100 and increase 50, the same level costs 250.
    if (!row)
        cost = isPremium ? record->atkLevel * kPremiumUpgradeFallback + kPremiumUpgradeFallback
                         : record->atkLevel * kNormalUpgradeFallback + kNormalUpgradeFallback;
    else
        cost = row->cost + record->atkLevel * row->increasePerUse;
    if (isPremium) return cost;
    // Only the normal upgrade is capped. A missing calculator or a cap below 1 means no limit; a
    // cap of 300 turns a cost of 400 into 300.
    const int32_t cap = _goldCostCap ? _goldCostCap() : 0;
    return cap >= 1 ? std::min(cost, cap) : cost;
}

// ---- unit slots and ranks ----

bool ArkUnitSlotService::IsUnitSlotUnlocked(int32_t slotIndex) const {
    const ArkSaveDataType* record = _getSaveData();
    // The slot list is optional in the record; while it is absent, no slot counts as unlocked, not
    // even the centre.
    return record && record->unlockedUnitSlots && Contains(*record->unlockedUnitSlots, slotIndex);
}

int32_t ArkUnitSlotService::GetNextUnlockableSlotIndex() const {
    for (int32_t slot : kSlotOffers)
        if (!IsUnitSlotUnlocked(slot)) return slot;
    // Reached when all four offered slots are open; callers must not use -1 as a slot index.
    return -1;
}

int32_t ArkUnitSlotService::GetUnitSlotUnlockCost(int32_t slotIndex) const {
    const ArkOptionData1SO* row = _data ? _data->GetArkOptionData1() : nullptr;
    if (!row) return kArkUnpayablePrice;
    // The cost columns follow the order of kSlotOffers, not the slot index: slot 0 is the third to
    // be offered and takes the third price. Keep the two in step.
    switch (slotIndex) {
        case 1:
            return row->slotUnlockCost1;
        case 3:
            return row->slotUnlockCost2;
        case 0:
            return row->slotUnlockCost3;
        case 4:
            return row->slotUnlockCost4;
        case kCentreSlot:
            return 0;
        default:
            return kArkUnpayablePrice;
    }
}

bool ArkUnitSlotService::UnlockUnitSlot(int32_t slotIndex) {
    ArkSaveDataType* record = _getSaveData();
    if (!record || IsUnitSlotUnlocked(slotIndex)) return false;
    const int32_t price = GetUnitSlotUnlockCost(slotIndex);
    // A player holding that much must not buy a slot that does not exist.
    if (price >= kArkUnpayablePrice || !_spend(ECurrencyType::ArkGold, price)) return false;
    if (!record->unlockedUnitSlots) record->unlockedUnitSlots.emplace();
    record->unlockedUnitSlots->push_back(slotIndex);
    const bool hasEntry =
        std::any_of(record->equippedUnits.begin(), record->equippedUnits.end(),
                    [&](const ArkUnitSlotData& slot) { return slot.slotIndex == slotIndex; });
    // An entry for the slot may already be there, and a second one would never be found by
    // SetUnitInSlot, which takes the first match.
    if (!hasEntry) record->equippedUnits.push_back({slotIndex, kArkNoUnit});
    _save();
    return true;
}

void ArkUnitSlotService::SetUnitInSlot(int32_t slotIndex, int32_t unitType) {
    ArkSaveDataType* record = _getSaveData();
    if (!record || !IsUnitSlotUnlocked(slotIndex)) return;
    auto slot = std::find_if(record->equippedUnits.begin(), record->equippedUnits.end(),
                             [&](const ArkUnitSlotData& entry) { return entry.slotIndex == slotIndex; });
    if (slot != record->equippedUnits.end())
        slot->unitType = unitType;
    else
        record->equippedUnits.push_back({slotIndex, unitType});
    // A unit placed in a slot is given at least rank 1, while a higher rank is kept. Emptying a
    // slot with kArkNoUnit leaves the ranks alone.
    if (unitType != kArkNoUnit) {
        auto rank = std::find_if(record->unitRanks.begin(), record->unitRanks.end(),
                                 [&](const ArkUnitRankData& entry) { return entry.unitType == unitType; });
        if (rank == record->unitRanks.end())
            record->unitRanks.push_back({unitType, 1, 0});
        else
            rank->rank = std::max(rank->rank, 1);
    }
    _save();
}

int32_t ArkUnitSlotService::GetUnitRankUpCost(int32_t currentRank) const {
    if (const ArkOptionData1SO* row = _data ? _data->GetArkOptionData1() : nullptr) {
        // The column is named after the rank being reached, so a unit at rank 1 pays the price of
        // rank 2. Rank 0 and ranks from 3 up cannot be paid for here.
        if (currentRank == 1) return row->rankUnlockCost2;
        if (currentRank == 2) return row->rankUnlockCost3;
        return kArkUnpayablePrice;
    }
    // Fallback prices rise by 2000: rank 1 costs 1000, rank 2 costs 3000 and rank 3 costs 5000.
    if (currentRank >= 1 && currentRank <= kLastPricedRank)
        return currentRank * kRankFallbackStep - kRankFallbackBase;
    return kArkUnpayablePrice;
}

bool ArkUnitSlotService::UpgradeUnitRank(EUnitType unitType) {
    ArkSaveDataType* record = _getSaveData();
    if (!record) return false;
    const int32_t type = static_cast<int32_t>(unitType);
    auto rank = std::find_if(record->unitRanks.begin(), record->unitRanks.end(),
                             [&](const ArkUnitRankData& entry) { return entry.unitType == type; });
    // A unit without an entry starts at rank 1, so its first paid upgrade takes it to 2. The
    // iterator is fetched again because push_back may move the vector.
    if (rank == record->unitRanks.end()) {
        record->unitRanks.push_back({type, 1, 0});
        rank = record->unitRanks.end() - 1;
    }
    const int32_t price = GetUnitRankUpCost(rank->rank);
    // The last rank's price stands for "no further rank": refused, whatever the balance.
    if (price >= kArkUnpayablePrice || !_spend(ECurrencyType::ArkGold, price)) return false;
    ++rank->rank;
    _save();
    return true;
}

}  // namespace cb
