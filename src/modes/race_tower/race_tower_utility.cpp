#include "modes/race_tower/race_tower_utility.h"

#include "core/managers/unbuilt.h"

namespace cb {

namespace {
constexpr int32_t kFloorBase = 10000;
}

std::string RaceTowerUtility::GetStageName(int32_t stageId, int32_t) {
    // The towers' titles and the floor text come with the tower table; the floor stands alone.
    UNBUILT("race tower");
    return std::to_string(stageId > kFloorBase ? stageId - kFloorBase : stageId);
}

const std::map<EUnitRaceType, std::vector<EUnitType>>& RaceTowerUtility::AllUnitsByRace() {
    static const std::map<EUnitRaceType, std::vector<EUnitType>> table = {
        {EUnitRaceType::Human, {EUnitType::Vessel, EUnitType::Ninja}},
        {EUnitRaceType::Machine, {EUnitType::Turret, EUnitType::Marauder}},
        {EUnitRaceType::Nature, {EUnitType::AirMan, EUnitType::DrFrost}},
        {EUnitRaceType::Alien, {EUnitType::Dragoon, EUnitType::Carrier, EUnitType::Archon}},
        {EUnitRaceType::Ancient, {EUnitType::Thor, EUnitType::Templer}},
    };
    return table;
}

float RaceTowerUtility::GetRankBuffDamageBonusOutOfLine(EUnitType, EUnitRaceType, int32_t) {
    UNBUILT("race tower");
    return 0;
}

}  // namespace cb
