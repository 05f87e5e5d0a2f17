/*
 * Keeps a minion on the floor line at y = -6 and, in 360 mode, moves it to a fixed x and to just
 * below the hero's height. OnInitialized looks up the stage and minion managers, UpdateMovement
 * and Place360X read them on the way to a position, and OnReturnToPool drops them again. Targets
 * are searched around the bunker, while shots leave from the fire point. ConfigureSkill hands the
 * same fire point and both projectile templates to the skill through its context.
 */
#include "battle/minions/dazuvazi/minion_dazuvazi_controller.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_keys.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"

namespace cb {

REGISTER_COMPONENT(Minion_DazuVazi_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint");

namespace {

// Lands exactly on the goal instead of overshooting: with a step of 0.1, 1.0 towards 1.5 gives
// 1.1, and 1.45 gives 1.5.
float MoveTowards(float value, float goal, float step) {
    const float distance = goal - value;
    return std::abs(distance) <= step ? goal : value + std::copysign(step, distance);
}

}  // namespace

void Minion_DazuVazi_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    CurrentBunker();
    _cachedStageManagerPP = Managers::Find<StageManager>();
    _cachedMinionManagerPP = Managers::Find<MinionManager>();
    // Only y is set, so the minion starts on its line at the x where it was spawned.
    GetNode()->SetPosition({GetNode()->Position().x, FLOOR_Y});
}

EMinionSkillType Minion_DazuVazi_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::DazuVaziProjectile;
}

void Minion_DazuVazi_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StoreShotTemplate(context, minion_keys::ProjectilePrefab, _projectilePrefab);
    StoreShotTemplate(context, minion_keys::SplitProjectilePrefab, _splitProjectilePrefab);
    StorePoint(context, minion_keys::FirePoint, _firePoint);
}

// Alone, or without a manager to ask, the minion takes the left place; of two, slot 1 the right.
float Minion_DazuVazi_Controller::Place360X() const {
    MinionManager* minions = _cachedMinionManagerPP.Get();
    const size_t spawned = minions ? minions->GetSpawnedControllers().size() : 1;
    if (spawned < 2) return -SlotOffset360;
    // The result is an absolute x, to which the hero's x is not added: -1.5 for slot 0 or without
    // save data, 1.5 for any other slot.
    return _saveData && _saveData->equipSlot != 0 ? SlotOffset360 : -SlotOffset360;
}

void Minion_DazuVazi_Controller::UpdateMovement() {
    engine::Node* node = GetNode();
    const engine::Vec2 position = node->Position();
    StageManager* stage = _cachedStageManagerPP.Get();
    engine::Node* hero = HeroTransform();
    const bool in360 = stage && stage->Is360AttackModeEnabled;
    // At 5 units a second, a frame of 0.02 s allows a step of 0.1.
    const float step = RepositionSpeed * engine::Time::Delta();
    // A stationary minion never changes its x; in 360 mode it still follows the hero's height, and
    // otherwise it is left where it is.
    if (IsStationary()) {
        if (in360 && hero)
            node->SetPosition({position.x, MoveTowards(position.y, hero->Position().y - kHeroDropY, step)});
        return;
    }
    if (in360 && hero) {
        // Each axis gets the full step, so a diagonal move covers up to about 1.41 steps.
        node->SetPosition({MoveTowards(position.x, Place360X(), step),
                           MoveTowards(position.y, hero->Position().y - kHeroDropY, step)});
        return;
    }
    // Leaving 360 mode puts the minion back on the line in one frame, at the x it had reached.
    node->SetPosition({position.x, FLOOR_Y});
}

engine::Node* Minion_DazuVazi_Controller::FindTarget() {
    BaseController* bunker = CurrentBunker();
    // Without a bunker the range is measured from the minion itself.
    const engine::Vec2 from = bunker ? GetBunkerPosition() : GetNode()->Position();
    return NearestEnemyFrom(from, _data ? _data->range : DEFAULT_RANGE);
}

void Minion_DazuVazi_Controller::PerformAttack(engine::Node* target) {
    if (!target) return;
    const float damage = CalculateDamage();
    const engine::Vec2 start = _firePoint ? _firePoint->Position() : GetNode()->Position();
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::Alien;
    if (MinionProjectile* shot =
            MinionProjectile::Spawn(TemplateAt<MinionProjectile>(_projectilePrefab).Get(), start)) {
        // The direction is taken once, from the start point to where the target stands now.
        shot->Initialize(target->Position() - start, damage, race, MinionId());
        return;
    }
    // When no projectile could be spawned the damage is dealt at once, and the living and
    // unstealthed checks are made here.
    auto* enemy = target->GetComponent<BaseEnemyController>();
    if (enemy && enemy->IsAlive() && !enemy->IsStealthed())
        enemy->TakeMinionDamage(damage, race, MinionId(), GetNode()->Position());
}

void Minion_DazuVazi_Controller::OnReturnToPool() {
    BaseMinionController::OnReturnToPool();
    _cachedStageManagerPP = {};
    _cachedMinionManagerPP = {};
}

}  // namespace cb
