/*
 * Fills one half of a running battle with walkers and long snakes, then reports what stood there.
 * SpawnWalkers and GrowTheSnakes both start asynchronous work or wait on it by running the
 * driver's frames up to a time limit, then look at the field again rather than assume success.
 * Both end by making the enemies sturdy, so that the crowd lasts. AliveWalkers and HalfSnakes are
 * the shared view of a half, used for the waiting, the topping up and the report.
 */
#include "driver/bench/battle_crowd.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "driver/bench/battle_frames.h"
#include "driver/step_registry.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"

namespace driver {

namespace {

constexpr int32_t kWalker = 1001;
constexpr double kSnakeReadySeconds = 5;
// Spawns are asynchronous: each round waits for its spawns, then counts the walkers again.
constexpr int kMostSpawnRounds = 5;
constexpr double kSpawnSeconds = 5;
// Where the walkers stand when they come: the upper field, between the lanes' edges.
constexpr float kFieldHalfWidth = 3, kFieldLow = 1, kFieldHigh = 7;

// Turns a missing battle into a failed step, so the callers need no null check of their own.
cb::EnemyManager& Enemies() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    return *enemies;
}

// A walker that came on the player's half goes over to the rival's: the field partitions its
// enemies by side as they register, so it registers again as the rival's.
void GoOverToTheRival(cb::BaseEnemyController& walker) {
    // The flag changes between the two calls, so that the new registration sees the rival's side.
    // Without a detection manager only the flag changes.
    auto detection = cb::Managers::Find<cb::DetectionManager>();
    if (detection) detection->UnregisterEnemy(&walker);
    walker.IsOpponent = true;
    if (detection) detection->RegisterEnemy(&walker);
}

}  // namespace

// Counts only living enemies with the walker's ID on the asked side; snakes and other enemies do
// not count towards the crowd.
size_t AliveWalkers(Half half) {
    const bool rival = half == Half::Rivals;
    const auto alive = Enemies().AliveEnemies();
    return static_cast<size_t>(std::count_if(alive.begin(), alive.end(), [rival](const auto& enemy) {
        return enemy && enemy->EnemyID == kWalker && enemy->IsAlive() && enemy->IsOpponent == rival;
    }));
}

// `count` is the total to reach, not the number to add: with 280 of 300 standing, a round starts
// 20 spawns, and if 18 of them come the next round starts 2.
void SpawnWalkers(Driver& driver, size_t count, Half half, std::mt19937& random) {
    cb::EnemyManager& enemies = Enemies();
    const engine::Vec2 offset =
        half == Half::Rivals ? cb::VanguardOpponentField::FieldOffset() : engine::Vec2{};
    std::uniform_real_distribution<float> x(-kFieldHalfWidth, kFieldHalfWidth), y(kFieldLow, kFieldHigh);
    for (int round = 0; round < kMostSpawnRounds && AliveWalkers(half) < count; ++round) {
        std::vector<engine::Task<engine::Ref<cb::BaseEnemyController>>> spawns;
        for (size_t i = AliveWalkers(half); i < count; ++i) {
            // Braces evaluate left to right, so x is drawn before y and a given generator state
            // yields the same positions.
            const engine::Vec2 at{x(random), y(random)};
            spawns.push_back(enemies.SpawnSingleEnemyAtPositionAsync(kWalker, at + offset, true));
        }
        // The wait can end at its limit with spawns still pending, which is why IsDone is asked
        // again before Result below.
        driver.RunUntil(
            [&] {
                return std::all_of(spawns.begin(), spawns.end(),
                                   [](const auto& spawn) { return spawn.IsDone(); });
            },
            kSpawnSeconds);
        if (half == Half::Rivals)
            for (auto& spawn : spawns)
                if (spawn.IsDone())
                    if (cb::BaseEnemyController* walker = spawn.Result().Get()) GoOverToTheRival(*walker);
        MakeEverythingSturdy();
    }
    // A shortfall is reported and the run goes on with the walkers it has.
    if (AliveWalkers(half) < count)
        std::fprintf(stderr, "bench: %zu walkers stand, not %zu\n", AliveWalkers(half), count);
}

// Returns a copy of the list, so callers may run frames or append bodies while walking it. The
// player's half drops null entries, but the rival's list is passed on as it is, so callers test
// each snake. No rival list gives an empty result.
std::vector<engine::Ref<cb::BaseSnakeController>> HalfSnakes(Half half) {
    std::vector<engine::Ref<cb::BaseSnakeController>> snakes;
    if (half == Half::Rivals) {
        if (const auto* rivals = cb::VanguardOpponentField::OpponentSnakes()) snakes = *rivals;
        return snakes;
    }
    for (const auto& snake : Enemies().SnakeControllers())
        if (snake && !snake->IsOpponent) snakes.push_back(snake);
    return snakes;
}

void GrowTheSnakes(Driver& driver, Half half) {
    // The list is fetched anew at each check, so snakes that join during the wait are waited for
    // too. A snake whose initialization failed counts as settled, or it would hold the wait to its
    // limit; with no snakes the condition holds at once.
    auto ready = [half] {
        const auto snakes = HalfSnakes(half);
        return std::all_of(snakes.begin(), snakes.end(), [](const auto& snake) {
            return !snake || snake->IsReady() || snake->InitializationFailed();
        });
    };
    driver.RunUntil(ready, kSnakeReadySeconds);
    // Relies on AppendTailBody raising MaxBodyCount: a snake at 45 grows until it reaches 60, and
    // one already at 60 or more is left alone.
    for (const auto& snake : HalfSnakes(half))
        while (snake && snake->IsReady() && snake->MaxBodyCount() < kSnakeBodies)
            snake->AppendTailBody(kSturdyHealth);
    MakeEverythingSturdy();
}

// Looks the managers up without throwing, so that it can also report on a battle that is over.
void SayWhatTheBattleHeld(std::string_view when) {
    auto stages = cb::Managers::Find<cb::StageManager>();
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    std::string halves;
    for (Half half : {Half::Mine, Half::Rivals}) {
        // This must come before HalfSnakes and AliveWalkers, which throw when there is no enemy
        // manager.
        if (!enemies) break;
        const auto snakes = HalfSnakes(half);
        // An empty rival half is left out, so a battle without a rival reports one half only.
        if (half == Half::Rivals && snakes.empty() && AliveWalkers(half) == 0) break;
        size_t bodies = 0;
        for (const auto& snake : snakes) bodies += snake ? snake->AliveBodies().size() : 0;
        halves += fmt::format("{}{} walkers, {} snakes of {} bodies in all",
                              half == Half::Mine ? "" : "; the rival's: ", AliveWalkers(half), snakes.size(),
                              bodies);
    }
    auto numbers = cb::Managers::Find<cb::DamageTextManager>();
    std::fprintf(stderr, "bench: %.*s: %zu enemies, %s, %zu damage numbers rising, stage %s\n",
                 static_cast<int>(when.size()), when.data(), enemies ? enemies->AliveEnemies().size() : 0,
                 halves.c_str(), numbers ? numbers->ActiveNumberCount() : 0,
                 stages && stages->IsStageActive ? "running" : "over");
}

}  // namespace driver
