// Steps of the quests' scenarios: the player reaches a level as experience would take them there,
// the content gate is asked what it holds, and a stage is won by felling each enemy as it comes.
#include <fmt/format.h>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"

namespace driver {

namespace {

// reach-level N: the player gains just the experience that takes them to level N, through the
// same level-ups (rewards, pending popups, unlocks) as a battle's experience.
void ReachLevel(Driver& driver, const StepArgs& args) {
    auto player = cb::Managers::Find<cb::PlayerDataManager>();
    if (!player) throw StepFailed("the player's profile is not loaded");
    const auto wanted = static_cast<int32_t>(ParseNumber(args[0]));
    constexpr int kMaxSteps = 1000;
    for (int step = 0; player->CurrentLevel < wanted && step < kMaxSteps; ++step) {
        const int32_t missing = player->RequiredExpForNextLevel - player->CurrentExp;
        if (player->RequiredExpForNextLevel == cb::PlayerDataManager::kNoNextLevel || missing <= 0) break;
        player->AddExp(missing);
    }
    if (player->CurrentLevel != wanted)
        throw StepFailed(fmt::format("the player stopped at level {}, not {}", player->CurrentLevel, wanted));
    driver.Frames(1);
}

// gate CONTENT open|closed: what the content gate answers for one content.
void Gate(Driver&, const StepArgs& args) {
    cb::ContentUnlockManager& gate = RunningService<cb::ContentUnlockManager>("content gate");
    auto content = engine::ParseEnum<cb::EContentType>(args[0]);
    if (!content) throw StepFailed(fmt::format("no content {}", args[0]));
    if (args[1] != "open" && args[1] != "closed") throw StepFailed("usage: gate CONTENT open|closed");
    const bool open = gate.IsContentUnlocked(*content);
    if (open != (args[1] == "open"))
        throw StepFailed(fmt::format("{} is {}", args[0], open ? "open" : "closed"));
}

// win-stage SECONDS: once a stage runs, every enemy of it falls as soon as it stands, through its own
// death, until the stage is cleared; fails when it is not cleared within SECONDS of frames.
void WinStage(Driver& driver, const StepArgs& args) {
    constexpr double kStartSeconds = 30;
    auto running = [] {
        auto stages = cb::Managers::Find<cb::StageManager>();
        return stages && stages->IsStageActive && stages->CurrentStageData;
    };
    if (!driver.RunUntil(running, kStartSeconds)) throw StepFailed("no stage is running");
    auto stages = cb::Managers::Find<cb::StageManager>();
    const int32_t stageId = stages->CurrentStageData ? stages->CurrentStageData->stageID : 0;
    auto cleared = [stageId] {
        auto enemies = cb::Managers::Find<cb::EnemyManager>();
        if (enemies)
            for (const auto& enemy : enemies->AliveEnemies())
                if (enemy && enemy->IsAlive()) enemy->Die();
        auto player = cb::Managers::Find<cb::PlayerDataManager>();
        return player && player->IsStageCleared(stageId);
    };
    if (!driver.RunUntil(cleared, ParseNumber(args[0])))
        throw StepFailed(fmt::format("stage {} was not cleared within {} s", stageId, args[0]));
}

const StepRegistration kWinStage("win-stage", "win-stage SECONDS", 1, 1, &WinStage);
const StepRegistration kReachLevel("reach-level", "reach-level N", 1, 1, &ReachLevel);
const StepRegistration kGate("gate", "gate CONTENT open|closed", 2, 2, &Gate);

}  // namespace

}  // namespace driver
