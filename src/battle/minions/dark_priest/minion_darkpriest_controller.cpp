/*
 * Picks the DarkPriest's skill type and, when the skill is configured, loads the trap settings and
 * hands them to DarkPriestTrapSkill together with the skill context.
 */
#include "battle/minions/dark_priest/minion_darkpriest_controller.h"

#include "battle/minions/dark_priest/dark_priest_trap_skill.h"
#include "battle/minions/dark_priest/minion_dark_config_so.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_DarkPriest_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS);

// The data row's type wins; a missing row or None falls back to the trap skill.
EMinionSkillType Minion_DarkPriest_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::DarkPriestTrap;
}

void Minion_DarkPriest_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    if (_darkConfig.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    // Without a manager or a loaded config, nothing is set.
    if (auto config = resources ? resources->LoadResource<MinionDarkConfigSO>(_darkConfig) : nullptr)
        DarkPriestTrapSkill::SetDarkConfig(context, config);
}

}  // namespace cb
