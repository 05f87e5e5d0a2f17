// The gate that decides which content is open by player level, play count, attempts or stages.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EContentType, int32_t, Feature_Patrol = 15, Feature_Dungeon = 16, Feature_BunkerUpgrade = 17,
        Feature_Minion = 18, Feature_BattlePass = 19, Feature_RankingBoard = 20, Feature_NewbieTraining = 22,
        Dungeon_Elite = 23, Dungeon_Vanguard = 24, Dungeon_Horde = 25, Dungeon_Ark = 26,
        Dungeon_PunchKing = 27, Dungeon_RaceTower = 28, Feature_Relic = 29, UI_Guild = 30);

class ContentUnlockManager : public BaseManager {
public:
    // UNBUILT("content gate"): without the gate every content counts as open.
    bool IsContentUnlocked(EContentType) const { return true; }
    std::vector<int32_t> GetUnlockDataForSave() const { return {}; }
    int32_t GetRequiredLevelForContent(EContentType) const { return 0; }
    // The picture of a content's lock.
    std::string LockSprite() const { return "Sprites/UI/Badge/lock"; }
};

}  // namespace cb
