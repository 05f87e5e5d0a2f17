/*
 * Wires the SCV to its skill and gives it its own targeting. Setup hands the bolt template, fire
 * point and animator to the skill context; FindTarget picks an enemy and PerformAttack fires at
 * the one it is given. A shot is a projectile when one can be spawned and direct damage otherwise.
 */
#include "battle/minions/scv/minion_scv_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_SCV_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint");

void Minion_SCV_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    CurrentBunker();
}

// A missing row, or one whose type is None, still yields a concrete skill type.
EMinionSkillType Minion_SCV_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::SCVRepair;
}

void Minion_SCV_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StoreAnimator(context, false);
}

engine::Node* Minion_SCV_Controller::FindTarget() {
    // Distance counts from the bunker, so the minion's own place does not change which enemy is
    // picked.
    return NearestEnemyFrom(GetBunkerPosition(), _data ? _data->range : DefaultRange);
}

void Minion_SCV_Controller::PerformAttack(engine::Node* target) {
    auto* enemy = target ? target->GetComponent<BaseEnemyController>() : nullptr;
    // Stealth is checked before any damage is worked out, so a hidden enemy costs neither a bolt
    // nor an animation.
    if (!target || (enemy && enemy->IsStealthed())) return;
    FireProjectile(target, CalculateDamage());
    PlayAttackAnimation();
}

void Minion_SCV_Controller::FireProjectile(engine::Node* target, float damage) {
    const engine::Vec2 start = _firePoint ? _firePoint->Position() : GetNode()->Position();
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::None;
    if (MinionProjectile* bolt =
            MinionProjectile::Spawn(TemplateAt<MinionProjectile>(_projectilePrefab).Get(), start)) {
        bolt->Initialize(target, damage, race, MinionId());
        return;
    }
    auto* enemy = target->GetComponent<BaseEnemyController>();
    // No bolt could be spawned, so the damage lands at once, and only on an enemy that is still
    // alive.
    if (enemy && enemy->IsAlive()) enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
}

}  // namespace cb
