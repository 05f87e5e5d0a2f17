// A stationary caster just above the bunker: after its start animation it strikes the bunker every
// attack delay with two direct hits, one second after the attack begins.
#pragma once
#include "battle/enemies/boss/base_boss_controller.h"

namespace engine {
class Animator;
}

namespace cb {

class ThirdBoss : public BaseBossController {
public:
    static constexpr engine::Vec2 kStation{0, 0.53f};
    static constexpr const char* ANIM_START = "Protoss_Boss_Start";
    static constexpr const char* ANIM_ATTACK = "Protoss_Boss_Attack";
    static constexpr float ATTACK_DELAY_BEFORE_DAMAGE = 1.0f;
    static constexpr int kStartAnimationMs = 2500;
    static constexpr const char* kSpawnSound = "FourthBossSpawn";
    static constexpr const char* kAttackSound = "FourthBossAttack";
    static constexpr const char* kDieEffect = "VFX_Protoss_Boss_Die";

    engine::Ref<engine::Node> _bossBody;
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enterAnimationDuration, _phaseChangeHealthThreshold, _hasMultiplePhases, _bossBody)

    engine::Task<> InitializeBossAsync() override;
    engine::Vec2 GetDesiredSpawnPosition() override { return kStation; }
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> StartBossLogicAsync() override;
    engine::Task<> OnBossDefeatedAsync() override;
    void ForceBossStop() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<> PerformAttackAsync();
    bool CanStrike() const;
    void DealDamageToBunker();
    void PlayState(const char* state);

    bool _isAttackActive = false;
    float _lastAttackTime = 0;
    engine::Ref<engine::Animator> _animator;
};

// Switches off a boss's walking and standard attack: bosses with steps of their own stand and
// fight by themselves.
void DisableDefaultMovementAndAttack(BaseEnemyController& boss);

}  // namespace cb
