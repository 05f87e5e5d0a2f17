// The horde dungeon's saved record and its parts. Dates are binary dates (ticks with kind bits); 0
// is never and reads as the earliest date.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct HordeThemeProgressSaveData {
    int32_t themeNumber = 40;
    int32_t highestStageID = 4001;
    int64_t firstPlayTime = 0;  // stamped at each save; nothing reads them
    int64_t lastPlayTime = 0;
    FIELDS(themeNumber, highestStageID, firstPlayTime, lastPlayTime)
};

struct HordeDailyChallengesSaveData {
    int32_t currentChallenges = 3;
    int32_t maxChallenges = 3;
    int32_t usedChallenges = 0;
    int64_t lastDailyResetDate = 0;
    int32_t purchasedChallenges = 0;
    int64_t lastLobbyVisitDate = 0;
    FIELDS(currentChallenges, maxChallenges, usedChallenges, lastDailyResetDate, purchasedChallenges,
           lastLobbyVisitDate)
};

struct HordeWeeklyStatusSaveData {
    int64_t lastWeeklyResetDate = 0;  // the Friday 00:00 that began the week
    bool hasPlayedThisWeek = false;
    FIELDS(lastWeeklyResetDate, hasPlayedThisWeek)
};

struct HordeRewardStatusSaveData {
    int32_t stageID = 0;
    std::vector<int32_t> claimedRewardIndices;  // in claim order
    FIELDS(stageID, claimedRewardIndices)
};

// The older weekly form, read once to carry its claims over.
struct HordeWeeklyRewardStatusSaveData {
    int32_t stageID = 0;
    std::vector<int32_t> claimedRewardIndicesThisWeek;
    FIELDS(stageID, claimedRewardIndicesThisWeek)
};
struct HordeWeeklyRewardResetSaveData {
    int64_t lastWeeklyResetDate = 0;
    bool hasPlayedThisWeek = false;
    std::optional<std::vector<HordeWeeklyRewardStatusSaveData>> weeklyRewardStatus;
    FIELDS(lastWeeklyResetDate, hasPlayedThisWeek, weeklyRewardStatus)
};

struct HordeStageScoreSaveData {
    int32_t stageID = 0;
    int32_t highScore = 0;
    FIELDS(stageID, highScore)
};

struct HordeStageMaxLevelSaveData {
    int32_t stageID = 0;
    int32_t maxReachedLevel = 0;
    FIELDS(stageID, maxReachedLevel)
};

struct HordeDailyBuffSaveData {
    std::vector<int32_t> dailyBuffIds{0, 0, 0};  // the server's, by level
    int64_t lastRefreshDate = 0;
    bool isBuffDataLoaded = false;
    std::vector<int32_t> personalBuffIds{0, 0, 0};  // the player's own draw, by level
    int64_t lastPersonalRefreshDate = 0;
    bool hasPersonalBuffs = false;
    FIELDS(dailyBuffIds, lastRefreshDate, isBuffDataLoaded, personalBuffIds, lastPersonalRefreshDate,
           hasPersonalBuffs)
};

struct HordeDungeonSaveDataType {
    std::vector<HordeThemeProgressSaveData> themeProgresses;
    int32_t currentSelectedTheme = 40;
    std::optional<HordeDailyChallengesSaveData> dailyChallenges = HordeDailyChallengesSaveData{};
    std::optional<HordeWeeklyStatusSaveData> weeklyStatus = HordeWeeklyStatusSaveData{};
    std::optional<std::vector<HordeRewardStatusSaveData>> rewardStatus =
        std::vector<HordeRewardStatusSaveData>{};
    std::optional<HordeWeeklyRewardResetSaveData> weeklyRewardReset;  // read, never written again
    int64_t themeRotationBaseDate = 638623680000000000;
    std::optional<std::vector<HordeStageScoreSaveData>> stageHighScores =
        std::vector<HordeStageScoreSaveData>{};
    std::optional<std::vector<HordeStageMaxLevelSaveData>> stageMaxReachedLevels =
        std::vector<HordeStageMaxLevelSaveData>{};
    std::optional<HordeDailyBuffSaveData> dailyBuffs = HordeDailyBuffSaveData{};
    int64_t lastBuffPopupShowDate = 0;
    int32_t highestAchievedTier = -1;  // -1 for none
    FIELDS(themeProgresses, currentSelectedTheme, dailyChallenges, weeklyStatus, rewardStatus,
           weeklyRewardReset, themeRotationBaseDate, stageHighScores, stageMaxReachedLevels, dailyBuffs,
           lastBuffPopupShowDate, highestAchievedTier)
};

// The view of one stage that the reward cells read.
struct HordeDungeonProgress {
    int32_t stageID = 0;
    int32_t maxReachedLevel = 0;
    bool isCompleted = false;
    std::vector<int32_t> claimedRewardIndices;
};

}  // namespace cb
