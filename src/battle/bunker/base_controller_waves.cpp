// The bunker waves: shock waves that leave the bunker, run outwards at 12 units a second and strike
// every enemy within 12 units as they reach it. Only chips fire them: on a set share of health
// lost, and on the chip's shot event. Waves are never cancelled and outlive the bunker's health.
#include <algorithm>
#include <cmath>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_links.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
constexpr float kWaveRange = 12;
constexpr float kWaveSpeed = 12;
constexpr float kBurstSpacing = 0.5f;
constexpr float kWaveDamageShare = 0.25f;
}  // namespace

void BaseController::TriggerBunkerWaves(int32_t waveCount) {
    for (int32_t i = 0; i < waveCount; ++i) RunWaveAsync(static_cast<float>(i) * kBurstSpacing).Forget();
}

engine::Task<> BaseController::RunWaveAsync(float delay) {
    if (delay > 0) co_await engine::Delay(delay);
    if (!_isInitialized || CurrentHealth <= 0) co_return;
    auto effects = Managers::Find<EffectManager>();
    if (effects) effects->PlayEffectUnawaited(EEffectType::VFX_Bunker_Wave, Position());
    auto detection = Managers::Find<DetectionManager>();
    if (!detection || !BunkerLinks::HasDamageCalculator()) co_return;
    const engine::Vec2 origin = Position();
    for (const auto& enemy : detection->GetEnemiesInRange(kWaveRange, true, false)) {
        if (!enemy || !enemy->IsAlive()) continue;
        const float distance = (enemy->Position() - origin).Length();
        StrikeAsync(enemy, enemy->SpawnVersion(), distance / kWaveSpeed).Forget();
    }
}

engine::Task<> BaseController::StrikeAsync(engine::Ref<BaseEnemyController> enemy, uint32_t spawnVersion,
                                           float delay) {
    co_await engine::Delay(delay);
    // A pooled enemy that died and came back meanwhile is another enemy.
    if (!enemy || enemy->SpawnVersion() != spawnVersion || !enemy->IsAlive()) co_return;
    if (!BunkerLinks::HasDamageCalculator()) co_return;
    const float bonus = bunker_chips::Sum(bunker_chips::kBunkerWaveDamagePercent).value;
    float damage = BunkerLinks::BaseAttackPower() * kWaveDamageShare;
    if (bonus > 0) damage *= 1.0f + bonus / 100.0f;
    enemy->TakeDamage(damage, EUnitRaceType::None, false, EUnitType::Bunker, Position());
    if (enemy->IsAlive()) co_return;
    const float acceleration = bunker_chips::Sum(bunker_chips::kBunkerWaveKillCooldownAcceleration).value;
    if (acceleration > 0) BunkerLinks::AccelerateAllUnitCooldowns(acceleration);
}

void BaseController::CheckAndTriggerBunkerWavesOnHealthLoss() {
    const auto entries = BunkerLinks::GlobalChipEffects(bunker_chips::kBunkerWaveOnHealthLoss);
    if (entries.empty()) return;
    const float step = entries.back().effectValue;
    int32_t waves = 0;
    for (const auto& entry : entries) waves = std::max(waves, static_cast<int32_t>(entry.subEffectValue));
    if (step <= 0 || waves < 1) return;
    const float lost = _lastHealthPercentageCheckpoint - HealthRatio() * 100.0f;
    if (lost < step) return;
    const auto steps = static_cast<int32_t>(std::floor(lost / step));
    _lastHealthPercentageCheckpoint -= step * static_cast<float>(steps);
    TriggerBunkerWaves(waves * steps);
}

}  // namespace cb
