// Steps of the lucky wheels: the tickets a season has spun so far, none of them a jackpot, as a
// long run of spins would leave them, so that a script reaches the guaranteed reward in one series.
#include <fmt/format.h>

#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace driver {

namespace {

// lucky roll|capsule spins N
void Lucky(Driver&, const StepArgs& args) {
    if (args[1] != "spins") throw StepFailed("usage: lucky roll|capsule spins N");
    const auto spins = static_cast<int32_t>(ParseNumber(args[2]));
    if (args[0] == "roll") {
        cb::LuckyRollManager& roll = RunningService<cb::LuckyRollManager>("LuckyRoll manager");
        if (!roll.HasSaveData()) throw StepFailed("the LuckyRoll record is not loaded");
        auto record = roll.GetSaveData();
        record->lrSeasonTotalSpins = record->lrGuaranteedProgress = record->lrSpinsSinceLastJackpot = spins;
        roll.RequestSave();
        return;
    }
    if (args[0] == "capsule") {
        cb::LuckyCapsuleManager& capsule = RunningService<cb::LuckyCapsuleManager>("LuckyCapsule manager");
        if (!capsule.HasSaveData()) throw StepFailed("the LuckyCapsule record is not loaded");
        auto record = capsule.GetSaveData();
        record->lcSeasonTotalSpins = record->lcGuaranteedProgress = record->lcSpinsSinceLastJackpot = spins;
        capsule.RequestSave();
        return;
    }
    throw StepFailed(fmt::format("{} is no lucky wheel: roll or capsule", args[0]));
}

const StepRegistration kLucky("lucky",
                              "lucky roll|capsule spins N (the season's tickets spun, none a jackpot)", 3, 3,
                              &Lucky);

}  // namespace

}  // namespace driver
