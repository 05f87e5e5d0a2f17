/*
 * Adds a summoning step to the end of the standard entrance and a vanishing step to the start of
 * the standard defeat. The row gives the size of both groups and the longest gap between two
 * summons. The groups run one after the other under the boss's cancel token, and the entrance task
 * completes only after them. A failed summon does not stop the entrance.
 */
#include "battle/enemies/boss/first_boss.h"

#include "battle/enemies/battle_links.h"
#include "engine/app/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"

namespace cb {

REGISTER_COMPONENT(FirstBoss, "_immunityVisualObjects", "_shieldVisual", "_absorptionEnhancementEffect",
                   "_projectileDetectionArea");

// The summons come before the boss is registered: units cannot target it until both groups are out.
engine::Task<> FirstBoss::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    co_await BaseBossController::PlayEnterAnimationAsync(targetPosition);
    co_await ExecuteSpawnSpecialLogicAsync();
}

engine::Task<> FirstBoss::ExecuteSpawnSpecialLogicAsync() {
    engine::CancelToken token = BossToken();
    if (!EnemyData || token.IsCancelled() || !BattleLinks::HasEnemyManager()) co_return;
    int32_t first = engine::RoundToInt<int32_t>(EnemyData->enemyArg1);
    int32_t second = engine::RoundToInt<int32_t>(EnemyData->enemyArg2);
    float gap = EnemyData->enemyArg3;
    try {
        co_await SpawnMinionGroup(kFirstMinionId, first, gap, token);
        co_await SpawnMinionGroup(kSecondMinionId, second, gap, token);
    } catch (...) {
    }
}

engine::Task<> FirstBoss::SpawnMinionGroup(int32_t enemyId, int32_t count, float maxInterval,
                                           engine::CancelToken token) {
    for (int32_t i = 0; i < count && !token.IsCancelled() && BattleLinks::HasEnemyManager(); ++i) {
        // The try sits inside the loop, so a failed summon costs that one enemy and its gap, and
        // the loop goes on with the next.
        try {
            co_await BattleLinks::SpawnSingleEnemyAsync(enemyId, false);
            // The last of a group has no gap after it: a count of 3 makes two random waits, each
            // between 0 and maxInterval.
            if (i + 1 < count)
                co_await engine::Delay(engine::Random::Global().Range(0.0f, maxInterval), token);
        } catch (const engine::TaskCanceled&) {
            // Cancelling ends this group, and the next one sees the same token in its loop
            // condition and summons nothing.
            co_return;
        } catch (...) {
        }
    }
}

engine::Task<> FirstBoss::OnBossDefeatedAsync() {
    ForceBossStop();
    // Hides the sprite by its alpha, so the death effect plays in its place.
    if (auto* sprite = SpriteRenderer()) sprite->color = {1, 1, 1, 0};
    BattleLinks::PlayEffect(kDieEffect, Position());
    co_await BaseBossController::OnBossDefeatedAsync();
}

}  // namespace cb
