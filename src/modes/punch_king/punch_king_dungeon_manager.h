// The punch king: a timed run against the boss of the day in which only the damage counts. One free
// challenge a day and two more for gems; rewards by damage; the day's and the week's best (the week
// runs from Friday 00:00 UTC); a season ranking whose previous week pays a rank reward. The manager
// keeps the save document, the two reward tables and the state of the run in progress.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "battle/mode/mode_events.h"
#include "core/managers/base_manager.h"
#include "modes/punch_king/punch_king_save_data.h"

namespace cb {

struct PunchKingGameResult;
struct CardDataSO;
struct TimeEventData;
using PunchKingRewardMap = std::map<ECurrencyType, int32_t>;

class PunchKingDungeonManager : public BaseManager {
public:
    static constexpr std::array<int32_t, 5> STAGE_IDS = {7001, 7002, 7003, 7004, 7005};
    static constexpr std::array<int32_t, 5> BOSS_IDS = {11401, 12401, 13401, 14401, 15401};
    static constexpr int32_t MAX_PURCHASE_CHALLENGES_PER_DAY = 2;
    static constexpr int32_t CHALLENGE_PURCHASE_COST = 100;
    static constexpr int32_t BALANCE_ID_CARD_SELECTION_COUNT = 9;
    static constexpr int32_t DEFAULT_CARD_SELECTION_COUNT = 5;
    static constexpr int32_t BALANCE_ID_TIME_LIMIT = 11;
    static constexpr int32_t DEFAULT_TIME_LIMIT_SECONDS = 300;
    static constexpr int32_t BALANCE_ID_LEVELUP_CARD_MAX_COUNT = 13;
    static constexpr int32_t DEFAULT_LEVELUP_CARD_MAX_COUNT = 3;
    static constexpr float DEFAULT_ENRAGE_TIME_SECONDS = 60.0f;
    static constexpr int32_t kCardChoiceCount = 4;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Saved state
    int32_t CurrentChallenges() const { return _saveData ? _saveData->currentChallenges : 0; }
    int32_t PurchasedChallenges() const { return _saveData ? _saveData->purchasedChallenges : 0; }
    bool CanPurchaseChallenge() const {
        return !_saveData || _saveData->purchasedChallenges < MAX_PURCHASE_CHALLENGES_PER_DAY;
    }
    int32_t ChallengePurchaseCost() const { return CHALLENGE_PURCHASE_COST; }
    int64_t TodayBestDamage() const { return _saveData ? _saveData->todayBestDamage : 0; }
    // The server's value once the lobby fetched it, else the device's.
    int64_t WeeklyBestDamage() const;
    bool WeeklyRankRewardClaimed() const { return _saveData && _saveData->weeklyRankRewardClaimed; }
    const std::vector<PunchKingRewardData>& RewardDataList() const { return _rewardDataList; }
    const std::vector<PunchKingRankingData>& RankingDataList() const { return _rankingDataList; }
    int32_t CardSelectionCount() const;
    int32_t TimeLimitSeconds() const;
    int32_t LevelUpCardMaxCount() const;
    int32_t GetTodayBossIndex() const;
    int32_t GetTodayStageID() const;
    int32_t GetTodayBossID() const;
    bool IsLobbyVisitedToday() const;
    const PunchKingRewardData* GetRewardForDamage(int64_t damage) const;
    std::map<ECurrencyType, int32_t> GetRewardsForDamageAsDictionary(int64_t damage) const;
    const PunchKingRankingData* GetRankingReward(int32_t rank) const;
    PunchKingRewardMap GetRankingRewardAsDictionary(int32_t rank) const;
    PunchKingRewardMap CalculateSweepReward() const;
    int32_t GetShopPurchaseCount(int32_t itemId) const;
    int32_t GetSeasonShopPurchaseCount(int32_t itemId) const;
    PunchKingSaveDataType* GetSaveData() { return _saveData.get(); }
    std::shared_ptr<PunchKingSaveDataType> BuildSaveRecord() const { return _saveData; }

    bool TryMarkLobbyVisitedToday();
    engine::Task<bool> TryUseChallengeAsync();
    bool TryUseChallenge();
    engine::Task<bool> TryPurchaseChallengeAsync();
    engine::Task<std::optional<PunchKingRewardMap>> ExecuteSweepAsync();
    void IncrementShopPurchaseCount(int32_t itemId);
    void IncrementSeasonShopPurchaseCount(int32_t itemId);
    // The previous season's reward was paid: the flag is kept for the week, the day is left as it is.
    void MarkWeeklyRankRewardClaimed();
    void SetServerWeeklyBestDamage(int64_t damage);
    engine::Task<> ProcessDailyResetAsync();
    engine::Task<> ProcessWeeklyResetAsync();
    static engine::DateTime GetLastFridayUtc(engine::DateTime now);

    // ---- The run in progress
    void StartGame(int32_t stageId);
    void ResetIsInGame() { _isInGame = false; }
    // Damage dealt to the boss, added to the run's score while a run is in progress.
    void AddDamage(int64_t damage);
    void SetEnrageTime(float seconds);
    // Enrages the boss once the game clock has run the enrage time since the run began.
    void CheckEnrageCondition();
    void SetBossEnraged();
    bool CanSelectLevelUpCard() const;
    void UseLevelUpCardSelection();
    std::vector<const CardDataSO*> GenerateCardChoices() const;
    // Ends the running attempt and settles it; none when no attempt ran.
    engine::Task<std::optional<PunchKingGameResult>> EndGameAsync(bool isTimeOut, bool isBunkerDestroyed);
    engine::Task<> SubmitClearResultToServerAsync();
    bool IsInGame() const { return _isInGame; }
    int64_t CurrentSessionDamage() const { return _currentSessionDamage; }
    int32_t CurrentStageID() const { return _currentStageID; }
    int32_t CurrentBossID() const { return _currentBossID; }
    bool IsBossEnraged() const { return _isBossEnraged; }
    float EnrageTimeSeconds() const { return _enrageTimeSeconds; }

    // Tests hand over the tables instead of the packed files.
    void SetRewardRows(std::vector<PunchKingRewardData> rows);
    void SetRankingRows(std::vector<PunchKingRankingData> rows);

private:
    engine::Task<> LoadSaveDataAsync();
    void LoadTables();
    engine::Task<> SaveDataAsync();
    void StartSave();
    void ResetDay(engine::DateTime now);
    void OnDailyReset(const TimeEventData& data);
    void OnWeeklyReset(const TimeEventData& data);
    engine::Task<> ProcessDailyResetQuietlyAsync();
    engine::Task<> ProcessWeeklyResetQuietlyAsync();

    std::shared_ptr<PunchKingSaveDataType> _saveData;
    std::vector<PunchKingRewardData> _rewardDataList;
    std::vector<PunchKingRankingData> _rankingDataList;
    int64_t _serverWeeklyBestDamage = 0;
    bool _hasServerWeeklyBestDamage = false;
    bool _subscribed = false;

    bool _isInGame = false;
    int32_t _currentStageID = 0;
    int32_t _currentBossID = 0;
    int64_t _currentSessionDamage = 0;
    double _gameStartTime = 0;
    bool _isBossEnraged = false;
    int32_t _levelUpCardSelectionCount = 0;
    float _enrageTimeSeconds = DEFAULT_ENRAGE_TIME_SECONDS;
    PunchKingDamageEventData _cachedDamageEvent;
};

}  // namespace cb
