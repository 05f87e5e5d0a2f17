// Steps of a battle: start one as the lobby's start button does, and read what the battle holds.
#include <fmt/format.h>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/screens/game_ui.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"
#include "lobby/lobby_ui_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kStageStartSeconds = 20;

// battle STAGE [MODE]: starts the battle and waits until its stage runs. A normal or elite stage
// starts as the lobby's start button starts it, through the lobby manager (stamina included);
// the other modes' battles are asked of the scene service as their own lobbies ask.
void Battle(Driver& driver, const StepArgs& args) {
    const auto stageId = static_cast<int32_t>(ParseNumber(args[0]));
    cb::GameModeType mode = cb::GameModeType::Standard;
    if (args.size() > 1) {
        auto parsed = engine::ParseEnum<cb::GameModeType>(args[1]);
        if (!parsed) throw StepFailed(fmt::format("{} is no game mode", args[1]));
        mode = *parsed;
    }
    cb::SceneManager& scenes = RunningService<cb::SceneManager>("scene service");
    if (mode == cb::GameModeType::Standard || mode == cb::GameModeType::Elite) {
        if (!RunningService<cb::LobbyUIManager>("lobby").RequestGameStart(stageId))
            throw StepFailed(fmt::format("the lobby refused stage {}", stageId));
    } else {
        scenes.LoadGameSceneAsync(mode, stageId).Forget();
    }
    bool started = driver.RunUntil(
        [] {
            auto stages = cb::Managers::Find<cb::StageManager>();
            return stages && stages->IsStageActive;
        },
        kStageStartSeconds);
    if (!started)
        throw StepFailed(fmt::format("stage {} did not start within {} s", stageId, kStageStartSeconds));
}

// battle-time SECONDS: runs until the HUD's battle clock reaches SECONDS. The clock counts game
// time, which stands while a card offer or the pause is open, so a moment of the battle is met
// however many offers came before it.
void BattleTime(Driver& driver, const StepArgs& args) {
    const double seconds = ParseNumber(args[0]);
    auto clock = [] {
        engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
        cb::GameUI* hud = ui ? ui->IsOpened<cb::GameUI>() : nullptr;
        return hud ? static_cast<double>(hud->GameElapsedTime()) : -1.0;
    };
    constexpr double kStoppedTimeAllowance = 3, kStoppedTimeMargin = 30;
    if (driver.RunUntil([&] { return clock() >= seconds; },
                        seconds * kStoppedTimeAllowance + kStoppedTimeMargin))
        return;
    if (clock() < 0) throw StepFailed("no battle clock is running");
    throw StepFailed(fmt::format("the battle clock stands at {:.1f} s, short of {} s", clock(), args[0]));
}

// unlock STAGE: opens the stage as a clear of the one before it would, so a script can fight it.
void Unlock(Driver&, const StepArgs& args) {
    auto unlocks = cb::Managers::Find<cb::StageUnlockManager>();
    if (!unlocks) throw StepFailed("the stage unlocks are not loaded");
    unlocks->UnlockStage(static_cast<int32_t>(ParseNumber(args[0])));
}

// spawn ENEMY [X Y]: one enemy of the id as a wave spawns it, at the spawn line or at a point.
void Spawn(Driver& driver, const StepArgs& args) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    const auto enemyId = static_cast<int32_t>(ParseNumber(args[0]));
    if (args.size() == 3)
        enemies
            ->SpawnSingleEnemyAsync(
                enemyId, {static_cast<float>(ParseNumber(args[1])), static_cast<float>(ParseNumber(args[2]))},
                true)
            .Forget();
    else if (args.size() == 1)
        enemies->SpawnSingleEnemyAsync(enemyId).Forget();
    else
        throw StepFailed("usage: spawn ENEMY [X Y]");
    driver.Frames(1);
}

void CheckCount(std::string_view what, size_t alive, const StepArgs& args) {
    const auto least = static_cast<size_t>(ParseNumber(args[0]));
    const size_t most = args.size() > 1 ? static_cast<size_t>(ParseNumber(args[1])) : SIZE_MAX;
    if (alive < least || alive > most)
        throw StepFailed(fmt::format("{} {} are alive, not {}{}", alive, what, args[0],
                                     args.size() > 1 ? " to " + args[1] : " or more"));
}

// enemies MIN [MAX]: the battle holds at least MIN (and at most MAX) living enemies.
void Enemies(Driver&, const StepArgs& args) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    CheckCount("enemies", enemies ? enemies->AliveEnemies().size() : 0, args);
}

// snakes MIN [MAX]: the battle lists at least MIN (and at most MAX) living snakes.
void Snakes(Driver&, const StepArgs& args) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    size_t alive = 0;
    if (enemies)
        for (const auto& snake : enemies->SnakeControllers()) alive += snake ? 1 : 0;
    CheckCount("snakes", alive, args);
}

// The first snake of the battle that is on its path with bodies left, or none.
cb::BaseSnakeController* SnakeOnPath() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) return nullptr;
    for (const auto& held : enemies->SnakeControllers()) {
        cb::BaseSnakeController* snake = held.Get();
        if (snake && snake->Head() && snake->IsReady() && !snake->AliveBodies().empty()) return snake;
    }
    return nullptr;
}

// Slides the snake on, whole, until its head stands at `headT` of its path (the end by default).
void SlideTo(cb::BaseSnakeController& snake, float headT = cb::BaseSnakeController::kGameOverT) {
    const float step = headT - snake.Head()->CurrentPositionT();
    for (cb::ISnakeNode* node : snake.AliveNodes()) {
        node->SetCurrentPositionT(node->CurrentPositionT() + step);
        if (engine::Node* object = node->NodeObject())
            object->SetPosition(snake.EvaluateSplinePosition(node->CurrentPositionT()));
    }
}

// snake-end [SHARE]: waits (as long as a wave takes) for a snake on its path, then slides it on,
// whole, until its head stands at the end of its path, where its next step ends the battle or opens
// the revive offer; a script reaches that moment without waiting for a snake to outrun the units.
// With SHARE (0 to 1) the head stops that far along its path instead, a snake winding over the
// field as one that outran weaker units would (a head already further on stays).
// While a push-back or a closing gap holds the snake it moves it too: the slide waits for it to
// end. A body that the units kill as the head arrives closes its gap and pulls the front back
// before the head took its step at the end: the snake is slid there again.
void SnakeEnd(Driver& driver, const StepArgs& args) {
    if (!cb::Managers::Find<cb::EnemyManager>()) throw StepFailed("no battle is running");
    const double share = args.empty() ? 1 : ParseNumber(args[0]);
    if (share <= 0 || share > 1) throw StepFailed("a share of the path is more than 0 and at most 1");
    constexpr double kSnakeWaitSeconds = 60, kHeldSeconds = 20;
    constexpr int kMostSlides = 10;
    if (!driver.RunUntil([] { return SnakeOnPath() != nullptr; }, kSnakeWaitSeconds))
        throw StepFailed(fmt::format("no snake came onto its path within {} s", kSnakeWaitSeconds));
    engine::Ref<cb::BaseSnakeController> snake(SnakeOnPath());
    auto onPath = [&] { return snake && snake->Head() && !snake->AliveBodies().empty(); };
    for (int slide = 0; slide < kMostSlides; ++slide) {
        if (!driver.RunUntil([&] { return !onPath() || !snake->IsMovementLocked(); }, kHeldSeconds))
            throw StepFailed(fmt::format("the snake was held for {} s", kHeldSeconds));
        if (!onPath()) return;
        if (share < 1) {
            const float headT = static_cast<float>(share) * cb::BaseSnakeController::kGameOverT;
            if (snake->Head()->CurrentPositionT() < headT) SlideTo(*snake, headT);
            return;
        }
        const size_t bodies = snake->AliveBodies().size();
        SlideTo(*snake);
        driver.Frames(2);
        const bool pulledBack = onPath() && snake->AliveBodies().size() < bodies &&
                                !cb::BaseSnakeController::IsGameOverProcess() &&
                                snake->Head()->CurrentPositionT() < cb::BaseSnakeController::kGameOverT;
        if (!pulledBack) return;
    }
    throw StepFailed(
        fmt::format("the units' kills pulled the snake back from the end {} times", kMostSlides));
}

const StepRegistration kBattle("battle", "battle STAGE [MODE]", 1, 2, &Battle);
const StepRegistration kBattleTime("battle-time", "battle-time SECONDS", 1, 1, &BattleTime);
const StepRegistration kUnlock("unlock", "unlock STAGE", 1, 1, &Unlock);
const StepRegistration kSpawn("spawn", "spawn ENEMY [X Y]", 1, 3, &Spawn);
const StepRegistration kEnemies("enemies", "enemies MIN [MAX]", 1, 2, &Enemies);
const StepRegistration kSnakes("snakes", "snakes MIN [MAX]", 1, 2, &Snakes);
const StepRegistration kSnakeEnd("snake-end", "snake-end [SHARE] (of its path)", 0, 1, &SnakeEnd);

}  // namespace

}  // namespace driver
