// Steps of the bunker's scenarios: its health, the end of the battle, and the stage that decides
// whether a lost bunker is rescued.
#include <fmt/format.h>

#include "battle/bunker/base_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"

namespace driver {

namespace {

cb::BaseController* Bunker() {
    auto bases = cb::Managers::Find<cb::BaseSystemManager>();
    cb::BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    if (!bunker) throw StepFailed("the battle has no bunker");
    return bunker;
}

// bunker-health MIN MAX [SECONDS]: the bunker's health lies between MIN and MAX, or comes to within
// SECONDS of battle.
void BunkerHealth(Driver& driver, const StepArgs& args) {
    const double least = ParseNumber(args[0]);
    const double most = ParseNumber(args[1]);
    auto within = [&] {
        const double health = Bunker()->CurrentHealth;
        return health >= least && health <= most;
    };
    if (args.size() > 2 ? driver.RunUntil(within, ParseNumber(args[2])) : within()) return;
    cb::BaseController* bunker = Bunker();
    throw StepFailed(fmt::format("the bunker has {} of {} health, not {} to {}", bunker->CurrentHealth,
                                 bunker->MaxHealth(), args[0], args[1]));
}

// battle-over: the stage has ended (cleared or lost).
void BattleOver(Driver&, const StepArgs&) {
    auto stages = cb::Managers::Find<cb::StageManager>();
    if (stages && stages->IsStageActive) throw StepFailed("the stage still runs");
}

// unlock-stage ID: opens a stage for the signed-in player, as clearing the one before it does.
void UnlockStage(Driver&, const StepArgs& args) {
    auto unlocks = cb::Managers::Find<cb::StageUnlockManager>();
    if (!unlocks) throw StepFailed("the stage unlock service is not running");
    unlocks->UnlockStage(static_cast<int32_t>(ParseNumber(args[0])));
}

const StepRegistration kBunkerHealth("bunker-health", "bunker-health MIN MAX [SECONDS]", 2, 3, &BunkerHealth);
const StepRegistration kBattleOver("battle-over", "battle-over", 0, 0, &BattleOver);
const StepRegistration kUnlockStage("unlock-stage", "unlock-stage ID", 1, 1, &UnlockStage);

}  // namespace

}  // namespace driver
