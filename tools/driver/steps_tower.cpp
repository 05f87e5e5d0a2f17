// The race tower's steps: a tower's day of challenges used or extra challenges bought as the
// lobby's climbs and purchase panel would leave them, without the battles.
#include <fmt/format.h>

#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "modes/race_tower/race_tower_manager.h"

namespace driver {
namespace {

constexpr double kSaveSeconds = 10;

// tower used RACE N: N more of the tower's challenges used today, as N climbs would use them.
// tower bought RACE N: N more extra challenges bought today, each paid from the wallet.
void Tower(Driver& driver, const StepArgs& args) {
    auto tower = cb::Managers::Find<cb::RaceTowerManager>();
    if (!tower) throw StepFailed("the race tower is not running");
    const std::optional<cb::EUnitRaceType> race = engine::ParseEnum<cb::EUnitRaceType>(args[1]);
    if (!race) throw StepFailed(fmt::format("no race '{}'", args[1]));
    const auto raceType = static_cast<int32_t>(*race);
    for (auto left = static_cast<int64_t>(ParseNumber(args[2])); left > 0; --left) {
        if (args[0] == "used") {
            engine::Task<> used = tower->ConsumeChallenge(raceType);
            if (!driver.RunUntil([&] { return used.IsDone(); }, kSaveSeconds))
                throw StepFailed("a used challenge was not saved");
        } else if (args[0] == "bought") {
            engine::Task<bool> bought = tower->ExecuteAdditionalPurchaseAsync(raceType);
            if (!driver.RunUntil([&] { return bought.IsDone(); }, kSaveSeconds) || !bought.Result())
                throw StepFailed(fmt::format("the {} tower sold no more challenges", args[1]));
        } else {
            throw StepFailed(fmt::format("no tower step '{}'", args[0]));
        }
    }
}

const StepRegistration kTower(
    "tower",
    "tower used RACE N (N more of the tower's challenges used today, as climbs "
    "use them) | tower bought RACE N (N extra challenges bought, paid from the wallet)",
    3, 3, &Tower);

}  // namespace
}  // namespace driver
