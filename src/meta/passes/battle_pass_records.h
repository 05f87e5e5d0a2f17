// The saved state of every battle pass: one "battlepass" document holding a progress record per
// running pass and the paid tracks still waiting for their pass. Field names and orders are the
// stored format; dates are binary date values (ticks with a kind tag), except the minion pass's
// daily reset stamp, which is Unix seconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

// The pass type ids, the keys of everything the passes keep.
namespace PassIds {
inline constexpr const char* Daily = "DailyBattlePass";
inline constexpr const char* Level = "LevelBattlePass";
inline constexpr const char* Horde = "HordeBattlePass";
inline constexpr const char* Skin = "SkinBattlePass";
inline constexpr const char* Minion = "MinionBattlePass";
inline constexpr const char* Ark = "ArkPass";
inline constexpr const char* Vanguard = "VanguardPass";
// The Ark pass's id in older documents and schedules, moved to Ark at start.
inline constexpr const char* OldArk = "ArkBattlePass";
}  // namespace PassIds

// Track 0 is free; 1 and 2 are the paid tracks.
namespace PassTracks {
inline constexpr int32_t Free = 0;
inline constexpr int32_t Second = 1;
inline constexpr int32_t Third = 2;
inline constexpr int32_t Count = 3;
}  // namespace PassTracks

struct BattlePassLevelRewardSaveData {
    int32_t level = 1;
    bool isFirstRewardClaimed = false;
    bool isSecondRewardClaimed = false;
    bool isThirdRewardClaimed = false;
    FIELDS(level, isFirstRewardClaimed, isSecondRewardClaimed, isThirdRewardClaimed)
};

// One exchange-shop count of the skin pass's tab: no stamp, emptied only when the pass restarts.
struct SkinPassShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    FIELDS(itemId, count)
};

// The progress of one pass for one season; the reward cells read it to draw their state.
struct BattlePassProgressSaveData {
    std::string battlePassTypeID;
    int32_t currentXP = 0;  // the Ark pass: the last cleared Ark stage
    int32_t currentLevel = 1;
    bool isSecondTrackUnlocked = false;
    bool isThirdTrackUnlocked = false;
    std::vector<BattlePassLevelRewardSaveData> levelRewards;  // in the order of their first claim
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t creationTime = 0;
    int64_t unlockTime = 0;  // 0: a record from before seasons, migrated at the next start
    std::vector<SkinPassShopPurchaseEntry> skinPassShopPurchases;
    bool skinPassEventShopTabNew = false;
    int32_t dailyEarnedXP = 0;       // the minion pass: XP since the last daily reset
    int64_t lastDailyResetTime = 0;  // the minion pass: Unix seconds (UTC) of that reset
    FIELDS(battlePassTypeID, currentXP, currentLevel, isSecondTrackUnlocked, isThirdTrackUnlocked,
           levelRewards, startTime, endTime, creationTime, unlockTime, skinPassShopPurchases,
           skinPassEventShopTabNew, dailyEarnedXP, lastDailyResetTime)
};

// A paid track earned while its pass did not exist or refused it.
struct BattlePassPendingTrackGrant {
    std::string battlePassTypeID;
    int32_t trackIndex = 2;
    FIELDS(battlePassTypeID, trackIndex)
};

struct BattlePassSaveDataType {
    std::vector<BattlePassProgressSaveData> activeBattlePasses;
    std::vector<BattlePassPendingTrackGrant> pendingTrackGrants;
    FIELDS(activeBattlePasses, pendingTrackGrants)
};

// One row of "JsonFiles/BattlePassSchedule": a pass's season length in days, 0 or less for none.
struct BattlePassScheduleData {
    int32_t index = 0;
    std::string passID;
    int32_t cycleDay = 0;
    FIELDS(index, passID, cycleDay)
};

struct BattlePassScheduleListWrapper {
    std::vector<BattlePassScheduleData> datas;
    FIELDS(datas)
};

}  // namespace cb
