/*
 * Sets up a flying minion and supplies its skill with the projectile template, fire point and
 * animator under the keys the skill reads. It also has a plain attack of its own that sends a
 * single projectile with the controller's damage, apart from the skill's barrage.
 */
#include "battle/minions/battlecruiser/minion_battlecruiser_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Battlecruiser_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint");

// It flies: lifted now and following half a unit higher than its given place.
void Minion_Battlecruiser_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    // Both changes are needed: the position lifts the minion at once, while the offset keeps it
    // from sinking back to its given place as it follows.
    GetNode()->SetPosition(GetNode()->Position() + engine::Vec2{0, EXTRA_Y_OFFSET});
    SetTargetOffset(TargetOffset() + engine::Vec2{0, EXTRA_Y_OFFSET});
}

EMinionSkillType Minion_Battlecruiser_Controller::GetSkillType() const {
    // A data row that names a skill wins; a missing row or None selects the missile barrage.
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::BattlecruiserMissile;
}

void Minion_Battlecruiser_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StoreAnimator(context, false);
}

void Minion_Battlecruiser_Controller::PerformAttack(engine::Node* target) {
    FireProjectile(target, CalculateDamage());
    PlayAttackAnimation();
}

void Minion_Battlecruiser_Controller::FireProjectile(engine::Node* target, float damage) {
    if (!target) return;
    const engine::Vec2 origin = _firePoint ? _firePoint->Position() : GetNode()->Position();
    // Machine stands in when there is no data row.
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::Machine;
    if (MinionProjectile* missile =
            MinionProjectile::Spawn(TemplateAt<MinionProjectile>(_projectilePrefab).Get(), origin)) {
        missile->Initialize(target, damage, race, MinionId());
        return;
    }
    // Reached when no missile could be spawned: the damage is dealt directly, so the attack is not
    // lost.
    auto* enemy = target->GetComponent<BaseEnemyController>();
    if (enemy && enemy->IsAlive()) enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
}

}  // namespace cb
