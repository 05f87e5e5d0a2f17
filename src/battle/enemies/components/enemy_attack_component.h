// Damages the bunker, the walkers' only target: decides when its enemy touches the bunker's attack
// zone, times the attacks, plays the animation and runs the routine that the row's attack type
// names: melee, projectile, suicide blast, double hit, a laser whose damage grows, or the punch
// king's counted heavy punch.
#pragma once
#include <string>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/i_enemy_component.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace cb {

class EnemyAttackComponent : public engine::Component, public EnemyComponentFlags {
    // What the enemy's step reads of its attack every frame (the walker's movement asks whether it
    // is in range) comes right after the flags, inside the part's lines that the walk over the
    // update hooks fetches ahead.
    engine::Ref<BaseEnemyController> _enemyController;
    EnemyRow _enemyData;
    bool _isInAttackRange = false;
    bool _isAttacking = false;
    float _lastAttackTime = 0;

public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr const char* ATTACK1_TRIGGER = "Attack1";
    static constexpr const char* ATTACK2_TRIGGER = "Attack2";
    static constexpr const char* ATTACK3_TRIGGER = "Attack3";
    static constexpr const char* IDLE_TRIGGER = "Idle";
    static constexpr const char* SLOW_IDLE_TRIGGER = "SlowIdle";
    static constexpr const char* SKILL_ATTACK_TRIGGER = "SkillAttack";
    static constexpr float BASE_X_RADIUS = 3.28f;
    static constexpr float BASE_Y_RADIUS = 0.97f;
    static constexpr float kReachPerRange = 1.2f;
    static constexpr int kAttackResetMs = 200;
    static constexpr int kDoubleHitGapMs = 100;
    static constexpr float kLaserRayLength = 100;
    static constexpr float kLaserOriginDrop = 0.44f;
    static constexpr const char* kPunchSound = "PunchKingPunch";

    // Authored in the enemy's template (each optional).
    engine::Ref<engine::Node> _projectileTemplate;
    engine::Ref<engine::Node> _projectileSpawnPoint;
    engine::Ref<engine::Animator> _animator;
    float _attackAnimationDelay = 0;
    std::string _attackSoundName;
    FIELDS(_projectileTemplate, _projectileSpawnPoint, _animator, _attackAnimationDelay, _attackSoundName)

    // Raised with the "Attack" trigger whenever it is set.
    engine::Signal<int> OnAttackAnimationTriggered;

    engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) override;
    void UpdateComponent() override;
    void Cleanup() override;

    bool IsInAttackRange() const { return _isInAttackRange; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsLaserActive() const { return _isLaserActive; }
    float TimeToNextAttack() const;
    float EffectiveAttackRange() const;
    // The bunker's attack zone: an ellipse stretched upwards by the enemy's reach.
    static bool IsInBunkerZone(engine::Vec2 enemy, engine::Vec2 bunker, float range);
    // Bunker crack placement for a hit coming from `from`: position and rotation in degrees.
    static void CrackPlacement(engine::Vec2 from, engine::Vec2 bunker, float rotationShare,
                               engine::Vec2& position, float& degrees);

private:
    void PerformAttack();
    engine::Task<> DelayedAttackAsync(uint32_t spawnVersion);
    engine::Task<> ResetAttackingAsync(uint32_t spawnVersion);
    void ExecuteAttack();
    void ExecuteSkillAttack();
    void DeathTransformBlast();
    void ReturnToIdle();
    float Damage() const;
    bool CanStrike(uint32_t spawnVersion) const;
    void HitBunker(float damage, bool frostHook, bool crack);
    void MeleeHit();
    engine::Task<> DoubleHitAsync(uint32_t spawnVersion);
    void FireProjectile();
    void CountedPunch();
    void SuicideExplosionEffect();
    void PlayCrack();
    void StartLaser();
    engine::Task<> LaserLoopAsync(engine::CancelToken token);
    void StopLaser();
    engine::Task<> ShowBeamAsync();
    void HideBeam();
    void SetTrigger(const char* name);

    bool _isLaserActive = false;
    float _laserStartTime = 0;
    engine::Fresh<engine::CancelSource> _laserCancellationTokenSource;
    BattleLinks::KeptEffect _laserEffectInstance;
    int _beamShows = 0;  // a beam placed after it was hidden again goes at once
    int _punchKingAttackCounter = 0;
};

}  // namespace cb
