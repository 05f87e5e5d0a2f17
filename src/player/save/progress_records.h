// The saved records that several features share: stage and profile progress, pending and claimed
// rewards, the system record written by the gather of all data, and the empty lucky-card record.
// Dates are packed dates (PackDate below). A writer reads the cached record, changes its own
// fields and hands the whole record back, so the field groups of different writers coexist.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

namespace cb {

// A date-time as records store it: ticks in the low 62 bits, the kind in the top two.
inline int64_t PackDate(engine::DateTime time) { return time.ToBinary(); }
inline engine::DateTime UnpackDate(int64_t packed) { return engine::DateTime::FromBinary(packed); }

CB_ENUM(ETreasureBoxType, int32_t, FirstClear = 0, HealthOver = 1, Perfect = 2)

CB_ENUM(EFreeRewardId, int32_t, None = 0, FirstPurchaseBenefit = 1, ShopDailyDailyFreeGem = 2,
        ShopTimeDailyFreeGem1 = 3, ShopTimeDailyFreeGem2 = 4, ShopTimeDailyFreeGem3 = 5)

// The moment records stamp: the server clock's unscaled time, or the device's UTC time without one.
engine::DateTime RecordNow();

struct StageClearRecord {
    int32_t stageID = 0;
    float baseHealthPercentage = 0;
    bool isPerfectClear = false;
    int64_t clearTime = 0;
    bool isFirstClear = false;
    FIELDS(stageID, baseHealthPercentage, isPerfectClear, clearTime, isFirstClear)

    StageClearRecord() = default;
    StageClearRecord(int32_t stage, float healthPercentage, bool perfect, bool firstClear)
        : stageID(stage),
          baseHealthPercentage(healthPercentage),
          isPerfectClear(perfect),
          clearTime(PackDate(RecordNow())),
          isFirstClear(firstClear) {}
};

struct StagePlayRecord {
    int32_t stageID = 0;
    float snakeHealthPercentage = 0;
    bool isFirstPlay = false;
    bool isStageClear = false;
    int64_t clearTime = 0;
    FIELDS(stageID, snakeHealthPercentage, isFirstPlay, isStageClear, clearTime)

    StagePlayRecord() = default;
    StagePlayRecord(int32_t stage, float healthPercentage, bool cleared, bool firstPlay)
        : stageID(stage),
          snakeHealthPercentage(healthPercentage),
          isFirstPlay(firstPlay),
          isStageClear(cleared),
          clearTime(PackDate(RecordNow())) {}
};

struct StageAttemptCountSaveData {
    int32_t stageID = 0;
    int32_t attemptCount = 0;
    FIELDS(stageID, attemptCount)
};

struct StageFailureCountSaveData {
    int32_t stageID = 0;
    int32_t failureCount = 0;
    FIELDS(stageID, failureCount)
};

struct TreasureBoxSaveData {
    int32_t stageID = 0;
    int32_t boxType = 0;  // ETreasureBoxType
    int64_t claimTime = 0;
    FIELDS(stageID, boxType, claimTime)
};

struct LevelUpRecord;

struct LevelUpRecordSaveData {
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
    int32_t rewardGold = 0;
    int32_t rewardGem = 0;
    int64_t levelUpTime = 0;
    FIELDS(fromLevel, toLevel, rewardGold, rewardGem, levelUpTime)

    LevelUpRecordSaveData() = default;
    explicit LevelUpRecordSaveData(const LevelUpRecord& record);
    LevelUpRecord ToLevelUpRecord() const;
};

struct TimedProfileFrameSaveData {
    int32_t frameIndex = 0;
    int64_t unlockTime = 0;
    int64_t expirationTime = 0;
    FIELDS(frameIndex, unlockTime, expirationTime)

    // Owned until, not including, the expiration time.
    bool IsExpired(engine::DateTime now) const { return now >= UnpackDate(expirationTime); }
};

struct ProgressSaveDataType {
    std::vector<int32_t> unlockedFeatures;
    std::vector<int32_t> unlockedNormalStages;
    std::vector<int32_t> unlockedEliteStages;
    std::vector<std::string> clearedStages;
    std::vector<StageClearRecord> stageClearRecords;
    std::vector<std::string> playedStages;
    std::vector<StagePlayRecord> stagePlayRecords;
    std::vector<std::string> collectedCards;
    int32_t lastSelectedNormalStageID = 2001;
    int32_t lastRevivalCount = 0;
    int32_t lastSelectedEliteStageID = 3001;
    int32_t equippedIconIndex = 0;
    int32_t equippedFrameIndex = 0;
    std::vector<TimedProfileFrameSaveData> timedProfileFrames;
    std::vector<int32_t> permanentProfileFrames;
    std::vector<int32_t> permanentProfileIcons;
    std::vector<int32_t> eliteCardFirstTryBonusAppliedStages;
    std::vector<StageAttemptCountSaveData> stageAttemptCounts;
    std::vector<StageFailureCountSaveData> stageFailureCounts;
    std::vector<int32_t> firstEventRecordedStages;
    FIELDS(unlockedFeatures, unlockedNormalStages, unlockedEliteStages, clearedStages, stageClearRecords,
           playedStages, stagePlayRecords, collectedCards, lastSelectedNormalStageID, lastRevivalCount,
           lastSelectedEliteStageID, equippedIconIndex, equippedFrameIndex, timedProfileFrames,
           permanentProfileFrames, permanentProfileIcons, eliteCardFirstTryBonusAppliedStages,
           stageAttemptCounts, stageFailureCounts, firstEventRecordedStages)
};

// Kept for the document's shape; nothing is counted in it.
struct PlayerStatistics {
    FIELDS()
};

struct SystemSaveDataType {
    PlayerStatistics statistics;
    bool isPushNotificationEnabled = true;
    FIELDS(statistics, isPushNotificationEnabled)
};

struct FreeRewardItemState {
    int32_t rewardId = 0;  // EFreeRewardId
    std::string id;
    bool claimed = false;
    int64_t lastClaimedAtTicks = 0;  // UTC ticks without kind bits; 0 when never claimed
    FIELDS(rewardId, id, claimed, lastClaimedAtTicks)

    FreeRewardItemState() = default;
    explicit FreeRewardItemState(EFreeRewardId reward);
};

struct RewardsSaveDataType {
    std::vector<TreasureBoxSaveData> claimedTreasureBoxes;
    std::vector<LevelUpRecordSaveData> pendingLevelUpRewards;
    std::vector<int32_t> pendingUnlockedUnits;
    std::vector<FreeRewardItemState> freeRewardStates;
    std::vector<int32_t> claimedGemFirstPurchaseItemIds;
    FIELDS(claimedTreasureBoxes, pendingLevelUpRewards, pendingUnlockedUnits, freeRewardStates,
           claimedGemFirstPurchaseItemIds)
};

// A kind with a key and no writer; whatever a stored document holds, it reads as empty.
struct LuckyCardPitySaveDataType {
    FIELDS()
};

}  // namespace cb
