// The three small rule services of the Ark ladder: stage clears, attack upgrades, and the five
// unit slots with the units' ranks. They hold no state; every call reads the current record.
#pragma once
#include <cstdint>
#include <functional>

#include "core/data/shared_enums.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace cb {

// Declared only, since the header handles just pointers to these two; code that reads their
// members needs the full headers.
struct ArkSaveDataType;
class ArkDataService;

using ArkRecordGetter = std::function<ArkSaveDataType*()>;
using ArkSave = std::function<void()>;

// The price that cannot be paid: a slot or rank beyond the table.
inline constexpr int32_t kArkUnpayablePrice = 99999;

// Keeps the best cleared stage as a plain number, while the callers speak in stage ids. The two
// differ by a fixed 6000, so id 6001 is stage 1 and id 6999 is stage 999.
class ArkStageService {
public:
    static constexpr int32_t ARK_STAGE_ID_START = 6001;
    static constexpr int32_t ARK_STAGE_ID_END = 6999;
    static constexpr int32_t kStageIdBase = 6000;

    ArkStageService(ArkRecordGetter getSaveData, ArkSave save, std::function<void()> saveCritical)
        : _getSaveData(std::move(getSaveData)),
          _save(std::move(save)),
          _saveCritical(std::move(saveCritical)) {}

    // Both ends count as Ark stages. RecordStageClear does not test the range itself, so ids of
    // other modes have to be filtered out before they reach it.
    static bool IsArkStageID(int32_t stageId) {
        return stageId >= ARK_STAGE_ID_START && stageId <= ARK_STAGE_ID_END;
    }
    static int32_t GetArkStageID(int32_t stageNumber) { return stageNumber + kStageIdBase; }
    static int32_t GetArkStageNumber(int32_t stageId) { return stageId - kStageIdBase; }
    int32_t GetCurrentArkStageID() const;
    void RecordStageClear(int32_t stageId);
    int32_t GetLastClearStage() const;

private:
    ArkRecordGetter _getSaveData;
    ArkSave _save;
    std::function<void()> _saveCritical;
};

// Turns the two attack levels of the record into attack power and upgrade prices. It works without
// either calculator: the bonus is then left out and the price uncapped.
class ArkStatService {
public:
    static constexpr float kBaseAttackPower = 100;
    static constexpr float kAttackPerLevel = 20;

    ArkStatService(ArkRecordGetter getSaveData, ArkSave save, ArkDataService* data)
        : _getSaveData(std::move(getSaveData)), _save(std::move(save)), _data(data) {}

    // The calculator is kept and called on each power query, so module changes show at once, and
    // whatever it captures must live as long as this service.
    void SetModuleAttackBonusCalculator(std::function<float()> calculator) {
        _moduleAttackBonus = std::move(calculator);
    }
    void SetStatUpgradeGoldCostCapCalculator(std::function<int32_t()> calculator) {
        _goldCostCap = std::move(calculator);
    }
    void UpgradeStat(bool isPremium);
    int32_t GetCurrentTotalLevel() const;
    float GetArkBaseAttackPower() const;
    float GetArkBaseAttackPowerAtLevel(int32_t level) const;
    int32_t GetUpgradeCost(bool isPremium) const;

private:
    ArkRecordGetter _getSaveData;
    ArkSave _save;
    // Not owned. Null is allowed and makes GetUpgradeCost use its fallback prices.
    ArkDataService* _data;
    std::function<float()> _moduleAttackBonus;
    std::function<int32_t()> _goldCostCap;
};

// Sells the unit slots in a fixed order and raises unit ranks, both for ArkGold. It also places
// units, which needs an unlocked slot but no payment.
class ArkUnitSlotService {
public:
    using Spend = std::function<bool(ECurrencyType, int32_t)>;
    // `spend` must take the amount and return true only if it was paid, because the slot or rank
    // is given on that answer alone.
    ArkUnitSlotService(ArkRecordGetter getSaveData, ArkSave save, ArkDataService* data, Spend spend)
        : _getSaveData(std::move(getSaveData)),
          _save(std::move(save)),
          _data(data),
          _spend(std::move(spend)) {}

    bool IsUnitSlotUnlocked(int32_t slotIndex) const;
    int32_t GetNextUnlockableSlotIndex() const;
    int32_t GetUnitSlotUnlockCost(int32_t slotIndex) const;
    bool UnlockUnitSlot(int32_t slotIndex);
    void SetUnitInSlot(int32_t slotIndex, int32_t unitType);
    int32_t GetUnitRankUpCost(int32_t currentRank) const;
    // True when the rank rose.
    bool UpgradeUnitRank(EUnitType unitType);

private:
    ArkRecordGetter _getSaveData;
    ArkSave _save;
    // Not owned. When it is null, slots other than the centre cannot be bought, while ranks still
    // have fallback prices.
    ArkDataService* _data;
    Spend _spend;
};

}  // namespace cb
