// A gunner boss that flies in from above the field to a fixed station, then shoots the bunker
// straight down on its attack delay and, at two health thresholds of its row, charges a laser and
// strikes the bunker for a fixed damage. The second charge is skipped if it falls to a tenth of
// its health during the first.
#pragma once
#include <vector>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/boss/base_boss_controller.h"
#include "services/audio/audio_play_data.h"

namespace engine {
class Node;
}

namespace cb {

class Boss13201ControllerTest;

// The overrides are the hooks through which the base class runs the boss, and those that return a
// task may suspend, so the boss can change between two steps of one call. What has to outlast a
// call is kept in the private flags and timers at the end, which the accessors expose for reading
// only.
class Boss13201Controller : public BaseBossController {
public:
    // It shares x = 0 with the station, so the two points differ only in height: 9.5 - 2.7 = 6.8
    // units to come down.
    static constexpr engine::Vec2 kSpawnPosition{0, 9.5f};
    static constexpr engine::Vec2 kStation{0, 2.7f};
    static constexpr float kArrivalDistance = 0.05f;
    static constexpr float kProjectileSpeed = 5;
    // On the 0 to 100 scale of HealthPercent, not a fraction: with 5000 maximum health it stands
    // for 500.
    static constexpr float kSecondChargeSkipPercent = 10;
    // The constants that end in Ms count milliseconds, while the fade below is in seconds; keep
    // the unit in the name in step with the wait it feeds.
    static constexpr int kMoveStopEffectMs = 1000;
    static constexpr float kMoveLoopFadeSeconds = 0.3f;
    static constexpr int kEffectStopWaitMs = 50;
    static constexpr int kDeathDelayMs = 100;
    static constexpr const char* kMoveStartSound = "13201MoveStart";
    static constexpr const char* kMoveLoopSound = "13201MoveLoop";
    static constexpr const char* kSfxFolder = "Audio/SFX/";
    static constexpr const char* kNormalAttackSound = "13201NormalAttack";
    static constexpr const char* kChargingSound = "13201Charging";
    static constexpr const char* kChargingAttackSound = "13201ChargingAttack";

    // Authored in the boss's template (each optional).
    engine::Ref<engine::Node> _projectileTemplate;
    engine::Ref<engine::Node> _projectileSpawnPoint;
    engine::Ref<engine::Node> _moveEffect;
    engine::Ref<engine::Node> _moveStopEffect;
    // The list names seven inherited fields beside the four declared above, so a renamed base
    // field has to be changed here too.
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enterAnimationDuration, _phaseChangeHealthThreshold, _hasMultiplePhases, _projectileTemplate,
           _projectileSpawnPoint, _moveEffect, _moveStopEffect)

    engine::Task<> InitializeBossAsync() override;
    // The point above the field, not the station: the entrance still has to bring the boss down to
    // its fighting place.
    engine::Vec2 GetDesiredSpawnPosition() override { return kSpawnPosition; }
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> StartBossLogicAsync() override;
    engine::Task<> OnBossDefeatedAsync() override;
    void ForceBossStop() override;
    void HandleBossDamage(float damage) override;
    void Die() override;

    bool HasReachedPosition() const { return _hasReachedPosition; }
    bool IsCharging() const { return _isChargingAttack; }
    bool IsDying() const { return _isDying; }
    bool HasUsedFirstCharge() const { return _hasUsedFirstCharge; }
    bool HasUsedSecondCharge() const { return _hasUsedSecondCharge; }
    bool SkipsSecondCharge() const { return _skipSecondCharge; }
    float AttackCooldown() const { return _attackCooldownTimer; }
    // 250 of 1000 gives 25. Without a positive maximum the answer is 0 instead of a division by
    // zero, so a boss whose maximum is not yet set reads as one with no health left.
    float HealthPercent() const { return FinalMaxHealth > 0 ? CurrentHealth / FinalMaxHealth * 100 : 0; }

private:
    void InitializeProjectilePool();
    void DisableBasicMovement();
    engine::Task<> PlayBossEnterAnimationBackground();
    engine::Task<> MoveToTargetWithMoveSpeed(engine::Vec2 target);
    void StartMoveEffect();
    engine::Task<> StopMoveEffect();
    engine::Task<> StopMoveLoopSound();
    // A plain call beside the awaitable StopMoveEffect, for places that cannot wait for a task.
    void StopMoveEffectImmediate();
    void StopAllLoopSounds();
    engine::Task<> StartAttackLoop();
    engine::Task<> PerformNormalAttack();
    void FireProjectile(engine::Vec2 direction, float damage);
    engine::Task<> StartChargeAttack(bool isFirstCharge);
    engine::Task<> PerformChargeAttack();
    engine::Task<> CheckForSecondChargeSkip();
    engine::Task<> ClearActiveEffectsSafely();
    engine::Task<> HandleBossDeathAsync();
    void ExecuteBaseEnemyDeathLogic();
    void StopShakes();
    // Looks at the row on each call; with no row the delay is 0, which means no pause between
    // shots.
    float AttackDelay() const { return EnemyData ? EnemyData->attackDelay : 0; }
    engine::Vec2 Muzzle() const;

    bool _hasReachedPosition = false;
    bool _isAttacking = false;
    float _attackCooldownTimer = 0;
    bool _isDying = false;
    bool _isChargingAttack = false;
    bool _hasUsedFirstCharge = false;
    bool _hasUsedSecondCharge = false;
    bool _skipSecondCharge = false;
    // Both thresholds, the damage and the charge time start at 0 and mean nothing until the row's
    // values are in.
    float _firstChargeHealthThreshold = 0;
    float _secondChargeHealthThreshold = 0;
    float _chargeDamage = 0;
    float _chargeTime = 0;
    SfxHandle _moveLoopAudioSource;
    SfxHandle _chargingAudioSource;
    std::vector<BattleLinks::KeptEffect> _activeEffects;  // the charge's, stopped at death
};

}  // namespace cb
