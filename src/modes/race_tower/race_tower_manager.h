// The race tower: five towers of floors, one per unit race, open on set weekdays. Per race and day a
// player has 10 challenges (tries that count when a floor is cleared) and 10 rewards (paid clears or
// sweeps), can buy 10 extra challenges for gems, and keeps the highest floor cleared. The manager
// owns the save document, the tables (loaded in two single-flight steps), the counters, the weekly
// rank check that grants rank buffs, the server prizes, the automatic climb and the badges.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "modes/race_tower/race_tower_services.h"

namespace cb {

struct TimeEventData;
struct ContentUnlockEventData;

class RaceTowerManager : public BaseManager {
public:
    static constexpr int32_t MaxDailyChallenge = 10;
    static constexpr int32_t MaxDailyReward = 10;
    static constexpr int32_t MaxAdditionalPurchase = 10;
    static constexpr int32_t AdditionalPurchaseBasePrice = 100;
    static constexpr int32_t AdditionalPurchasePriceStep = 0;
    static constexpr const char* RedDotKeyRaceTower = "Lobby.Dungeon.RaceTower";
    static constexpr const char* RedDotKeyChallengePrefix = "Lobby.Dungeon.RaceTower.";
    static constexpr const char* RedDotKeyChallengeSuffix = ".Challenge";
    static constexpr const char* RedDotKeySweepSuffix = ".Sweep";
    static constexpr const char* RedDotKeyRanking = "Lobby.Dungeon.RaceTower.Rank";
    static constexpr const char* RedDotKeyAchieve = "Lobby.Dungeon.RaceTower.Achieve";
    static constexpr const char* RedDotKeyRankingPrefix = "Lobby.Dungeon.RaceTower.Rank.";
    static constexpr const char* RedDotKeyAchievePrefix = "Lobby.Dungeon.RaceTower.Achieve.";
    // Ranks that the weekly check rewards.
    static constexpr int32_t kFirstRewardedRank = 1;
    static constexpr int32_t kLastRewardedRank = 100;

    RaceTowerManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Tables
    engine::Task<> EnsureDataLoadedAsync();
    bool IsDataLoaded() const { return _dataSosLoaded; }

    // ---- Save
    RaceTowerSaveData& GetSaveData() { return *_saveData; }
    std::shared_ptr<RaceTowerSaveData> SharedSaveData() const { return _saveData; }
    std::shared_ptr<RaceTowerSaveData> BuildSaveRecord() const { return _saveData; }
    // Tests and the loader replace the document; the services follow it.
    void AdoptSaveData(std::shared_ptr<RaceTowerSaveData> document);

    // ---- Progress
    int32_t GetMaxClearedStage(EUnitRaceType race);
    void SetMaxClearedStage(int32_t race, int32_t stageId);
    int32_t GetMaxClearedStageAcrossAllRaces() const;
    int32_t GetMinClearedStageAcrossAllRaces() const;
    const RaceTowerRewardDataData* GetRewardData(int32_t stageId) const;

    // ---- Daily counters
    int32_t MaxDailyChanllengeCount() const { return MaxDailyChallenge; }
    int32_t MaxDailyRewardCount() const { return MaxDailyReward; }
    int32_t GetRemainingChallengeCount(int32_t race);
    bool CanChallenge(int32_t race);
    int32_t GetRemainingRewardCount(int32_t race);
    bool CanClaimReward(int32_t race);
    int32_t GetAdditionalPurchaseCount(int32_t race);
    int32_t GetRemainingAdditionalPurchaseCount(int32_t race);
    int32_t GetAdditionalPurchasePrice(int32_t race) const;
    bool CanAdditionalPurchase(int32_t race);
    engine::Task<bool> ExecuteAdditionalPurchaseAsync(int32_t race);
    RaceTowerDailySaveData& GetOrCreateDailyData(int32_t race);

    void MarkEnteredTodayForRace(int32_t race);
    bool HasEnteredTodayForRace(int32_t race) const;

    EUnitRaceType SelectedRaceType() const { return _selectedRaceType; }
    void SetSelectedRaceType(EUnitRaceType race) { _selectedRaceType = race; }

    // ---- Floors, entry, clear, sweep and skip
    engine::Task<> StartRaceTowerGameAsync(int32_t stageId);
    // Reports a cleared floor to the server; true whatever the server answered.
    engine::Task<bool> ClearStageAsync(int32_t race, int32_t stageId);
    engine::Task<> ConsumeChallenge(int32_t race);
    engine::Task<> ConsumeReward(int32_t race, int32_t count);
    // The floor's clear reward, paid while rewards remain; empty when none is left.
    std::optional<RaceTowerRewardMap> GetStageClearReward(int32_t race, int32_t stageId);
    bool IsNoRewardWarnDismissedToday(int32_t race) const;
    void DismissNoRewardWarnToday(int32_t race);
    RaceTowerRewardMap CalculateSweepReward(int32_t stageId, int32_t count) const;
    engine::Task<RaceTowerRewardMap> ClaimSweepRewardAsync(int32_t race, int32_t count);
    float CalculateRaceSkipScore(int32_t race) const;
    int32_t FindSkipTargetStageID(int32_t race);
    engine::Task<RaceTowerRewardMap> GrantSkipRewardsAsync(int32_t race, int32_t targetStageId);

    // ---- Automatic climb
    bool IsAutoSelectEnabled();
    bool GetSavedAutoSelect();
    void SetAutoSelectEnabled(bool enabled);
    bool IsFastAutoProgress() const { return _isFastAutoProgress; }
    void EnterFastAutoProgress();
    void ExitFastAutoProgress();
    bool IsInGameAutoSuspended() const { return !_isFastAutoProgress; }

    // ---- Daily reset, weekly rank rewards and server prizes
    void CheckAndProcessDailyReset();
    engine::Task<> ProcessDailyResetAsync();
    engine::Task<> CheckWeeklyRankRewardAsync();
    void ShowPendingRankRewardPopupIfAny();
    std::vector<RaceTowerRankRewardDataSO> GetRankRewards(EUnitRaceType race) const;
    engine::Task<> LoadServerPrizesAsync();
    const std::vector<RaceTowerServerPriceDataSO>& GetServerPriceDatas() const { return _serverPriceList; }
    bool HasClaimableServerPrize(EUnitRaceType race) const;
    void MarkServerPrizeClaimed(EUnitRaceType race) { _claimableServerPrize[race] = false; }
    bool HasClaimedServerPrize(EUnitRaceType race, int32_t prizeId) const;
    void AddClaimedServerPrize(EUnitRaceType race, int32_t prizeId);

    // ---- Badges
    void RefreshRedDots();
    void RefreshAchieveTabRedDots();
    void RefreshRankingTabRedDots();

    // ---- Services
    RaceTowerStageService& StageService() { return *_stageService; }
    RaceTowerBuffService& BuffService() { return *_buffService; }
    RaceTowerAchieveService& AchieveService() { return *_achieveService; }
    RaceTowerShopService& ShopService() { return *_shopService; }
    RaceTowerWeeklyOpenService& WeeklyOpenService() { return _weeklyOpenService; }

    // Tests hand over the tables that the loading steps would read.
    void SetRewardRows(std::vector<RaceTowerRewardDataData> rows);
    void SetRankRewardRows(std::vector<RaceTowerRankRewardDataSO> rows);
    void SetServerPriceRows(std::vector<RaceTowerServerPriceDataSO> rows);
    void MarkDataLoadedForTests() { _soDataLoaded = _dataSosLoaded = true; }

private:
    void OnDestroy() override;
    engine::Task<> LoadSaveDataAsync();
    engine::Task<> LoadSoDataAsync();
    engine::Task<> LoadSoDataStepAsync();
    engine::Task<> LoadSoDataQuietlyAsync();
    engine::Task<> LoadDataStepAsync();
    engine::Task<> ProcessDailyResetQuietlyAsync();
    engine::Task<> RunWeeklyRankCheckAsync();
    void RegisterRedDotNodes();
    void OnDailyReset(const TimeEventData& data);
    void OnContentUnlocked(const ContentUnlockEventData& data);
    RaceTowerProgressSaveData& GetOrCreateProgress(EUnitRaceType race);
    const RaceTowerProgressSaveData* FindProgress(EUnitRaceType race) const;
    void StartSave() { race_tower::StartSave(_saveData); }

    std::shared_ptr<RaceTowerSaveData> _saveData;
    EUnitRaceType _selectedRaceType = EUnitRaceType::Human;
    std::vector<RaceTowerRewardDataData> _rewardDataList;
    std::vector<RaceTowerServerPriceDataSO> _serverPriceList;
    std::map<EUnitRaceType, std::vector<RaceTowerRankRewardDataSO>> _rankRewardDataDict;
    std::map<EUnitRaceType, bool> _claimableServerPrize;
    bool _soDataLoaded = false;
    engine::Ref<race_tower::SingleFlight> _soLoad;
    bool _dataSosLoaded = false;
    engine::Ref<race_tower::SingleFlight> _dataLoad;
    // The weekly check runs from the lobby and from a Saturday reset: one at a time.
    engine::Ref<race_tower::SingleFlight> _weeklyCheck;
    EUnitRaceType _autoSelectCacheRace = EUnitRaceType::None;
    bool _autoSelectCacheValue = false;
    bool _autoSelectCacheValid = false;
    bool _isFastAutoProgress = false;
    bool _subscribed = false;

    engine::Ref<RaceTowerStageService> _stageService;
    engine::Ref<RaceTowerBuffService> _buffService;
    engine::Ref<RaceTowerAchieveService> _achieveService;
    engine::Ref<RaceTowerShopService> _shopService;
    RaceTowerWeeklyOpenService _weeklyOpenService;
};

}  // namespace cb
