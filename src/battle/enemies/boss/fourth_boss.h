// A turret boss with two phases: from its station it shoots the bunker on its attack delay, answers
// hits with a delayed counter shot at most once per cooldown, and at a health threshold enters its
// second phase once and summons enemy 15202 on an interval.
#pragma once
#include "battle/enemies/boss/base_boss_controller.h"

namespace cb {

class FourthBoss : public BaseBossController {
public:
    static constexpr engine::Vec2 kStation{0, 2};
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr int kCounterDelayMs = 1000;
    static constexpr float kNoRowCounterDamage = 10;
    static constexpr int32_t kMinionId = 15202;
    static constexpr const char* kAttackSound = "boss5Attack";
    static constexpr const char* kCounterSound = "Boss5Counter";
    static constexpr const char* kPhaseSound = "boss5OnPhase";
    static constexpr const char* kDieEffect = "VFX_Ice_Boss_Die";

    // Authored in the boss's template (each optional).
    engine::Ref<engine::Node> _basicProjectileTemplate;
    engine::Ref<engine::Node> _basicProjectileSpawnPoint;
    engine::Ref<engine::Node> _counterProjectileTemplate;
    engine::Ref<engine::Node> _projectileSpawnPoint;
    engine::Ref<engine::Node> _phaseChangeIndicator;
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enterAnimationDuration, _phaseChangeHealthThreshold, _hasMultiplePhases, _basicProjectileTemplate,
           _basicProjectileSpawnPoint, _counterProjectileTemplate, _projectileSpawnPoint,
           _phaseChangeIndicator)

    engine::Task<> InitializeBossAsync() override;
    engine::Vec2 GetDesiredSpawnPosition() override { return kStation; }
    engine::Task<> StartBossLogicAsync() override;
    void HandleBossDamage(float damage) override;
    engine::Task<> OnBossDefeatedAsync() override;
    void ForceBossStop() override;

    bool HasReachedPosition() const { return _hasReachedPosition; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void CheckPositionReached();
    void UpdateBasicAttack();
    void FireBasicProjectile();
    engine::Task<> FireCounterProjectileAsync();
    void CheckPhaseChangeInternal();
    void OnPhaseChangeInternal();
    void UpdateMinionSpawn();
    engine::Task<> SpawnMinionAsync();
    float AttackDelay() const { return EnemyData ? EnemyData->attackDelay : 0; }

    bool _isBossLogicStarted = false;
    bool _hasReachedPosition = false;
    float _lastBasicAttackTime = 0;
    float _lastCounterAttackTime = 0;
    float _counterAttackCooldown = 0;
    bool _hasPhaseChanged = false;
    float _phaseHealthThreshold = 0;
    bool _isMinionSpawnActive = false;
    float _lastMinionSpawnTime = 0;
    float _minionSpawnInterval = 0;
};

}  // namespace cb
