// The gate that decides which content is open by player level, play count, attempts or stages,
// and the bonuses of the unlocked profile frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/profile_catalogue.h"
#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EContentType, int32_t, None = 0, Unit_Turret = 1, Unit_Archon = 2, Unit_DrFrost = 3,
        Unit_Marauder = 4, Unit_Templer = 5, Unit_Dragoon = 6, Unit_Vessel = 7, Unit_Carrier = 8,
        Unit_Ninja = 9, Unit_Thor = 10, Unit_AirMan = 11, UI_HeroUpgrade = 12, UI_UnitUpgrade = 13,
        Feature_Patrol = 15, Feature_Dungeon = 16, Feature_BunkerUpgrade = 17, Feature_Minion = 18,
        Feature_BattlePass = 19, Feature_RankingBoard = 20, Feature_NewbieTraining = 22, Dungeon_Elite = 23,
        Dungeon_Vanguard = 24, Dungeon_Horde = 25, Dungeon_Ark = 26, Dungeon_PunchKing = 27,
        Dungeon_RaceTower = 28, Feature_Relic = 29, UI_Guild = 30);

class ContentUnlockManager : public BaseManager {
public:
    // UNBUILT("content gate"): without the gate every content counts as open.
    bool IsContentUnlocked(EContentType) const { return true; }
    std::vector<int32_t> GetUnlockDataForSave() const { return {}; }
    int32_t GetRequiredLevelForContent(EContentType) const { return 0; }
    // UNBUILT("content gate"): every unit counts as open.
    bool IsUnitUnlocked(EUnitType) const { return true; }
    // The content that opens a unit; the hero, the bunker and anything else map to None.
    static EContentType GetContentTypeFromUnit(EUnitType unitType);
    // UNBUILT("content gate"): opens contents whose attempt or battle-count condition a new
    // battle meets; nothing is gated yet, so nothing opens.
    void CheckAndUnlockContentsByAttempts(int32_t /*stageId*/, int32_t /*attemptCount*/) {}
    void CheckAndUnlockContentsByPlayCount() {}
    float GetOwnedFrameParameterTotal(EFrameParameter parameter) const;
    // The picture of a content's lock.
    std::string LockSprite() const { return "Sprites/UI/Badge/lock"; }
};

}  // namespace cb
