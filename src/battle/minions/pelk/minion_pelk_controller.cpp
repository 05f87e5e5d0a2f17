/*
 * Controls a Pelk on the battlefield: it stands at a fixed height, picks targets around the bunker
 * and hands its spear template and two points to its skill. Clip events travel from the animator
 * through PelkAnimEventForwarder to OnSpearFire or OnShield, and from there by name to the skill.
 * PerformAttack is a separate single attack that does not go through the skill.
 */
#include "battle/minions/pelk/minion_pelk_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Pelk_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint",
                   "_shieldAttackPoint");
REGISTER_COMPONENT(PelkAnimEventForwarder);

void Minion_Pelk_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    CurrentBunker();
    GetNode()->SetPosition({GetNode()->Position().x, FLOOR_Y});
}

EMinionSkillType Minion_Pelk_Controller::GetSkillType() const {
    // The row's own type wins; without a row, or with None in it, the Pelk still gets its spear
    // skill.
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::PelkSpear;
}

void Minion_Pelk_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StorePoint(context, minion_keys::ShieldAttackPoint, _shieldAttackPoint);
}

engine::Node* Minion_Pelk_Controller::FindTarget() {
    // Range is measured from the bunker and not from the Pelk, so where it stands does not change
    // whom it can choose.
    return NearestEnemyFrom(GetBunkerPosition(), _data ? _data->range : DEFAULT_RANGE);
}

void Minion_Pelk_Controller::PerformAttack(engine::Node* target) {
    if (!target) return;
    const float damage = CalculateDamage();
    const engine::Vec2 start = _firePoint ? _firePoint->Position() : GetNode()->Position();
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::None;
    if (MinionProjectile* spear =
            MinionProjectile::Spawn(TemplateAt<MinionProjectile>(_projectilePrefab).Get(), start)) {
        spear->Initialize(target->Position() - start, damage, race, MinionId());
        spear->SetPierce(-1);
        return;
    }
    // Reached when no spear was spawned: the damage lands at once, and an enemy that is dead or
    // stealthed is spared.
    auto* enemy = target->GetComponent<BaseEnemyController>();
    if (enemy && enemy->IsAlive() && !enemy->IsStealthed())
        enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
}

void Minion_Pelk_Controller::ForwardAnimationEvent(const std::string& name) {
    // The name goes on unchanged and must match the literals PelkSpearSkill compares with, or its
    // wait runs into the timeout.
    if (IMinionSkill* skill = Skill(); skill && skill->UseAnimationEvent()) skill->OnAnimationEvent(name);
}

void Minion_Pelk_Controller::OnReturnToPool() { BaseMinionController::OnReturnToPool(); }

// The clip calls by event name: the forwarder listens to the animator on its own node.
void PelkAnimEventForwarder::Awake() {
    // The controller is looked up once here; an event that finds the reference empty does nothing.
    _controller =
        engine::Ref<Minion_Pelk_Controller>(GetNode()->GetComponentInParent<Minion_Pelk_Controller>(true));
    if (auto* animator = GetNode()->GetComponent<engine::Animator>())
        animator->onEvent.Connect(this, [this](const engine::AnimationEvent& event) {
            if (event.name == Minion_Pelk_Controller::kSpearFireEvent)
                OnSpearFire();
            else if (event.name == Minion_Pelk_Controller::kShieldEvent)
                OnShield();
        });
}

void PelkAnimEventForwarder::OnSpearFire() {
    if (Minion_Pelk_Controller* controller = _controller.Get()) controller->OnSpearFire();
}

void PelkAnimEventForwarder::OnShield() {
    if (Minion_Pelk_Controller* controller = _controller.Get()) controller->OnShield();
}

}  // namespace cb
