// The Zealot's skill. A normal attack is armed when it is due and released by the attack clip's
// hit event ("OnAttackHit"); an armed attack whose event never comes is dropped after a limit, so
// one missed event cannot stop the minion for the battle. The special, on a cooldown of its own, is
// a flurry: a blade at a short fixed interval at the target while it stays in range, stronger,
// faster and longer at higher rarities and splashing at Mythic.
#pragma once
#include <vector>

#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class ZealotProjectileSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultSkillCooldown = 15;
    static constexpr float kDefaultInterval = 0.2f;
    static constexpr float kDefaultBladePercent = 67.5f;
    static constexpr float kDefaultDuration = 5;
    static constexpr float kMinInterval = 0.05f;
    static constexpr float kDefaultSplashRadius = 1;
    static constexpr float kDefaultBasicShare = 1.22f;
    // How long an armed attack waits for its hit event before it is dropped.
    static constexpr float kPendingAttackTimeout = 3;

    struct SkillParams {
        float duration = 0;
        float attackInterval = 0;
        float damage = 0;
        bool hasAoE = false;
        float aoeDamage = 0;
        float aoeRadius = 0;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::ZealotProjectile; }
    bool IsExecuting() const override { return _isExecutingSkill; }
    bool UseAnimationEvent() const override { return true; }
    float GetSpecialSkillCooldown(MinionSkillContext*) override { return _cachedSkillCooldown; }
    void OnAnimationEvent(const std::string& eventName) override;

    bool HasSkillData() const { return _hasSkillData; }
    float GetSkillCooldown() const { return _cachedSkillCooldown; }
    bool HasPendingAttack() const { return _hasPendingAttack; }
    SkillParams CalculateSkillParams(MinionSkillContext* context) const;

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnSkillUpdate(MinionSkillContext* context) override;
    void OnCleanup() override;

private:
    void ReleasePendingAttack();
    void CacheSkillData(MinionSkillContext* context);
    void ClearPendingAttack();
    void ExecuteSkill(MinionSkillContext* context, engine::Node* target);
    void ExecuteBasicAttackInternal(MinionSkillContext* context, engine::Node* target);
    void FireProjectile(MinionSkillContext* context, engine::Node* target, float damage, bool isSkill);
    void FireProjectileWithAoE(MinionSkillContext* context, engine::Node* target, float damage,
                               float aoeDamage, float aoeRadius);
    static engine::Vec2 GetFirePoint(MinionSkillContext* context, bool isSkill);
    static engine::Routine ExecuteSkillCoroutine(BaseMinionController& host,
                                                 std::shared_ptr<ZealotProjectileSkill> self,
                                                 std::shared_ptr<MinionSkillContext> context,
                                                 engine::Ref<engine::Node> initialTarget, SkillParams params);
    void FinishFlurry();

    float _lastSkillTime = 0;
    bool _isExecutingSkill = false;
    engine::Routine _skillCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
    std::vector<const MinionSkillDataSO*> _cachedSkillDataList;
    float _cachedSkillCooldown = kDefaultSkillCooldown;
    bool _hasSkillData = false;
    bool _hasPendingAttack = false;
    float _pendingSince = 0;
    std::weak_ptr<MinionSkillContext> _pendingContext;
    engine::Ref<engine::Node> _pendingTarget;
};

}  // namespace cb
