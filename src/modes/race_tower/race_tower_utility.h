// Shared helpers of the race tower's screens and battles: the race order, the units of each race,
// floors and stage ids (floor n is stage 10000 + n), titles, counters, buff icons, HP coefficients,
// day names and the rank buff's damage bonus.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"

namespace cb {

struct RaceTowerStageDataData;

class RaceTowerUtility {
public:
    // Seconds that the automatic card pick and the result screen's countdown wait.
    static constexpr float AutoSelectDurationSeconds = 5.0f;
    static constexpr int32_t kFloorBase = 10000;
    // The five unit races in the tower's order.
    static constexpr std::array<EUnitRaceType, 5> AllRaceTypes = {
        EUnitRaceType::Human, EUnitRaceType::Machine, EUnitRaceType::Nature, EUnitRaceType::Alien,
        EUnitRaceType::Ancient};
    // The unit kinds of each race, in the tower's order.
    static const std::map<EUnitRaceType, std::vector<EUnitType>>& AllUnitsByRace();
    static std::vector<EUnitType> GetUnitsForRace(EUnitRaceType race);

    static int32_t GetStageNumber(int32_t stageId) {
        return stageId > kFloorBase ? stageId - kFloorBase : stageId;
    }
    static int32_t GetStageID(int32_t number) { return number < kFloorBase ? number + kFloorBase : number; }
    static std::string GetTowerTitle(EUnitRaceType race);
    // The tower title of the race, a blank and the floor.
    static std::string GetStageName(int32_t stageId, int32_t raceType);
    static std::string GetStageName(const RaceTowerStageDataData& stage, int32_t raceType);
    static std::string FormatRewardCount(int32_t remain, int32_t max);
    static std::string FormatChallengeCount(int32_t remain, int32_t max);
    static std::optional<Sprite> GetBuffIcon(EUnitRaceType race);
    static std::string BuffIconPath(EUnitRaceType race);
    // The row's enemy HP factor in that race's tower; 1 without a row or for another race.
    static float GetHpCoefficient(EUnitRaceType race, const RaceTowerStageDataData* stage);
    // The weekday's name (Sunday 0 ... Saturday 6) in the player's language.
    static std::string GetLocalizedDay(int32_t weekday);

    // The rank buff's damage bonus (a fraction) of a unit's hit on an enemy kind. Every hit asks, so
    // the kinds that never earn it are turned away here, before any lookup.
    static float GetRankBuffDamageBonus(EUnitType unit, EUnitRaceType race, int32_t enemyType) {
        constexpr int32_t kSnake = 4;
        constexpr auto kNoUnit = static_cast<EUnitType>(9999);
        if (enemyType != kSnake || unit == EUnitType::Marine || unit == kNoUnit) return 0;
        return RankBuffBonusOfRace(race);
    }

private:
    // The tests past the cheap ones: the mode, the selected tower and its active buff.
    static float RankBuffBonusOfRace(EUnitRaceType race);
};

}  // namespace cb
