/*
 * Turns races, stage ids and weekdays into the texts, icons and factors that the race tower's
 * screens and battles use. Most helpers are plain mappings over the five races with a neutral
 * answer for any other value. The rank buff bonus is the exception: it reads live state, going
 * from the current game mode to the tower's manager and on to its buff service, and yields 0 as
 * soon as one condition fails.
 */
#include "modes/race_tower/race_tower_utility.h"

#include <fmt/format.h>

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/values/enum_names.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_tables.h"
#include "ui/framework/ui_text.h"

namespace cb {

// The map is built on the first call and then shared, so the reference stays valid. Iteration
// follows the enum's values, not the order written here; code that needs the tower's order should
// walk AllRaceTypes.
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

// Returns a copy, which the caller may change freely; a race without an entry, such as None, gives
// an empty list.
std::vector<EUnitType> RaceTowerUtility::GetUnitsForRace(EUnitRaceType race) {
    auto found = AllUnitsByRace().find(race);
    return found == AllUnitsByRace().end() ? std::vector<EUnitType>{} : found->second;
}

std::string RaceTowerUtility::GetTowerTitle(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Human:
            return UIText::Get("racetower_human_achieve");
        case EUnitRaceType::Machine:
            return UIText::Get("racetower_machine_achieve");
        case EUnitRaceType::Nature:
            return UIText::Get("racetower_nature_achieve");
        case EUnitRaceType::Alien:
            return UIText::Get("racetower_alien_achieve");
        case EUnitRaceType::Ancient:
            return UIText::Get("racetower_ancient_achieve");
        default:
            return "-";
    }
}

// For stage 10012 and the Human race the floor text gets "12" and follows the Human title. The
// race arrives as a number and is cast unchecked; one outside the five shows "-" as its title.
std::string RaceTowerUtility::GetStageName(int32_t stageId, int32_t raceType) {
    return GetTowerTitle(static_cast<EUnitRaceType>(raceType)) + " " +
           UIText::Format("floor", {std::to_string(GetStageNumber(stageId))});
}

std::string RaceTowerUtility::GetStageName(const RaceTowerStageDataData& stage, int32_t raceType) {
    return GetStageName(stage.stageID, raceType);
}

std::string RaceTowerUtility::FormatRewardCount(int32_t remain, int32_t max) {
    return fmt::format("{}: {}/{}", UIText::Get("racetower_reward_count"), remain, max);
}

std::string RaceTowerUtility::FormatChallengeCount(int32_t remain, int32_t max) {
    return fmt::format("{}: {}/{}", UIText::Get("racetower_challenge_count"), remain, max);
}

// The enum member's name is part of the path, so renaming a race also changes which sprite is
// looked up.
std::string RaceTowerUtility::BuffIconPath(EUnitRaceType race) {
    return "Sprites/Icon/RaceTowerBuff/" + engine::EnumName(race);
}

std::optional<Sprite> RaceTowerUtility::GetBuffIcon(EUnitRaceType race) {
    return ResourceUtility::LoadSprite(BuffIconPath(race));
}

float RaceTowerUtility::GetHpCoefficient(EUnitRaceType race, const RaceTowerStageDataData* stage) {
    // 1 leaves enemy HP unscaled, for a missing row as for a race outside the five. A factor found
    // in the row is passed on as it is, including 0.
    if (!stage) return 1;
    switch (race) {
        case EUnitRaceType::Human:
            return stage->humanHpCoefficient;
        case EUnitRaceType::Machine:
            return stage->machineHpCoefficient;
        case EUnitRaceType::Nature:
            return stage->natureHpCoefficient;
        case EUnitRaceType::Alien:
            return stage->alienHpCoefficient;
        case EUnitRaceType::Ancient:
            return stage->ancientHpCoefficient;
        default:
            return 1;
    }
}

std::string RaceTowerUtility::GetLocalizedDay(int32_t weekday) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // The check must come before the array access; 7 or -1 gives an empty string. The English day
    // names serve as text keys, with Sunday at index 0.
    if (weekday < 0 || weekday > 6) return {};
    return UIText::Get(kDays[weekday]);
}

float RaceTowerUtility::RankBuffBonusOfRace(EUnitRaceType race) {
    // The mode is tested first, so hits in other modes end here without a manager lookup.
    if (SceneManager::GameModeNow() != GameModeType::RaceTower) return 0;
    auto tower = Managers::Find<RaceTowerManager>();
    // Only the race of the selected tower can earn the bonus; units of another race get 0 even if
    // a buff of their own is active.
    if (!tower || race != tower->SelectedRaceType()) return 0;
    RaceTowerBuffService& buffs = tower->BuffService();
    if (!buffs.IsRankBuffActive(race)) return 0;
    // The active rank buff holds only an id; the percentage stands in the buff table, and an id
    // without a row there gives 0.
    const RaceTowerBuffDataSO* row = buffs.GetBuffData(buffs.GetRankBuff(race).buffId);
    // The table writes whole percent and callers expect a fraction: a value of 15 returns 0.15.
    return row ? static_cast<float>(row->value) / 100.0f : 0;
}

}  // namespace cb
