// The Turtle's skill. Its normal attack is a volley of shells at the target; its special, on a
// cooldown of its own, is a barrage of strong shells fired one after another with a pause between
// them, re-aiming when the target dies, splashing and critting at higher rarities. The minion
// stands still through the barrage and rests for the normal cooldown after it.
#pragma once
#include <cstdint>

#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class TurtleProjectileSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultSkillCooldown = 10;
    static constexpr float kDefaultShells = 3;
    static constexpr float kDefaultShellPercent = 380;
    static constexpr float kDefaultShellDelay = 5;
    static constexpr float kDefaultSplashRadius = 1.5f;
    static constexpr float kDefaultBasicCooldown = 2;
    static constexpr float kDefaultBasicShare = 0.7f;
    static constexpr float kCriticalMultiplier = 1.5f;

    struct SkillParams {
        int32_t attackCount = 0;
        float damage = 0;
        float attackDelay = 0;
        bool hasAoE = false;
        float aoeDamage = 0;
        float aoeRadius = 0;
        float critChance = 0;  // percent
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::TurtleProjectile; }
    bool IsExecuting() const override { return _isExecutingSkill; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetSkillCooldown(context); }

    static float GetSkillCooldown(MinionSkillContext* context);
    static SkillParams CalculateSkillParams(MinionSkillContext* context);
    static float GetBasicAttackCooldown(MinionSkillContext* context);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext*) override { return !_isExecutingSkill; }
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    static bool HasSkillData(MinionSkillContext* context);
    void ExecuteSkill(MinionSkillContext* context, engine::Node* target);
    void ExecuteBasicAttack(MinionSkillContext* context, engine::Node* target);
    void FireProjectile(MinionSkillContext* context, engine::Node* target, float damage, bool isSkill,
                        bool hasAoE, float aoeDamage, float aoeRadius);
    static void PlayAnimation(MinionSkillContext* context, bool isSkill);
    static engine::Node* GetValidTarget(MinionSkillContext* context, engine::Node* current);
    static engine::Vec2 GetFirePoint(MinionSkillContext* context, bool isSkill);
    static engine::Routine ExecuteSkillCoroutine(BaseMinionController& host,
                                                 std::shared_ptr<TurtleProjectileSkill> self,
                                                 std::shared_ptr<MinionSkillContext> context,
                                                 engine::Ref<engine::Node> initialTarget, SkillParams params);
    void FinishBarrage();

    float _lastSkillTime = 0;
    bool _isExecutingSkill = false;
    engine::Routine _skillCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
};

}  // namespace cb
