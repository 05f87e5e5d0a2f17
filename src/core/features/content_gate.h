// What the foundation asks of the content gate: whether a content, a unit, a profile icon or
// frame is open, the level that opens a content, and the unlocks that a battle's count earns.
// The content unlocks' manager implements it; look it up with `Managers::FindAs<ContentGate>()`.
#pragma once
#include <cstdint>

#include "core/data/shared_enums.h"
#include "engine/values/enum_names.h"

namespace cb {

// What the gate opens. The stored values are saved as integers: never renumber.
CB_ENUM(EContentType, int32_t, Unit_Marine = 0, Unit_Turret = 1, Unit_Archon = 2, Unit_DrFrost = 3,
        Unit_Marauder = 4, Unit_Templer = 5, Unit_Dragoon = 6, Unit_Vessel = 7, Unit_Carrier = 8,
        Unit_Ninja = 9, Unit_Thor = 10, Unit_AirMan = 11, UI_HeroUpgrade = 12, UI_UnitUpgrade = 13,
        Dungeon = 14, Feature_Patrol = 15, Feature_Dungeon = 16, Feature_BunkerUpgrade = 17,
        Feature_Minion = 18, Feature_BattlePass = 19, Feature_RankingBoard = 20,
        Feature_SpecialPriceShop = 21, Feature_NewbieTraining = 22, Dungeon_Elite = 23, Dungeon_Vanguard = 24,
        Dungeon_Horde = 25, Dungeon_Ark = 26, Dungeon_PunchKing = 27, Dungeon_RaceTower = 28,
        Feature_Relic = 29, UI_Guild = 30, Dungeon_GuildRaid = 31)

class ProfileFrameRuntimeDataSO;
class ProfileIconRuntimeDataSO;

class ContentGate {
public:
    virtual bool IsContentUnlocked(EContentType content) const = 0;
    virtual bool IsUnitUnlocked(EUnitType unitType) const = 0;
    virtual int32_t GetRequiredLevelForContent(EContentType content) const = 0;
    virtual void CheckAndUnlockContentsByAttempts(int32_t stageId, int32_t attemptCount) = 0;
    virtual void CheckAndUnlockContentsByPlayCount() = 0;
    virtual const ProfileIconRuntimeDataSO* GetProfileIconData() const = 0;
    virtual const ProfileFrameRuntimeDataSO* GetProfileFrameData() const = 0;
    virtual bool IsProfileIconUnlocked(int32_t iconIndex) const = 0;
    virtual bool IsProfileFrameUnlocked(int32_t frameIndex) const = 0;

    // Bunker (9) and anything undeclared map to Unit_Marine, which is always open.
    static EContentType GetContentTypeFromUnit(EUnitType unitType);
    static bool TryGetUnitTypeFromContent(EContentType content, EUnitType& unitType);

protected:
    ~ContentGate() = default;
};

}  // namespace cb
