// The services the race tower manager owns beside its own state: the floors, the rank buffs,
// the achievements and the exchange shop. Each keeps the manager's save document (shared) and
// hands the whole of it to the save service after its own changes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "modes/race_tower/race_tower_save_data.h"
#include "modes/race_tower/race_tower_tables.h"
#include "player/currency/currency_type.h"

namespace cb {

using RaceTowerRewardMap = std::map<ECurrencyType, int32_t>;

namespace race_tower {
// Hands the document to the save service as the RaceTower kind; the result is not looked at.
engine::Task<> SaveDocumentAsync(std::shared_ptr<RaceTowerSaveData> document);
void StartSave(std::shared_ptr<RaceTowerSaveData> document);
// The server clock's unscaled time (the device's UTC time without one).
engine::DateTime Now();
// The server date as device keys stamp it, "yyyy-MM-dd".
std::string TodayText();
// The Saturday 00:00 that starts the week of the tower's shop and rank cycle holding `moment`.
engine::DateTime StartOfWeek(engine::DateTime moment);

// One run at a time: a caller during a run waits for it and shares its outcome, error included.
class SingleFlight : public engine::Object {
public:
    engine::Task<> RunAsync(std::function<engine::Task<>()> work);
    bool IsRunning() const { return _running; }

private:
    bool _running = false;
    std::vector<std::shared_ptr<engine::CompletionSource<>>> _waiters;
};
}  // namespace race_tower

// The floors, one stage table for all towers, and the way into a floor's battle.
class RaceTowerStageService : public engine::Object {
public:
    engine::Task<> InitializeAsync();
    void Cleanup();
    const RaceTowerStageDataData* GetStageData(int32_t stageId) const;
    // The stage row shared with the battle, or none.
    std::shared_ptr<const RaceTowerStageDataData> GetSharedStageData(int32_t stageId) const;
    int32_t GetFirstStageID() const;
    // The next higher stage id of the table; -1 at the top or for an id not in the table.
    int32_t GetNextStageID(int32_t stageId) const;
    // Loads the battle scene in the race tower mode with that stage.
    engine::Task<> RequestEnterStageAsync(int32_t stageId, int32_t raceType);
    // Tests hand the rows over instead of the tables.
    void SetStageRows(const std::vector<RaceTowerStageDataData>& rows);

private:
    std::map<int32_t, std::shared_ptr<const RaceTowerStageDataData>> _stageDataCache;
    std::map<int32_t, RaceTowerWaveDataData> _waveDataCache;
};

class RaceTowerBuffService : public engine::Object {
public:
    void Initialize(std::shared_ptr<RaceTowerSaveData> document);
    void LoadBuffData(std::vector<RaceTowerBuffDataSO> rows) { _buffDataList = std::move(rows); }
    const RaceTowerBuffDataSO* GetBuffData(int32_t buffId) const;
    // The race's record, appended (not saved) when missing.
    RaceTowerRankBuffSaveData& GetRankBuff(EUnitRaceType race);
    bool IsRankBuffActive(EUnitRaceType race);
    engine::Task<> ApplyRankBuffAsync(EUnitRaceType race, int32_t buffId, int64_t expiry, int32_t rank);

private:
    std::vector<RaceTowerBuffDataSO> _buffDataList;
    std::shared_ptr<RaceTowerSaveData> _saveData;
};

class RaceTowerAchieveService : public engine::Object {
public:
    using MaxClearedOf = std::function<int32_t(EUnitRaceType)>;
    using MinClearedOfAll = std::function<int32_t()>;
    void Initialize(std::shared_ptr<RaceTowerSaveData> document, MaxClearedOf maxCleared,
                    MinClearedOfAll minCleared);
    engine::Task<> LoadAchieveDataAsync();
    const std::vector<RaceTowerAchieveDataSO>& GetAllAchieves() const { return _allAchieves; }
    void SetRows(std::vector<RaceTowerAchieveDataSO> rows);
    bool IsClaimed(const RaceTowerAchieveDataSO& row) const;
    bool CanClaim(const RaceTowerAchieveDataSO& row) const;
    bool HasAnyClaimable(EUnitRaceType race) const;
    // The stage id an achievement measures: its race's highest cleared floor, or the weakest tower's.
    int32_t CurrentStageFor(const RaceTowerAchieveDataSO& row) const;
    // What was granted, or none when the row cannot be claimed.
    engine::Task<std::optional<RaceTowerRewardMap>> ClaimAsync(RaceTowerAchieveDataSO row);
    engine::Task<RaceTowerRewardMap> ClaimAllAsync();

private:
    std::vector<RaceTowerAchieveDataSO> _allAchieves;
    std::shared_ptr<RaceTowerSaveData> _saveData;
    MaxClearedOf _getMaxClearedStage;
    MinClearedOfAll _getMinClearedStageForAllRace;
};

class RaceTowerShopService : public engine::Object {
public:
    static constexpr int32_t kUnlimited = -1;
    void Initialize(std::shared_ptr<RaceTowerSaveData> document);
    engine::Task<> LoadShopDataAsync();
    void SetItems(std::vector<RaceTowerShopDataSO> items);
    std::vector<RaceTowerShopDataSO> GetShopItems() const { return _allItems; }
    const RaceTowerShopDataSO* FindItem(int32_t itemId) const;
    int32_t GetRemainingPurchaseCount(int32_t itemId);
    int32_t GetMaxPurchaseCount(int32_t itemId) const;
    int32_t GetPurchaseCount(int32_t itemId);
    RaceTowerPurchaseSaveData& GetOrCreatePurchaseData(int32_t itemId);
    engine::Task<std::pair<bool, std::optional<RaceTowerRewardMap>>> TryPurchaseAsync(int32_t itemId,
                                                                                      int32_t clearedStageId,
                                                                                      int32_t amount);
    void CheckResets();
    void ResetPurchasesByType(EShopCycleType cycle);
    static engine::DateTime GetStartOfWeek(engine::DateTime date) { return race_tower::StartOfWeek(date); }

private:
    std::vector<RaceTowerShopDataSO> _allItems;
    std::shared_ptr<RaceTowerSaveData> _saveData;
};

}  // namespace cb
