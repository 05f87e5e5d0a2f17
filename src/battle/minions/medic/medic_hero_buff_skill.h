// The Medic's skill, two actions in one. The basic action lays a damaging area on the target that
// ticks for a few seconds where it was laid. The special, on its own cooldown and with or without a
// target, hands the damage service a timed buff: damage and cooldown acceleration for the
// energy-type units and critical chance for them and the hero. Both may come in one frame.
#pragma once
#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class MedicHeroBuffSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultBuffCooldown = 15;
    static constexpr float kDefaultTickInterval = 0.5f;
    static constexpr float kDefaultTickPercent = 39;
    static constexpr float kDefaultAreaDuration = 2;
    static constexpr float kDefaultRadius = 1.5f;
    static constexpr float kDefaultBuffDamage = 20;
    static constexpr float kDefaultBuffAccel = 20;
    static constexpr float kDefaultBuffDuration = 4;
    static constexpr float kAreaEffectScale = 1.5f;

    struct AreaParams {
        float radius = 0;
        float tickDamage = 0;
        float tickInterval = 0;
        float duration = 0;
    };
    struct BuffParams {
        float damagePercent = 0;
        float cooldownAccelPercent = 0;
        float critChanceBonus = 0;
        float duration = 0;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::MedicHeroBuff; }
    bool RequiresEnemyForSpecialSkill() const override { return false; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetSkillCooldown(context); }
    bool CanExecute(MinionSkillContext* context) override;
    void Execute(MinionSkillContext* context, engine::Node* target) override;

    static float GetSkillCooldown(MinionSkillContext* context);
    static AreaParams CalculateAreaParams(MinionSkillContext* context);
    static BuffParams CalculateBuffParams(MinionSkillContext* context);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    static bool HasSkillData(MinionSkillContext* context);
    bool CanUseHeroBuffSkill(MinionSkillContext* context) const;
    void ExecuteHeroBuffSkill(MinionSkillContext* context);
    void ExecuteAreaAttack(MinionSkillContext* context, engine::Vec2 position);
    static engine::Routine BuffTimer(BaseMinionController& host, std::shared_ptr<MedicHeroBuffSkill> self,
                                     float duration);
    static engine::Routine ExecuteAreaDamageCoroutine(BaseMinionController& host,
                                                      std::shared_ptr<MedicHeroBuffSkill> self,
                                                      std::shared_ptr<MinionSkillContext> context,
                                                      engine::Vec2 position, AreaParams params);
    static void ApplyAreaDamageExcludingStealth(engine::Vec2 position, float radius, float damage,
                                                MinionSkillContext* context);

    float _lastSkillTime = 0;
    bool _isExecutingArea = false;
    engine::Routine _areaCoroutine;
    engine::Routine _buffCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
};

}  // namespace cb
