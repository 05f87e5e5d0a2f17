// The battle passes: XP-based level tracks, each with a free and two paid reward tracks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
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
    // UNBUILT("battle passes"): adds XP to an active pass and raises its level by its table.
    void AddBattlePassXP(const std::string& /*passId*/, int32_t /*amount*/) { UNBUILT("battle passes"); }
};

}  // namespace cb
