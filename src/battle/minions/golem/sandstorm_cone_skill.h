// The Golem's skill. The basic action is one cone blow on its cooldown; the special, on a longer
// cooldown and at every rarity, is a sandstorm: cone after cone at a fixed interval for several
// seconds, each igniting what it hits, then follow-up cones at higher rarities. The storm takes
// precedence whenever both are ready, and no basic cone falls while it blows.
#pragma once
#include <cstdint>

#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace engine {
class Animator;
}

namespace cb {

class SandstormConeSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultBasicCooldown = 5;
    static constexpr float kDefaultConePercent = 128;
    static constexpr float kDefaultConeAngle = 40;
    static constexpr float kDefaultConeRadius = 2.5f;
    static constexpr float kDefaultStormCooldown = 18;
    static constexpr float kDefaultStormInterval = 1.5f;
    static constexpr float kDefaultStormPercent = 7;
    static constexpr float kDefaultStormAngle = 40;
    static constexpr float kDefaultStormRadius = 4.5f;
    static constexpr float kDefaultStormDuration = 5;
    static constexpr float kMinInterval = 0.1f;
    static constexpr float kIgniteSeconds = 5;
    static constexpr float kLastingIgniteSeconds = 9999;

    struct SkillParams {
        float interval = kDefaultStormInterval;
        float damageCoef = kDefaultStormPercent;
        float coneAngle = kDefaultStormAngle;
        float radius = kDefaultStormRadius;
        float duration = kDefaultStormDuration;
        int32_t extraAttacks = 0;
        float igniteDuration = kIgniteSeconds;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::SandstormCone; }
    bool IsExecuting() const override { return _isExecutingSkill; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetSkillCooldown(context); }
    bool CanExecute(MinionSkillContext* context) override;
    void OnAnimationEvent(const std::string& eventName) override;

    static float GetSkillCooldown(MinionSkillContext* context);
    static float GetBasicCooldown(MinionSkillContext* context);
    static SkillParams CalculateSkillParams(MinionSkillContext* context);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    bool CanExecuteSkill(MinionSkillContext* context) const;
    void ExecuteBasicAttackInternal(MinionSkillContext* context, engine::Node* target);
    void ExecuteSkillInternal(MinionSkillContext* context, engine::Node* target);
    static engine::Routine ExecuteSkillCoroutine(BaseMinionController& host,
                                                 std::shared_ptr<SandstormConeSkill> self,
                                                 std::shared_ptr<MinionSkillContext> context,
                                                 engine::Ref<engine::Node> initialTarget, SkillParams params);
    void StormCone(MinionSkillContext* context, engine::Node* target, const SkillParams& params,
                   float damage);
    void EndStorm();
    void SetUsingSkill(bool on);
    void ClearPendingAttack();

    float _lastBasicAttackTime = -kDefaultBasicCooldown;
    float _lastSkillTime = -kDefaultStormCooldown;
    bool _isExecutingSkill = false;
    engine::Routine _skillCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
    engine::Ref<engine::Animator> _cachedAnimator;
    bool _hasIsUsingSkillParam = false;
    engine::Ref<engine::Node> _cachedAttackPoint;
    // An attack waiting for a hit event; this skill never arms one.
    bool _hasPendingAttack = false;
    bool _pendingIsSkill = false;
    std::weak_ptr<MinionSkillContext> _pendingContext;
    engine::Ref<engine::Node> _pendingTarget;
};

}  // namespace cb
