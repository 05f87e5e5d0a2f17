// The battle passes. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"

namespace cb {

struct BattlePassLevelRewardSaveData {
    int32_t level = 0;
    bool isFirstRewardClaimed = false;
    bool isSecondRewardClaimed = false;
    bool isThirdRewardClaimed = false;
    FIELDS(level, isFirstRewardClaimed, isSecondRewardClaimed, isThirdRewardClaimed)
};

// The progress of one pass; the reward cells read it to draw their state.
struct BattlePassProgressSaveData {
    std::string battlePassTypeID;
    int32_t currentLevel = 0;
    bool isSecondTrackUnlocked = false;
    bool isThirdTrackUnlocked = false;
    std::vector<BattlePassLevelRewardSaveData> levelRewards;
    FIELDS(battlePassTypeID, currentLevel, isSecondTrackUnlocked, isThirdTrackUnlocked, levelRewards)
};

class BattlePassManager : public BaseManager {
public:
    // Adds experience to the pass of that id ("MinionBattlePass" for the minion pass).
    void AddBattlePassXP(const std::string& passTypeId, int32_t xp);
    // Opens a paid track (1 the second, 2 the third); the store grants its purchases with no cost.
    bool UnlockBattlePassTrack(const std::string& passTypeId, int32_t trackIndex, int32_t cost);
};

}  // namespace cb
