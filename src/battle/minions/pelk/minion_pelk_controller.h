// The Pelk: a spear thrower on the floor line that aims at the enemy nearest to the bunker and
// throws its spears in step with its clips (see PelkSpearSkill). Its clips raise "OnSpearFire" and
// "OnShield" on an animated child, which PelkAnimEventForwarder passes on.
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Pelk_Controller : public BaseMinionController {
public:
    static constexpr float FLOOR_Y = -5.24f;
    static constexpr float DEFAULT_RANGE = 5.0f;
    static constexpr const char* kSpearFireEvent = "OnSpearFire";
    static constexpr const char* kShieldEvent = "OnShield";

    std::string _projectilePrefab;  // one spear
    engine::Ref<engine::Node> _firePoint;
    engine::Ref<engine::Node> _shieldAttackPoint;
    MINION_CONTROLLER_FIELDS(_projectilePrefab, _firePoint, _shieldAttackPoint)

    void OnSpearFire() { ForwardAnimationEvent(kSpearFireEvent); }
    void OnShield() { ForwardAnimationEvent(kShieldEvent); }
    void ForwardAnimationEvent(const std::string& name);
    void OnReturnToPool() override;

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    engine::Node* FindTarget() override;
    void PerformAttack(engine::Node* target) override;
    void PlayAttackSound() override {}
    void PlaySkillSound() override {}
};

// On the animated child: hands the clip's spear and shield events to the controller above it.
class PelkAnimEventForwarder : public engine::Component {
public:
    void OnSpearFire();
    void OnShield();

private:
    void Awake() override;

    engine::Ref<Minion_Pelk_Controller> _controller;
};

}  // namespace cb
