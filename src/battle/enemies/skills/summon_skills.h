// Skills that add, remove or replace enemies: a summoner that teleports sideways, an absorber that
// swallows a normal enemy below it once, a death that spawns replacements (carried out by the enemy
// registry), and a first death that returns the enemy in a transformed, suicidal form.
#pragma once
#include "battle/enemies/skills/base_enemy_skill.h"

namespace cb {

class SummonMinionsSkill : public BaseEnemySkill {
public:
    static constexpr int32_t kMinionIds[] = {14001, 14002, 14003, 14004};
    static constexpr float kHalfWidth = 2.27f;
    static constexpr float kTeleportStopSeconds = 0.8f;
    static constexpr int kTeleportStepMs = 300;
    static constexpr const char* kSummonEffect = "VFX_Protoss_Elite_Spawn";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    static engine::Task<> SummonAsync(std::shared_ptr<SummonMinionsSkill> skill);
    static engine::Task<> TeleportAsync(std::shared_ptr<SummonMinionsSkill> skill);

private:
    float _summonCooldown = 0;
    float _moveCooldown = 0;
    bool _initialized = false;
};

class EnemyAbsorptionSkill : public BaseEnemySkill {
public:
    static constexpr float kTrySeconds = 10;
    static constexpr float kMaxAngleDegrees = 45;
    static constexpr const char* kBiteEffect = "VFX_Ice_Common5_Bite";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    BaseEnemyController* FindTarget() const;

private:
    void Absorb(BaseEnemyController* target);
    float _timer = 0;
    bool _triggered = false;
};

// Its meaning lies with the enemy registry, which reads the row when the owner dies.
class DeathSpawnSkill : public BaseEnemySkill {
public:
    void UpdateSkill() override {}
    void Reset() override {}
};

class DeathTransformSkill : public BaseEnemySkill {
public:
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override {}
    void Reset() override;
    bool OnDeath() override;
    float GetMoveSpeedMultiplier() override;
    bool HasTransformed() const { return _hasTransformed; }
    bool IsTransformed() const { return _hasTransformed; }
    float SuicideDamageMultiplier() const { return Arg3(); }
    float TransformedAttackRange() const { return Arg5(); }
    static engine::Task<> TransformAsync(std::shared_ptr<DeathTransformSkill> skill);

private:
    bool _hasTransformed = false;
    bool _isTransforming = false;
};

}  // namespace cb
