// The Battlecruiser's skill: a barrage of homing missiles, one every 0.08 s, at enemies in range,
// fanning out alternately to both sides before they home in; then its cooldown from the barrage's
// end. Rarities add ignite chances, more missiles, an explosion around every hit and damage along
// each missile's path.
#pragma once
#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class BaseEnemyController;

class BattlecruiserMissileSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultCooldown = 10;
    static constexpr int kDefaultMissiles = 9;
    // In percent of the plain hit, so 400 means four times that hit per missile.
    static constexpr float kDefaultCoefficient = 400;
    static constexpr float kDefaultIgniteSeconds = 5;
    static constexpr float kDefaultExplosionRadius = 1.5f;
    static constexpr float kMissileDelay = 0.08f;
    static constexpr float kLaunchAngleMin = 25;
    static constexpr float kLaunchAngleMax = 45;
    static constexpr float kLaunchDuration = 0.12f;
    static constexpr float kHomingStrength = 8;
    static constexpr float kPathDamageInterval = 0.1f;
    static constexpr int kIgniteChancePercent = 20;

    // Snapshot made when the barrage begins and copied into the missiles' hit handlers, so a
    // change of attack or rarity midway does not alter missiles still to come. The damage fields
    // are final amounts; damage already contains damageCoefficient and must not be multiplied by
    // it again.
    struct AttackParams {
        int missileCount = 0;
        float damage = 0;
        float missileDelay = kMissileDelay;
        float igniteDuration = 0;
        bool hasAoE = false;
        float aoeDamage = 0;
        float aoeRadius = 0;
        bool hasPathDamage = false;
        float pathDamage = 0;
        float knockbackForce = 0;
        float damageCoefficient = 0;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::BattlecruiserMissile; }
    // True from OnExecute until the last launch, or until cleanup cuts the barrage short.
    bool IsExecuting() const override { return _isExecutingAttack; }
    // Replaces the base's version so that the reported cooldown is the same one OnCanExecute
    // enforces, default included.
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetCooldown(context); }

    static float GetCooldown(MinionSkillContext* context);
    // Depends on the context alone and changes no skill state.
    static AttackParams CalculateAttackParams(MinionSkillContext* context);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    static engine::Routine ExecuteAttackCoroutine(BaseMinionController& host,
                                                  std::shared_ptr<BattlecruiserMissileSkill> self,
                                                  std::shared_ptr<MinionSkillContext> context,
                                                  engine::Ref<engine::Node> initialTarget,
                                                  AttackParams params);
    void FireMissile(MinionSkillContext* context, engine::Node* target, const AttackParams& params,
                     int index);
    void OnMissileHit(MinionSkillContext* context, BaseEnemyController* enemy, engine::Vec2 at,
                      const AttackParams& params);
    static void ApplyIgniteDebuff(BaseEnemyController* enemy, float duration);
    // Hides the base's method of the same name, whose arguments come in a different order; this
    // one also rolls for ignite.
    void ApplyAreaDamage(MinionSkillContext* context, engine::Vec2 center, float radius, float damage,
                         float igniteDuration);
    void EndBarrage();

    // When the last barrage ended, as opposed to the context's LastAttackTime, which Execute
    // stamps at the start.
    float _lastAttackTime = 0;
    bool _isExecutingAttack = false;
    engine::Routine _attackCoroutine;
    // Taken at initialization and dropped at cleanup; it may turn null in between, so it is tested
    // before a barrage.
    engine::Ref<BaseMinionController> _cachedHostComponent;
};

}  // namespace cb
