/*
 * Supplies the Zealot's skill with its blades, fire points and animator, and carries a simple
 * attack beside it. The context receives separate normal and flurry entries, so the skill can tell
 * the two apart. PerformAttack throws one homing blade, or deals the same damage directly when
 * none can be spawned.
 */
#include "battle/minions/zealot/minion_zealot_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Zealot_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint",
                   "_skillFirePoint");

// Without a row, or with None in it, the skill type is the blade flurry.
EMinionSkillType Minion_Zealot_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::ZealotProjectile;
}

void Minion_Zealot_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StoreShotTemplate(context, minion_keys::SkillProjectilePrefab, _skillProjectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StorePoint(context, minion_keys::SkillFirePoint, _skillFirePoint);
    StoreAnimator(context, false);
}

void Minion_Zealot_Controller::PerformAttack(engine::Node* target) {
    if (!target) return;
    const float damage = CalculateDamage();
    // With no fire point the blade starts at the minion itself.
    const engine::Vec2 start = _firePoint ? _firePoint->Position() : GetNode()->Position();
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::None;
    if (MinionProjectile* blade =
            MinionProjectile::Spawn(TemplateAt<MinionProjectile>(_projectilePrefab).Get(), start)) {
        blade->Initialize(target, damage, race, MinionId());
    } else if (auto* enemy = target->GetComponent<BaseEnemyController>(); enemy && enemy->IsAlive()) {
        // Uses the damage and race worked out above, so an enemy takes the same hit with or
        // without a blade.
        enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
    }
    // Played on both paths, after the hit or the throw.
    PlayAttackAnimation();
}

}  // namespace cb
