// The player's profile as saved (kind Player), the in-memory level-up that waits for its lobby
// popup, and the per-stage play times (kind StagePlayTimeRecord).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"

namespace cb {

enum class ECurrencyType : int32_t;

struct PlayerSaveDataType {
    int32_t level = 1;
    int32_t exp = 0;
    int32_t cumulativeLoginDays = 0;
    int64_t lastLoginDate = 0;  // packed; 0 means never
    int64_t lastSaveTime = 0;   // written by the gather of all data
    int32_t totalGamePlayCount = 0;
    FIELDS(level, exp, cumulativeLoginDays, lastLoginDate, lastSaveTime, totalGamePlayCount)
};

struct LevelUpRecord {
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
    int32_t rewardGold = 0;
    int32_t rewardGem = 0;
    engine::DateTime levelUpTime;

    LevelUpRecord(int32_t from, int32_t to, int32_t gold, int32_t gem);
    // Gold, then gem, each only when above 0: what the level-up popup shows.
    engine::OrderedMap<ECurrencyType, int32_t> GetRewardsAsDictionary() const;
};

struct StagePlayTimeRecordSaveData {
    int32_t stageID = 0;
    float playTime = 0;  // seconds
    FIELDS(stageID, playTime)
};

// The play times are a list, and a document is an object, so the list is stored wrapped.
struct StagePlayTimeRecordList {
    std::vector<StagePlayTimeRecordSaveData> records;
    FIELDS(records)
};

}  // namespace cb
