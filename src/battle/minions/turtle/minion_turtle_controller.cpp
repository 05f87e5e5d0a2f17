/*
 * Connects the Turtle to its barrage skill and offers a plain attack of its own. Setup stores both
 * shell templates, the fire point and the animator in the skill context. PerformAttack goes
 * through FireProjectile, which spawns a homing shell or, failing that, hurts the target directly.
 */
#include "battle/minions/turtle/minion_turtle_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Turtle_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint");

// The row's skill type wins; without a row, or with None in it, the Turtle gets its barrage.
EMinionSkillType Minion_Turtle_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::TurtleProjectile;
}

void Minion_Turtle_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StoreShotTemplate(context, minion_keys::SkillProjectilePrefab, _skillProjectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StoreAnimator(context, true);
}

void Minion_Turtle_Controller::PerformAttack(engine::Node* target) {
    if (!target) return;
    FireProjectile(target, CalculateDamage(), false);
    PlayAttackAnimation();
}

void Minion_Turtle_Controller::FireProjectile(engine::Node* target, float damage, bool isSkill) {
    // A skill shot with no shell of its own borrows the normal one.
    const std::string& path =
        isSkill && !_skillProjectilePrefab.empty() ? _skillProjectilePrefab : _projectilePrefab;
    // Shells leave from the minion's own position when no fire point is set.
    const engine::Vec2 start = _firePoint ? _firePoint->Position() : GetNode()->Position();
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::None;
    if (MinionProjectile* shot = MinionProjectile::Spawn(TemplateAt<MinionProjectile>(path).Get(), start)) {
        shot->Initialize(target, damage, race, MinionId());
        return;
    }
    auto* enemy = target->GetComponent<BaseEnemyController>();
    // Stands in for a shell that could not be spawned: the hit is immediate and skips enemies
    // already dead.
    if (enemy && enemy->IsAlive()) enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
}

}  // namespace cb
