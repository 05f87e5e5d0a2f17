// The DarkPriest: never strikes directly. Its skill lays dark traps about the field at a fixed
// period (see DarkPriestTrapSkill); it plays no attack or skill sounds.
#pragma once
#include <memory>
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class MinionDarkConfigSO;

class Minion_DarkPriest_Controller : public BaseMinionController {
public:
    std::string _darkConfig{"ScriptableObjects/Minions/MinionDarkConfig"};  // the trap settings
    MINION_CONTROLLER_FIELDS(_darkConfig)

protected:
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    void PerformAttack(engine::Node*) override {}
    void PlayAttackSound() override {}
    void PlaySkillSound() override {}
};

}  // namespace cb
