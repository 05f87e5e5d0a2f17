// The SCV's skill. Its normal attack is a homing bolt at the target; its special, on a cooldown of
// its own and without any target, fires up the fire-type units (Turret and Marauder): for a number
// of seconds their cooldowns run faster and, from Mythic, they deal more damage. The minion stands
// still while the flame burns.
#pragma once
#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace engine {
class Animator;
}

namespace cb {

class SCVRepairSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultSkillCooldown = 30;
    static constexpr float kDefaultDuration = 10;
    static constexpr float kDefaultAccelPercent = 20;
    static constexpr float kDefaultShotPercent = 137.5f;

    struct FlameAccelParams {
        float duration = 0;
        float accelPercent = 0;
        bool hasDamageBuff = false;
        float damageBuffPercent = 0;
        float damageBuffDuration = 0;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::SCVRepair; }
    bool IsExecuting() const override { return _isExecutingSkill; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetSkillCooldown(context); }

    static float GetSkillCooldown(MinionSkillContext* context);
    static FlameAccelParams CalculateFlameParams(MinionSkillContext* context);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    void EnsureCacheInitialized();
    static bool HasSkillData(MinionSkillContext* context);
    void ExecuteFlameAccelerationSkill(MinionSkillContext* context);
    static void ApplyFlameBuff(const FlameAccelParams& params);
    static engine::Routine ExecuteFlameCoroutine(BaseMinionController& host,
                                                 std::shared_ptr<SCVRepairSkill> self,
                                                 FlameAccelParams params);
    void EndFlame();
    void SetSkillAnimation(bool active);
    void ExecuteBasicAttack(MinionSkillContext* context, engine::Node* target);
    void FireProjectile(MinionSkillContext* context, engine::Node* target, float damage);

    float _lastSkillTime = 0;
    bool _isExecutingSkill = false;
    engine::Routine _skillCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
    std::weak_ptr<MinionSkillContext> _cachedContext;
    engine::Ref<engine::Animator> _cachedAnimator;
    bool _hasIsUsingSkillParam = false;
    bool _isCacheInitialized = false;
};

}  // namespace cb
