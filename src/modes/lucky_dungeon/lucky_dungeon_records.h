// The lucky dungeon's saved record and the rows of its tables. Dates are binary dates of a server
// day's 00:00; 0 is never.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

// One ladder's progress: the position of its next unclaimed step and its stored counter.
struct LuckyDungeonAchievementProgress {
    int32_t conditionType = 0;
    int32_t currentIndex = 0;
    int64_t accumulated = 0;
    FIELDS(conditionType, currentIndex, accumulated)
};

struct LuckyDungeonSaveDataType {
    int64_t lastDailyGrantDate = 0;
    int32_t dailyGrantAmount = 2;
    int32_t totalGrantedEntrances = 0;
    int64_t lastPurchaseDate = 0;
    int32_t dailyPurchaseCount = 0;
    int32_t totalPurchaseCount = 0;
    bool hasFirstJackpotTriggered = false;
    int32_t totalSweepCount = 0;
    std::vector<LuckyDungeonAchievementProgress> achievementProgresses;
    FIELDS(lastDailyGrantDate, dailyGrantAmount, totalGrantedEntrances, lastPurchaseDate, dailyPurchaseCount,
           totalPurchaseCount, hasFirstJackpotTriggered, totalSweepCount, achievementProgresses)
};

struct LuckyDungeonSpecialRewardDataData {
    int32_t stage = 0;
    ECurrencyType boxCurrencyType = ECurrencyType::None;
    FIELDS(stage, boxCurrencyType)
};

struct LuckyDungeonSpecialBoxGroupDataData {
    int32_t index = 0;
    ECurrencyType boxType = ECurrencyType::None;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t weight = 0;
    FIELDS(index, boxType, currencyType, amount, weight)
};

struct LuckyDungeonAchievementDataData {
    int32_t eventquestID = 0;
    std::string questName;
    int32_t condition = 0;
    int32_t requiredValue = 0;
    int32_t rewardAmount = 0;
    FIELDS(eventquestID, questName, condition, requiredValue, rewardAmount)
};

}  // namespace cb
