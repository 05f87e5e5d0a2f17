// The lucky dungeon: a ladder of stages from 5001, each start or sweep paid in entrance tickets and
// 10 stamina. Tickets come from a daily grant and from up to three gem purchases a day; some
// stages carry a special box, whose group is drawn from once after a clear or sweep.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/features/lucky_special_boxes.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "modes/lucky_dungeon/lucky_dungeon_achievement_module.h"
#include "modes/lucky_dungeon/lucky_dungeon_data_module.h"
#include "modes/lucky_dungeon/lucky_dungeon_records.h"
#include "modes/lucky_dungeon/lucky_dungeon_sweep_module.h"
#include "player/currency/currency_type.h"
#include "ui/popups/special_box_reward_payload.h"

namespace cb {

class Chip;
class CurrencyManager;
class Equipment;
class SaveDataManager;
class ServerTimeManager;

class LuckyDungeonManager : public BaseManager, public LuckySpecialBoxes {
public:
    static constexpr int32_t MAX_DAILY_PURCHASE_COUNT = 3;
    static constexpr int32_t BASE_ENTRANCE_PRICE = 200;
    static constexpr int32_t FIRST_PURCHASE_DISCOUNT_PRICE = 100;
    static constexpr int32_t STAGE_STAMINA_COST = 10;
    static constexpr int32_t LUCKY_STAGE_ID_BASE = 5000;
    static constexpr int32_t kStage6EliteStageId = 3060;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    LuckyDungeonDataModule* Data() { return _data.get(); }
    const LuckyDungeonDataModule* Data() const { return _data.get(); }
    bool IsLuckySpecialBox(ECurrencyType type) const override;
    LuckyDungeonAchievementModule* Achievement() { return _achievement.get(); }
    const LuckyDungeonAchievementModule* Achievement() const { return _achievement.get(); }
    LuckyDungeonSweepModule* Sweep() { return _sweep.Get(); }

    static int32_t GetRequiredEntranceCount(int32_t stageId);
    bool IsLuckyStage6Reached() const;

    // With a synced server clock: no daily entrance grant yet, or the last one before today.
    bool IsDailyGrantAvailable() const;
    // Makes a due daily grant; the tickets granted, 0 when none was due or it failed.
    int32_t CheckAndGrantPendingEntrances();

    int32_t GetCurrentEntrancePrice() const;
    bool CanPurchaseEntrance() const;
    bool CanAffordEntrancePrice(int32_t* price = nullptr) const;
    bool PurchaseEntranceWithGem();
    int32_t GetRemainingDailyPurchaseCount() const;

    // Draws one reward from the box and grants it; created equipment and chips go to the lists and
    // the payload, other currencies to the payload alone. The caller saves the wallet and items.
    void OpenSpecialBoxInto(ECurrencyType boxType, std::vector<std::shared_ptr<Equipment>>* equipment,
                            std::vector<std::shared_ptr<Chip>>* chips, SpecialBoxRewardPayload* payload);
    void OpenSpecialBoxInto(ECurrencyType boxType, std::vector<std::shared_ptr<Equipment>>& equipment,
                            std::vector<std::shared_ptr<Chip>>& chips, SpecialBoxRewardPayload& payload) {
        OpenSpecialBoxInto(boxType, &equipment, &chips, &payload);
    }

    const LuckyDungeonSaveDataType& SaveData() const { return _saveData; }
    engine::DateTime LastDailyGrantDate() const;
    engine::DateTime LastPurchaseDate() const;
    int32_t DailyGrantAmount() const { return _saveData.dailyGrantAmount; }
    void SetDailyGrantAmount(int32_t amount) { _saveData.dailyGrantAmount = amount; }
    int32_t TotalGrantedEntrances() const { return _saveData.totalGrantedEntrances; }
    int32_t DailyPurchaseCount() const { return _saveData.dailyPurchaseCount; }
    int32_t TotalPurchaseCount() const { return _saveData.totalPurchaseCount; }
    int32_t TotalSweepCount() const { return _saveData.totalSweepCount; }
    // The record that the modules change in place; each change is followed by SaveRecord.
    LuckyDungeonSaveDataType& MutableSaveData() { return _saveData; }

    engine::Task<LuckyDungeonSaveDataType> GetSaveDataAsync();
    LuckyDungeonSaveDataType BuildSaveRecord() const { return _saveData; }
    void ApplySaveData(const LuckyDungeonSaveDataType& record) { _saveData = record; }
    void SaveRecord();

private:
    // The server day, none while the clock is missing or not synchronised.
    std::optional<engine::DateTime> Today() const;
    bool IsNewDay(int64_t storedDay) const;

    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    LuckyDungeonSaveDataType _saveData;
    std::unique_ptr<LuckyDungeonDataModule> _data;
    std::unique_ptr<LuckyDungeonAchievementModule> _achievement;
    engine::Ref<LuckyDungeonSweepModule> _sweep;
};

}  // namespace cb
