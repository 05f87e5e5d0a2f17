#include "modes/race_tower/race_tower_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<> RaceTowerManager::StartRaceTowerGameAsync(int32_t stageId) {
    UNBUILT("race tower");
    return engine::Task<>::Completed();
}

void RaceTowerManager::ExitFastAutoProgress() { UNBUILT("race tower"); }

bool RaceTowerManager::IsAutoSelectEnabled() const {
    UNBUILT("race tower");
    return false;
}
bool RaceTowerManager::IsInGameAutoSuspended() const {
    UNBUILT("race tower");
    return true;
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

}  // namespace cb
