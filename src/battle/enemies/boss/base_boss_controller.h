// The base of the bosses. The boss spawner brings one on stage through IBossController: where it
// wants to stand, its entrance, its behaviour, and a stop by force. The base supplies readiness and
// logic flags, phase counting, a move-and-bounce entrance, a blinking fade for deaths, a
// cancellation source for the boss's own work, immunity to knockback, and the defeat path that ends
// in the common enemy death.
#pragma once
#include "battle/enemies/base_enemy_controller.h"
#include "engine/object/fresh.h"
#include "engine/tasks/cancel.h"

namespace cb {

class IBossController {
public:
    virtual ~IBossController() = default;
    virtual engine::Vec2 GetDesiredSpawnPosition() = 0;
    virtual engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) = 0;
    virtual engine::Task<> StartBossLogicAsync() = 0;
    virtual void ForceBossStop() = 0;
};

class BaseBossController : public BaseEnemyController, public IBossController {
public:
    static constexpr engine::Vec2 kSpawnFallback{0, 4};
    static constexpr float kSpawnScreenHeightFraction = 0.7f;
    static constexpr float kEnterPeakScale = 1.2f;

    bool IsBossReady = false;
    int32_t CurrentPhase = 1;
    bool IsBossLogicActive = false;

    // Authored values of a boss's template.
    float _enterAnimationDuration = 2;
    float _phaseChangeHealthThreshold = 0.5f;
    bool _hasMultiplePhases = false;
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enterAnimationDuration, _phaseChangeHealthThreshold, _hasMultiplePhases)

    engine::Task<> InitializeAsync(int32_t enemyID, EnemyRow enemyData) override;
    virtual engine::Task<> InitializeBossAsync();

    // The boss contract.
    engine::Vec2 GetDesiredSpawnPosition() override;
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> StartBossLogicAsync() override;
    void ForceBossStop() override;

    // Every non-minion hit runs the pipeline, then this with the incoming damage.
    virtual void HandleBossDamage(float damage);
    virtual void OnPhaseChange(float healthFraction);
    void CheckPhaseChange(float previousFraction, float currentFraction);
    float HealthFraction() const { return FinalMaxHealth > 0 ? CurrentHealth / FinalMaxHealth : 0; }

    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;
    void Die() override;
    void ForceStop() override;
    void ApplyKnockback(engine::Vec2, float) override {}
    void MaintainKnockback(engine::Vec2, float) override {}
    bool IsKnockbackActive() const override { return false; }

    virtual engine::Task<> OnBossDefeatedAsync();
    engine::Task<> PlayBossDeathAnimation();
    engine::CancelToken BossToken() const { return _bossCancellationTokenSource->Token(); }

protected:
    // The health fraction after the last hit, for the phase crossing test.
    float _lastHealthFraction = 1;

private:
    engine::Fresh<engine::CancelSource> _bossCancellationTokenSource;
};

}  // namespace cb
