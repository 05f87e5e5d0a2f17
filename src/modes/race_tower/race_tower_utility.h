// Shared helpers of the race tower's screens and battles.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/unbuilt.h"

namespace cb {

class RaceTowerUtility {
public:
    // Seconds that the automatic card pick and the result screen's countdown wait.
    static constexpr float AutoSelectDurationSeconds = 5.0f;
    // The tower title of the race, a blank and the floor (stage id - 10000 above 10000).
    static std::string GetStageName(int32_t stageId, int32_t raceType);
    // The five unit races in the tower's order.
    static constexpr std::array<EUnitRaceType, 5> AllRaceTypes = {
        EUnitRaceType::Human, EUnitRaceType::Machine, EUnitRaceType::Nature, EUnitRaceType::Alien,
        EUnitRaceType::Ancient};
    // The unit kinds of each race, in the tower's order.
    static const std::map<EUnitRaceType, std::vector<EUnitType>>& AllUnitsByRace();
    // The rank buff's damage bonus (a fraction) of a unit against an enemy kind in a tower battle.
    // Every enemy's hit asks it, tens of thousands a damage tick: defined here, the hit's multiply
    // by one plus nothing is compiled away and the question costs a test of the note's flag.
    static float GetRankBuffDamageBonus(EUnitType, EUnitRaceType, int32_t) {
        UNBUILT("race tower");
        return 0;
    }
    static float GetRankBuffDamageBonusOutOfLine(EUnitType, EUnitRaceType, int32_t);  // PROBE
};

}  // namespace cb
