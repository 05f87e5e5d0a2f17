// Steps of the stage treasure boxes: bring a battle to a chosen share of the snake left, and read
// what a stage's boxes hold.
#include <fmt/format.h>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/treasure/treasure_box_manager.h"

namespace driver {

namespace {

// snake-left PERCENT SECONDS: destroys snake bodies as they come on until at most PERCENT of the
// stage's snake is left (the bodies of live snakes and those not yet spawned), as units would.
void SnakeLeft(Driver& driver, const StepArgs& args) {
    auto stages = cb::Managers::Find<cb::StageManager>();
    if (!stages || !stages->IsStageActive) throw StepFailed("no stage is running");
    const float wanted = static_cast<float>(ParseNumber(args[0]));
    auto reached = [wanted] {
        auto stages = cb::Managers::Find<cb::StageManager>();
        auto enemies = cb::Managers::Find<cb::EnemyManager>();
        if (!stages || !enemies) return false;
        if (stages->TotalSnakeBodyCount > 0 && stages->GetSnakeBodyPercentage() <= wanted) return true;
        for (const auto& snake : enemies->SnakeControllers()) {
            if (!snake || !snake->IsReady()) continue;
            for (const auto& body : snake->AliveBodies()) {
                if (!body) continue;
                body->Die();
                return stages->GetSnakeBodyPercentage() <= wanted;
            }
        }
        return false;
    };
    if (!driver.RunUntil(reached, ParseNumber(args[1])))
        throw StepFailed(fmt::format("{:.1f} % of the snake is left, not {} %",
                                     stages->GetSnakeBodyPercentage(), args[0]));
}

// boxes STAGE STATE STATE STATE: the states of a stage's three boxes (Locked, Available, Claimed).
void Boxes(Driver&, const StepArgs& args) {
    auto boxes = cb::Managers::Find<cb::TreasureBoxManager>();
    if (!boxes) throw StepFailed("the treasure boxes are not running");
    const auto stage = static_cast<int32_t>(ParseNumber(args[0]));
    std::string seen;
    for (cb::ETreasureBoxType type :
         {cb::ETreasureBoxType::FirstClear, cb::ETreasureBoxType::HealthOver, cb::ETreasureBoxType::Perfect})
        seen += (seen.empty() ? "" : " ") + engine::EnumName(boxes->GetTreasureBoxState(stage, type));
    const std::string wanted = args[1] + " " + args[2] + " " + args[3];
    if (seen != wanted) throw StepFailed(fmt::format("stage {} has boxes {}, not {}", stage, seen, wanted));
}

const StepRegistration kSnakeLeft("snake-left", "snake-left PERCENT SECONDS", 2, 2, &SnakeLeft);
const StepRegistration kBoxes("boxes", "boxes STAGE STATE STATE STATE", 4, 4, &Boxes);

}  // namespace

}  // namespace driver
