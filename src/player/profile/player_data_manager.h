// The player's profile and progress while the game runs: level and experience with the level-ups
// that wait for their lobby popups, profile icon and frame, login counters, and the progress through
// the stages. Its initialisation hands the loaded save records to the managers that own them and
// writes the stored wallet into CurrencyManager.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "player/profile/player_save_data.h"
#include "player/save/progress_records.h"

namespace cb {

struct CurrencySaveDataType;
struct NoticeListResponse;
struct UserCurrencyData;
class CurrencyManager;
enum class EUnitType : int32_t;

// One row of the player level table: reaching `playerLevel` takes `requiredExp` from the level below.
struct PlayerLevelDataSO {
    int32_t playerLevel = 0;
    int32_t requiredExp = 0;
    int32_t rewardGold = 0;
    int32_t rewardGem = 0;
    FIELDS(playerLevel, requiredExp, rewardGold, rewardGem)
};

class PlayerDataManager : public BaseManager {
public:
    static constexpr int32_t kNoNextLevel = 2147483647;
    // The places of the profile's own kinds in the apply of the loaded state; the owners of the
    // other kinds register theirs between them (save_handoff.h): units 4, hero 5, equipment 6,
    // tutorial 8, daily quests 9, guide quests 10, contents continue 11, daily shop 12, patrol 13,
    // stamina purchases 14, enemy book 16, the live event 17.
    static constexpr int kApplyPlayerPlace = 1, kApplyCurrencyPlace = 2, kApplyProgressPlace = 3,
                         kApplyRewardsPlace = 7, kApplySystemPlace = 15;

    engine::Task<> InitializeAsync() override;

    // Level and experience.
    int32_t CurrentLevel = 1;
    int32_t CurrentExp = 0;
    int32_t RequiredExpForNextLevel = 7;
    std::vector<LevelUpRecord> PendingLevelUpRewards;
    std::vector<EUnitType> PendingUnlockedUnits;
    void AddExp(int32_t amount);
    bool HasPendingLevelUpRewards() const { return !PendingLevelUpRewards.empty(); }
    bool HasPendingUnlockedUnits() const { return !PendingUnlockedUnits.empty(); }
    std::vector<LevelUpRecord> GetPendingLevelUpRewards() const { return PendingLevelUpRewards; }
    std::vector<EUnitType> GetPendingUnlockedUnits() const { return PendingUnlockedUnits; }
    void ClearPendingLevelUpRewards() { PendingLevelUpRewards.clear(); }
    void ClearPendingUnlockedUnits() { PendingUnlockedUnits.clear(); }
    void SetLevelTable(std::vector<PlayerLevelDataSO> rows);
    // The level table's row of a level, or null past the last level.
    const PlayerLevelDataSO* LevelRow(int32_t level) const;

    // Profile.
    int32_t EquippedIconIndex = 0;
    int32_t EquippedFrameIndex = 0;
    std::string UserNickname;
    std::string UserID;
    int32_t NicknameChangeCount = 0;
    int32_t CumulativeLoginDays = 0;
    // Completed store purchases, as the store's purchase history counts them.
    int32_t PurchaseIAPCount() const;
    engine::DateTime LastLoginDate = engine::DateTime::MinValue();
    int32_t TotalGamePlayCount = 0;
    void ChangeEquippedIcon(int32_t index);
    void ChangeEquippedFrame(int32_t index);
    void SetUserInfo(std::string nickname, std::string userID, int32_t nicknameChangeCount);
    void IncrementNicknameChangeCount() { ++NicknameChangeCount; }

    // Wallet shortcuts.
    int32_t Gold() const;
    int32_t Gem() const;
    // The damage service's base attack power, rounded half to even; 0 without that service.
    int32_t GetCurrentAttackPower() const;
    int32_t Stamina() const;
    int32_t MaxStamina() const;
    bool ModifyGold(int32_t amount);
    bool ModifyGem(int32_t amount);
    void SetGold(int32_t amount);
    void SetGem(int32_t amount);
    bool ConsumeStamina(int32_t amount);

    // The server's flag, else a cleared stage of a past or expired Ark season that still has rewards.
    bool HasUnReceivedArkReward() const;
    void SetHasUnReceivedArkReward(bool value) { _serverHasUnReceivedArkReward = value; }
    void ResetToDefaultValues();
    void DispatchCurrencyChangedEvent(ECurrencyType type, int32_t changeAmount);

    // The wallet from the server (player_currency_sync.cpp).
    void ApplyServerCurrencyData(const UserCurrencyData* data);
    engine::Task<bool> LoadAndApplyServerCurrencyDataAsync();

    // Notices (player_notices.cpp).
    void LoadReadNoticeIds();
    void SaveReadNoticeIds() const;
    void MarkNoticeAsRead(std::string noticeId);
    bool IsNoticeRead(const std::string& noticeId) const { return _readNoticeIds.contains(noticeId); }
    engine::Task<> CheckUnreadNoticesAsync();
    // True at the first listed notice that is not among the read ones.
    static bool HasUnreadNotice(const NoticeListResponse& list, const std::set<std::string>& readIds);
    void UpdateNoticeRedDot(bool hasUnread);

    // Stage progress (player_stage_progress.cpp).
    std::vector<std::string> ClearedStages() const { return _progress->clearedStages; }
    bool IsStageCleared(int32_t stageId) const;
    bool IsStagePlayed(int32_t stageId) const;
    const StageClearRecord* GetStageClearRecord(int32_t stageId) const;
    bool HasStageClearRecord(int32_t stageId) const { return GetStageClearRecord(stageId) != nullptr; }
    const StagePlayRecord* GetStagePlayRecord(int32_t stageId) const;
    int32_t GetHighestClearedNormalStageID() const;
    int32_t GetHighestClearedEliteStageID() const;
    int32_t GetHighestClearedLuckyStageID() const;
    int32_t GetStageAttemptCount(int32_t stageId) const;
    int32_t GetStageFailureCount(int32_t stageId) const;
    bool IsTreasureBoxClaimed(int32_t stageId, ETreasureBoxType box) const;
    int32_t LastSelectedStageID() const { return _lastSelectedStageID; }
    int32_t LastSelectedNormalStageID() const { return _lastSelectedNormalStageID; }
    int32_t LastSelectedEliteStageID() const { return _lastSelectedEliteStageID; }
    void SetLastSelectedStageID(int32_t id);
    void SetLastSelectedNormalStageID(int32_t id);
    void SetLastSelectedEliteStageID(int32_t id);
    int32_t LastRevivalCount = 0;
    int32_t GetLastRevivalCount() const { return LastRevivalCount; }
    const std::vector<std::string>& PlayedStages() const { return _progress->playedStages; }
    const std::vector<StageClearRecord>& StageClearRecords() const { return _progress->stageClearRecords; }
    const std::vector<StagePlayRecord>& StagePlayRecords() const { return _progress->stagePlayRecords; }
    std::shared_ptr<StagePlayTimeRecordList> GetStagePlayTimeRecord() const { return _stagePlayTimes; }
    std::vector<StageAttemptCountSaveData> GetStageAttemptCountsForSave() const;
    std::vector<StageFailureCountSaveData> GetStageFailureCountsForSave() const;
    std::vector<TreasureBoxSaveData> GetClaimedTreasureBoxesForSave() const;

    void AddStageClearRecord(int32_t stageId, float healthPercentage, bool perfect);
    void AddStagePlayRecord(int32_t stageId, float snakeHealthPercentage, bool cleared);
    engine::Task<> IncrementStageAttemptCount(int32_t stageId);
    engine::Task<> IncrementStageFailureCount(int32_t stageId);
    engine::Task<> ResetStageFailureCount(int32_t stageId);
    void SetTreasureBoxClaimed(int32_t stageId, ETreasureBoxType box);
    void LoadClaimedTreasureBoxes(const std::vector<TreasureBoxSaveData>& boxes);
    void LoadStageAttemptCounts(const std::vector<StageAttemptCountSaveData>& counts);
    void LoadStageFailureCounts(const std::vector<StageFailureCountSaveData>& counts);
    engine::Task<> SaveStagePlayRecordAsync();
    engine::Task<> SaveStagePlayTimeRecordAsync();
    engine::Task<> LoadFromStagePlayTimeSaveDataAsync();

private:
    void Start() override;

    // Level (player_data_manager.cpp).
    void RecomputeRequiredExp();
    void CheckLevelUp();
    void CheckUnitUnlocksForLevel(int32_t level);
    void RaiseExpChanged();
    engine::Task<> SavePlayerDataAsync();
    engine::Task<> SaveProfileDataAsync();
    engine::Task<> ChangeProfileAsync(bool icon, int32_t index);
    void LoadLevelTable();

    // Loading the saved state (player_data_loading.cpp).
    engine::Task<> LoadPlayerDataFromSaveAsync();
    engine::Task<> ApplyLoadedDataAsync();
    engine::Task<> ApplyPlayerStepAsync();
    engine::Task<> ApplyCurrencyStepAsync();
    engine::Task<> ApplyProgressStepAsync();
    engine::Task<> ApplyRewardsStepAsync();
    static engine::Task<> ReadSystemRecordAsync();
    void InitializePlayerData();
    engine::Task<> ApplyCurrencyRecordAsync(std::shared_ptr<CurrencySaveDataType> record);
    void ApplyAdditionalCurrenciesFromSaveData(CurrencyManager& wallet, const CurrencySaveDataType& record);
    void ApplyLegacyCurrencyFieldIfNeeded(CurrencyManager& wallet, ECurrencyType type, int32_t amount);
    void ApplyPlayerRecord(const PlayerSaveDataType& record);
    engine::Task<> ApplyProgressRecordAsync(std::shared_ptr<ProgressSaveDataType> record);
    void ApplyRewardsRecord(const RewardsSaveDataType& record);

    // Stage progress.
    enum class ProgressSave { PlayRecord, Attempts, Failures, Profile };
    engine::Task<> SaveProgressAsync(ProgressSave which);
    // True when records were added or mended.
    bool RepairStageClearRecords();
    bool MendBoxesOwnClearRecords();

    std::vector<PlayerLevelDataSO> _playerLevelData;
    bool _serverHasUnReceivedArkReward = false;
    std::set<std::string> _readNoticeIds;

    // The cached Progress record once it is applied: its cleared and played lists and records are
    // the manager's own, so every change is already in the record that the next upload writes.
    std::shared_ptr<ProgressSaveDataType> _progress = std::make_shared<ProgressSaveDataType>();
    engine::OrderedMap<int32_t, engine::OrderedMap<ETreasureBoxType, bool>> _claimedTreasureBoxes;
    engine::OrderedMap<int32_t, int32_t> _stageAttemptCounts;
    engine::OrderedMap<int32_t, int32_t> _stageFailureCounts;
    std::shared_ptr<StagePlayTimeRecordList> _stagePlayTimes = std::make_shared<StagePlayTimeRecordList>();
    int32_t _lastSelectedStageID = 1;
    int32_t _lastSelectedNormalStageID = 2001;
    int32_t _lastSelectedEliteStageID = 3001;
};

}  // namespace cb
