// The lucky dungeon: a ladder of stages from 5001, each start or sweep paid in entrance tickets and
// 10 stamina. Tickets come from a daily grant and from up to three gem purchases a day; some
// stages carry a special box, whose group is drawn from once after a clear or sweep.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "modes/lucky_dungeon/lucky_dungeon_records.h"
#include "player/currency/currency_type.h"

namespace engine {
class Random;
}

namespace cb {

class Chip;
class CurrencyManager;
class Equipment;
class SaveDataManager;
class ServerTimeManager;

// What the special boxes of one sweep gave.
struct SpecialBoxRewardPayload {
    ECurrencyType boxType = ECurrencyType::None;
    engine::OrderedMap<ECurrencyType, int32_t> currencies;
    std::set<std::shared_ptr<Chip>> chips;
    std::set<std::shared_ptr<Equipment>> equipments;
    bool HasAny() const { return !currencies.empty() || !chips.empty() || !equipments.empty(); }
    void Clear() { *this = {}; }
};

struct LuckyDungeonSpecialRewardDataSOParser {
    static std::optional<std::vector<LuckyDungeonSpecialRewardDataData>> FromJson(std::string_view text);
};
struct LuckyDungeonSpecialBoxGroupDataSOParser {
    static std::optional<std::vector<LuckyDungeonSpecialBoxGroupDataData>> FromJson(std::string_view text);
};
struct LuckyDungeonAchievementDataSOParser {
    static std::optional<std::vector<LuckyDungeonAchievementDataData>> FromJson(std::string_view text);
};

// The mode's tables: the box of each stage, the content of each box, the achievement ladders.
class LuckyDungeonDataModule {
public:
    static constexpr std::string_view kSpecialRewardTable = "LuckyDungeonSpecialRewardData";
    static constexpr std::string_view kBoxGroupTable = "LuckyDungeonSpecialBoxGroupData";
    static constexpr std::string_view kAchievementTable = "LuckyDungeonAchievementData";

    void LoadDataTables();
    // Tables at hand in place of the served or packed ones (tests).
    void UseTables(const std::vector<LuckyDungeonSpecialRewardDataData>& rewards,
                   const std::vector<LuckyDungeonSpecialBoxGroupDataData>& groups);
    void Cleanup();

    bool IsLuckySpecialBoxType(ECurrencyType type) const;
    // The special box of a lucky dungeon stage; false when it has none.
    bool TryGetSpecialBoxForStage(int32_t stageId, ECurrencyType& boxType) const;
    const std::vector<LuckyDungeonSpecialBoxGroupDataData>* GetBoxGroupItems(ECurrencyType boxType) const;
    // One weighted draw from the box's group; entries of weight below 1 are never drawn.
    bool TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency, int32_t& amount) const;
    bool TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency, int32_t& amount,
                        engine::Random& random) const;
    const std::map<int32_t, std::vector<LuckyDungeonAchievementDataData>>& AchievementsByCondition() const {
        return _achievementsByCondition;
    }
    bool TablesLoaded() const { return _dataTablesLoaded; }

private:
    void UseSpecialRewards(const std::vector<LuckyDungeonSpecialRewardDataData>& rows);
    void UseBoxGroups(const std::vector<LuckyDungeonSpecialBoxGroupDataData>& rows);
    void UseAchievements(const std::vector<LuckyDungeonAchievementDataData>& rows);

    std::map<int32_t, ECurrencyType> _specialBoxByStage;
    std::map<ECurrencyType, std::vector<LuckyDungeonSpecialBoxGroupDataData>> _boxGroupByType;
    std::map<int32_t, std::vector<LuckyDungeonAchievementDataData>> _achievementsByCondition;
    bool _dataTablesLoaded = false;
};

// The dungeon's achievement for the gear a clear brings.
class LuckyDungeonAchievementModule {
public:
    // The items of tier above 5 and rarity above 1.
    static int32_t CountAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>& equipment);
};

class LuckyDungeonManager : public BaseManager {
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
};

}  // namespace cb
