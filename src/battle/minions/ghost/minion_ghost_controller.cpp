/*
 * Sets up a minion whose targets are chosen around the bunker and whose own attack, made without a
 * projectile, hits the target at once; its animator goes to the skill through the context.
 */
#include "battle/minions/ghost/minion_ghost_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_skill_context.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Ghost_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS);

void Minion_Ghost_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    CurrentBunker();
}

// The row decides the skill; without a row, or with None in it, the sniping skill is used.
EMinionSkillType Minion_Ghost_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::GhostSniper;
}

void Minion_Ghost_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreAnimator(context, true);
}

engine::Node* Minion_Ghost_Controller::FindTarget() {
    // Measured from the bunker, so the minion's own place does not affect whom it finds.
    return NearestEnemyFrom(GetBunkerPosition(), _data ? _data->range : DEFAULT_RANGE);
}

void Minion_Ghost_Controller::PerformAttack(engine::Node* target) {
    auto* enemy = target ? target->GetComponent<BaseEnemyController>() : nullptr;
    // A target node may lack an enemy component, or its enemy may have died or gone into stealth
    // since it was chosen.
    if (!enemy || !enemy->IsAlive() || enemy->IsStealthed()) return;
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::Human;
    enemy->TakeMinionDamage(CalculateDamage(), race, MinionId(), GetNode()->Position());
}

}  // namespace cb
