/*
 * Runs the Pelk's attack as a coroutine that plays clips and waits for their events.
 * CacheSkillParams turns the rarity rows into fields, OnExecute starts FireBurstAsync, and
 * OnAnimationEvent releases the wait that EventOrTimeout has armed. Each release lets the burst
 * make its cone sweep or throw a spear, whose hit handler leads on to the explosion and the cross
 * strike. The burst and wait flags are shared by the coroutine, the event callback and cleanup; a
 * burst flag left raised would block the next burst.
 */
#include "battle/minions/pelk/pelk_spear_skill.h"

#include <memory>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/cone_attack_helper.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void PelkSpearSkill::SetProjectilePrefab(MinionSkillContext* context, engine::Ref<MinionProjectile> spear) {
    if (context && spear) context->SetSkillData(minion_keys::ProjectilePrefab, spear);
}
void PelkSpearSkill::SetFirePoint(MinionSkillContext* context, engine::Ref<engine::Node> point) {
    if (context && point) context->SetSkillData(minion_keys::FirePoint, point);
}
void PelkSpearSkill::SetShieldAttackPoint(MinionSkillContext* context, engine::Ref<engine::Node> point) {
    if (context && point) context->SetSkillData(minion_keys::ShieldAttackPoint, point);
}

void PelkSpearSkill::OnInitialize(MinionSkillContext* context) { CacheSkillParams(context); }

void PelkSpearSkill::CacheSkillParams(MinionSkillContext* context) {
    const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr;
    _damageCoefficient = base ? base->arg2 : kDefaultSpearPercent;
    // Everything is cleared first, since a skill initialised again with fewer rows would otherwise
    // keep the bonuses of the earlier set.
    _hasUncommon = _hasRare = _hasEpic = _hasMythic = false;
    _coneDamageCoef = _coneAngle = _coneRadius = _widthBonus = 0;
    _epicChance = _epicDamageCoef = _epicRadius = _crossDamageCoef = 0;
    _extraSpearCount = 0;
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                _hasUncommon = true;
                _coneDamageCoef = row->arg2;
                _coneAngle = row->arg4;
                _coneRadius = row->arg5;
                break;
            case EMinionRarity::Rare:
                _hasRare = true;
                _widthBonus = row->arg1;
                break;
            case EMinionRarity::Epic:
                _hasEpic = true;
                _epicChance = row->arg1;
                _epicDamageCoef = row->arg2;
                _epicRadius = row->arg3;
                break;
            case EMinionRarity::Legendary:
                // These come on top of the one basic spear: an arg1 of 2 makes bursts of 3.
                _extraSpearCount = minion_math::TruncateCount(row->arg1);
                break;
            case EMinionRarity::Mythic:
                _hasMythic = true;
                _crossDamageCoef = row->arg1;
                break;
        }
    }
}

bool PelkSpearSkill::IsThorActive() {
    auto spawns = Managers::Find<UnitSpawnManager>();
    return spawns && spawns->GetSpawnedUnit(EUnitType::Thor) != nullptr;
}

// Without the cone the controller plays the first attack clip right after this returns, and its
// event throws the first spear; a cone burst plays its own clips.
void PelkSpearSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    // One burst at a time: a second would share the wait flags with the first and take its events.
    if (!target || _isBurstExecuting) return;
    BaseMinionController* host = Host(context);
    if (!host) return;
    const bool doCone = _hasUncommon && IsThorActive();
    if (doCone) {
        context->DidExecuteSpecialSkill = true;
        _isUsingSkillPhase = true;
    }
    // Raised before the coroutine is created, because EndBurst lowers it; set afterwards, it could
    // stay up past a burst that had already ended.
    _isBurstExecuting = true;
    _burst = FireBurstAsync(*host, Self<PelkSpearSkill>(), context->shared_from_this(),
                            engine::Ref<engine::Node>(target), doCone);
}

void PelkSpearSkill::OnAnimationEvent(const std::string& eventName) {
    if (eventName != "OnSpearFire" && eventName != "OnShield") return;
    // An event that comes while nothing waits is dropped, not saved for the next spear. Either
    // name ends either wait.
    if (_waitingForEvent) _eventArrived = true;
}

namespace {

// The next spear or shield event, or 3 s of game time, whichever comes first.
engine::SchedulerWait EventOrTimeout(bool& waiting, bool& arrived, float timeout) {
    // Both flags are references to the skill's members, so the skill must outlive the wait; the
    // burst's shared pointer sees to that. Clearing arrived discards an event left from the
    // previous wait. Armed at 10 s with a timeout of 3, the wait ends at the first check from 13 s
    // on if no event has come.
    waiting = true;
    arrived = false;
    const float since = Now();
    return engine::Until([&waiting, &arrived, since, timeout] {
        const bool done = arrived || Now() - since >= timeout;
        if (done) waiting = false;
        return done;
    });
}

}  // namespace

engine::Routine PelkSpearSkill::FireBurstAsync(BaseMinionController& host,
                                               std::shared_ptr<PelkSpearSkill> self,
                                               std::shared_ptr<MinionSkillContext> context,
                                               engine::Ref<engine::Node> target, bool doCone) {
    // The destructor runs on every way out of the coroutine, be it an early co_return, the end of
    // the loop or the frame being destroyed while suspended, so the burst flags are lowered each
    // time.
    struct BurstEnd {
        PelkSpearSkill* skill;
        ~BurstEnd() { skill->EndBurst(); }
    } end{self.get()};
    const int32_t totalSpears = self->_extraSpearCount + 1;
    if (doCone) {
        host.TriggerSkillAnimation();
        co_await engine::NextFrame();
        co_await EventOrTimeout(self->_waitingForEvent, self->_eventArrived, kEventTimeoutSeconds);
        // The minion may have gone during the wait, so its transform is checked again after each
        // one before the burst acts.
        if (!context->Transform()) co_return;
        if (target) self->ExecuteConeAttack(context.get(), target->Position());
    }
    const float spearDamage = CoefficientDamage(context.get(), self->_damageCoefficient);
    // Without a target the first aim lies 5 units towards negative x: from x 2 it is x -3 at the
    // same height.
    engine::Vec2 aim =
        target ? target->Position() : context->Position() - engine::Vec2{kAimWithoutTargetX, 0};
    for (int32_t i = 0; i < totalSpears; ++i) {
        if (!context->Transform()) co_return;
        // The first plain spear uses the clip the controller starts itself. With one extra spear,
        // a plain burst triggers here once and a cone burst twice.
        if (i >= 1 || doCone) host.TriggerAttackAnimation();
        co_await engine::NextFrame();
        co_await EventOrTimeout(self->_waitingForEvent, self->_eventArrived, kEventTimeoutSeconds);
        if (!context->Transform()) co_return;
        // The aim is chosen after the wait, when the spear leaves: the nearest enemy, else the
        // original target, else the aim already held.
        if (engine::Node* nearest = FindTarget(context.get()))
            aim = nearest->Position();
        else if (target)
            aim = target->Position();
        self->FireSpear(context.get(), aim, spearDamage);
    }
    context->LastAttackTime = Now();  // the next cooldown counts from the burst's end
}

void PelkSpearSkill::EndBurst() {
    _isBurstExecuting = false;
    _isUsingSkillPhase = false;
    _waitingForEvent = false;
    _burst = {};
}

void PelkSpearSkill::FireSpear(MinionSkillContext* context, engine::Vec2 aimPoint, float damage) {
    MinionProjectile* spearTemplate = ShotTemplate(context, minion_keys::ProjectilePrefab);
    if (!spearTemplate) return;
    const engine::Vec2 start = PointOr(context, minion_keys::FirePoint);
    MinionProjectile* spear = MinionProjectile::Spawn(spearTemplate, start);
    if (!spear) return;
    spear->Initialize(minion_math::UnitOrZero(aimPoint - start), damage, context->RaceType(),
                      context->MinionId());
    spear->SetPierce(-1);
    if (!_hasEpic && !_hasMythic) return;
    // Weak pointers, so a spear still in flight does not keep the skill and context alive, and a
    // hit after they are gone does nothing.
    std::weak_ptr<PelkSpearSkill> weakSelf = Self<PelkSpearSkill>();
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    auto firstHit = std::make_shared<bool>(false);  // one cross strike per spear
    spear->OnHitWithEnemy.Connect(context->Controller.Get(),
                                  [weakSelf, weakContext, firstHit](engine::Vec2 at, BaseEnemyController*) {
                                      auto self = weakSelf.lock();
                                      auto live = weakContext.lock();
                                      if (self && live) self->OnSpearHit(live.get(), at, *firstHit);
                                  });
}

void PelkSpearSkill::OnSpearHit(MinionSkillContext* context, engine::Vec2 at, bool& firstHitTriggered) {
    // The roll is made for each reported hit, against a chance in percent: 30 passes on rolls
    // below 30. A spear reporting three hits rolls three times but strikes its cross once.
    if (_hasEpic && engine::Random::Global().Range(0.0f, 100.0f) < _epicChance) {
        ApplyAreaDamage(at, _epicRadius, CoefficientDamage(context, _epicDamageCoef), context->RaceType(),
                        context, true);
        PlayEffect(EEffectType::VFX_Minion_Pelk_Hit_Range, at);
    }
    if (_hasMythic && !firstHitTriggered) {
        firstHitTriggered = true;
        ExecuteCrossAttack(at, CoefficientDamage(context, _crossDamageCoef), context);
    }
}

// The shield sweep: damage only, whatever its effect's look suggests.
void PelkSpearSkill::ExecuteConeAttack(MinionSkillContext* context, engine::Vec2 targetPosition) {
    if (!context->Transform()) return;
    const engine::Vec2 origin = PointOr(context, minion_keys::ShieldAttackPoint);
    const engine::Vec2 direction = minion_math::UnitOrZero(targetPosition - origin);
    const float damage = CoefficientDamage(context, _coneDamageCoef);
    // Effect and query get the same origin and direction, but the effect takes radius before angle
    // and the query angle before radius.
    ConeAttackHelper::PlayConeVfxWithScale(origin, direction, _coneRadius, _coneAngle,
                                           EEffectType::VFX_Minion_Pelk_Skill_KnockBack);
    const std::vector<BaseEnemyController*> enemies =
        ConeAttackHelper::GetEnemiesInCone(origin, direction, _coneAngle, _coneRadius, false);
    for (BaseEnemyController* enemy : enemies)
        if (enemy->IsAlive() && !enemy->IsStealthed())
            enemy->TakeMinionDamage(damage, context->RaceType(), context->MinionId(), origin);
}

void PelkSpearSkill::ExecuteCrossAttack(engine::Vec2 centre, float damage, MinionSkillContext* context) {
    PlayEffect(EEffectType::VFX_Minion_Pelk_Skill_Cross, centre);
    // Both lines cross at the centre, so they share one set; an enemy standing there would
    // otherwise be hit twice.
    std::set<std::pair<const void*, uint32_t>> hit;
    ApplyCrossLine(centre, {1, 0}, damage, context, hit);
    ApplyCrossLine(centre, {0, 1}, damage, context, hit);
}

// One line of the cross; stealthed enemies are struck too, and each enemy once for both lines.
void PelkSpearSkill::ApplyCrossLine(engine::Vec2 centre, engine::Vec2 direction, float damage,
                                    MinionSkillContext* context,
                                    std::set<std::pair<const void*, uint32_t>>& hit) {
    engine::QueryFilter filter;
    filter.mask = engine::LayerMask{static_cast<uint32_t>(PhysicsQueryUtil::EnemyLayerMask())};
    std::vector<engine::ColliderId> found;
    // With the centre at (4, 1), the horizontal capsule's axis runs from x 2.5 to 5.5, and its
    // radius extends that to 2.2 and 5.8.
    const engine::Vec2 reach = direction * kCrossHalfLength;
    engine::Physics::World().OverlapCapsule(centre - reach, centre + reach, kCrossRadius, filter, found);
    for (engine::ColliderId id : found) {
        BaseEnemyController* enemy = minion_math::LivingEnemyOf(id);
        // The insert reports false for a key already present, which also covers an enemy found
        // through several colliders in one line.
        if (!enemy || !hit.insert(EnemyHandle(enemy).Key()).second) continue;
        enemy->TakeMinionDamage(damage, context->RaceType(), context->MinionId(), centre);
    }
}

void PelkSpearSkill::OnCleanup() {
    // Stopping comes first, so the coroutine cannot go on after the flags are cleared and raise
    // them again.
    _burst.Stop();
    _burst = {};
    _waitingForEvent = false;
    _isBurstExecuting = false;
    _isUsingSkillPhase = false;
}

}  // namespace cb
