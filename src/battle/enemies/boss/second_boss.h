// A hive boss that never touches the bunker: it fades in at a side of the upper field, drifts
// diagonally down, bouncing off the sides, to a floor height, and births minions (enemy 12003)
// below itself in waves on a cooldown and in a timed burst for every quarter of health it loses.
#pragma once
#include "battle/enemies/boss/base_boss_controller.h"

namespace engine {
class Animator;
}

namespace cb {

// Overrides all four TakeDamage forms, because a hit through any of them has to be followed by the
// check for a burst.
class SecondBoss : public BaseBossController {
public:
    // World height at which the drift ends for good.
    static constexpr float kMinYPosition = 1.4f;
    // Both the distance of the two spawn points from the middle and the limit where the drift
    // turns back.
    static constexpr float kSideX = 1.55f;
    static constexpr float kSpawnY = 5;
    // Share of full health per burst: 0.25 puts the steps at 75, 50 and 25 percent.
    static constexpr float HEALTH_THRESHOLD = 0.25f;
    // Seconds from the start of the attack animation to a wave minion's birth.
    static constexpr float SPAWN_DELAY = 0.66f;
    // Degrees below the horizontal, used when the row gives no positive angle.
    static constexpr float kDefaultAngle = 20;
    static constexpr int32_t kMinionId = 12003;
    static constexpr const char* ANIM_IDLE = "Zerg_Boss_Idle";
    static constexpr const char* ANIM_ATTACK = "Zerg_Boss_Attack";
    static constexpr const char* ANIM_ATTACK_LOOP = "Zerg_Boss_Attack_Loop";
    static constexpr const char* kSpawnEffect = "VFX_Zerg_Boss_Spawn";
    static constexpr const char* kDieEffect = "VFX_Zerg_Boss_Die";
    static constexpr const char* kSpawnSound = "12301SpawnSkill";

    engine::Task<> InitializeBossAsync() override;
    engine::Vec2 GetDesiredSpawnPosition() override;
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> StartBossLogicAsync() override;
    engine::Task<> OnBossDefeatedAsync() override;
    void ForceBossStop() override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;

    // Needs the enemy's row and does nothing without it. Only the sign of start.x matters; zero
    // counts as the right side.
    void InitializeDiagonalMovement(engine::Vec2 start);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool CanTakeHit() const;
    void UpdateDiagonalMovement();
    void CheckWallCollisionAndBounce();
    void StartSpecialLogic();
    void UpdateSpecialLogic();
    void CheckHealthThresholds();
    engine::Task<> ExecuteSpecialLogicAsync();
    engine::Task<> ExecuteHealthBasedSpecialSkillAsync();
    engine::Task<> SpawnMinionWithFadeInAsync(int32_t enemyId, engine::Vec2 position,
                                              engine::CancelToken token);
    engine::Task<> PlayBossFadeInAnimation();
    engine::Task<> PlayMinionFadeInAnimation(engine::Ref<BaseEnemyController> minion, engine::Vec2 start);
    void PlayState(const char* state);

    // Unit length, so the speed comes from the row alone; a bounce flips one sign and keeps the
    // length.
    engine::Vec2 _movementDirection;
    float _movementAngle = 0;
    bool _isMovementActive = false;
    bool _isSpecialLogicActive = false;
    // Game clock time of the last try at a wave, also of one that was refused.
    float _lastSpecialLogicTime = 0;
    float _specialLogicCooldown = 10;
    // Quarters of health already answered. It only rises during a fight, so healing and losing the
    // same quarter again gives no new burst.
    int32_t _healthThresholdsTriggered = 0;
    // True while a burst runs.
    bool _isSpecialSkillActive = false;
    engine::Ref<engine::Animator> _animator;
    // Shared by waves and bursts, so one cancel ends both.
    engine::Fresh<engine::CancelSource> _cancellationTokenSource;
};

}  // namespace cb
