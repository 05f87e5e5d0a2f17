/*
 * Fires a timed barrage of missiles and applies what they do on impact. OnExecute fixes the
 * numbers for the whole barrage, then a routine launches the missiles one after another and picks
 * a new enemy when the current one dies or turns stealthed. A hit comes back through the missile's
 * signal, where ignite and explosion are applied. The executing flag blocks a second barrage
 * meanwhile, and the skill's own cooldown starts when the launching ends, so the two must be
 * changed together.
 */
#include "battle/minions/battlecruiser/battlecruiser_missile_skill.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/enemy_handle.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void BattlecruiserMissileSkill::OnInitialize(MinionSkillContext* context) {
    _lastAttackTime = 0;
    _isExecutingAttack = false;
    _attackCoroutine = {};
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
}

// Reads the base special row, not the row of the current rarity. A missing row or an arg1 of zero
// or less gives the default of 10.
float BattlecruiserMissileSkill::GetCooldown(MinionSkillContext* context) {
    const MinionSkillDataSO* special = context ? context->BaseSpecialSkillData : nullptr;
    return special && special->arg1 > 0 ? special->arg1 : kDefaultCooldown;
}

// Comes on top of the base's gates, so with a target in range both the normal attack cooldown and
// this longer-lived one must have run out.
bool BattlecruiserMissileSkill::OnCanExecute(MinionSkillContext* context) {
    return !_isExecutingAttack && Now() - _lastAttackTime >= GetCooldown(context);
}

// The lowest special sizes the barrage; every applying special adds the effect of its own tier.
BattlecruiserMissileSkill::AttackParams BattlecruiserMissileSkill::CalculateAttackParams(
    MinionSkillContext* context) {
    AttackParams params;
    int baseCount = kDefaultMissiles, extra = 0;
    params.damageCoefficient = kDefaultCoefficient;
    if (const MinionSkillDataSO* special = context ? context->BaseSpecialSkillData : nullptr) {
        // The row's count replaces the default only if something is left after truncation, so 0.5
        // keeps the 9 missiles.
        const int32_t count = minion_math::TruncateCount(special->arg2);
        if (count > 0) baseCount = count;
        // Taken from the row as it stands, with no fallback: an arg3 of 0 gives missiles without
        // direct damage.
        params.damageCoefficient = special->arg3;
    }
    params.igniteDuration = kDefaultIgniteSeconds;
    float explosionPercent = 0, pathPercent = 0;
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                if (row->arg1 > 0) params.igniteDuration = row->arg1;
                break;
            case EMinionRarity::Rare:
            case EMinionRarity::Legendary:
                // Missiles from these tiers add up: a base of 9 with 2 from Rare and 3 from
                // Legendary makes 14. In the other tiers a later row overwrites an earlier one.
                if (const int32_t more = minion_math::TruncateCount(row->arg1); more > 0) extra += more;
                break;
            case EMinionRarity::Epic:
                if (row->arg1 > 0) explosionPercent = row->arg1;
                // The radius alone does not turn the explosion on; that takes a positive arg1.
                params.aoeRadius = row->arg2 > 0 ? row->arg2 : kDefaultExplosionRadius;
                break;
            case EMinionRarity::Mythic:
                if (row->arg1 > 0) pathPercent = row->arg1;
                break;
        }
    }
    // The minion's plain hit at 100 percent, on which the direct, explosion and path damage are
    // all based. With a hit of 50, a coefficient of 400 gives 200 per missile, and an explosion of
    // 30 percent gives 15, not 30 percent of 200.
    const float hit = CalculateDamageResult(context, {}, 0, kDefaultCriticalMultiplier).finalDamage;
    params.missileCount = baseCount + extra;
    params.damage = params.damageCoefficient / 100 * hit;
    params.hasAoE = explosionPercent > 0;
    params.aoeDamage = params.hasAoE ? explosionPercent / 100 * hit : 0;
    if (params.hasAoE && !(params.aoeRadius > 0)) params.aoeRadius = kDefaultExplosionRadius;
    params.hasPathDamage = pathPercent > 0;
    params.pathDamage = params.hasPathDamage ? pathPercent / 100 * hit : 0;
    params.missileDelay = kMissileDelay;
    params.knockbackForce = 0;
    return params;
}

void BattlecruiserMissileSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    // Raised before the routine is created. Should the routine reach EndBarrage without
    // suspending, as a single missile has no delay, raising it afterwards would leave the skill
    // locked.
    _isExecutingAttack = true;
    const AttackParams params = CalculateAttackParams(context);
    if (BaseMinionController* host = _cachedHostComponent.Get()) {
        // The routine gets shared pointers to the skill and the context, so both outlive its
        // waits, and its own copy of the parameters.
        _attackCoroutine =
            ExecuteAttackCoroutine(*host, Self<BattlecruiserMissileSkill>(), context->shared_from_this(),
                                   engine::Ref<engine::Node>(target), params);
    } else {
        // Without a host no routine will call EndBarrage, so the flag is released and the cooldown
        // started here.
        _isExecutingAttack = false;
        _lastAttackTime = Now();
    }
    SetStoredTrigger(context, minion_keys::AttackTrigger);
}

engine::Routine BattlecruiserMissileSkill::ExecuteAttackCoroutine(
    BaseMinionController&, std::shared_ptr<BattlecruiserMissileSkill> self,
    std::shared_ptr<MinionSkillContext> context, engine::Ref<engine::Node> initialTarget,
    AttackParams params) {
    // The target is held through a handle because it can die or vanish between two launches.
    EnemyHandle current(initialTarget ? initialTarget->GetComponent<BaseEnemyController>() : nullptr);
    for (int i = 0; i < params.missileCount; ++i) {
        BaseEnemyController* enemy = current.Alive();
        if (!enemy || enemy->IsStealthed()) {
            engine::Node* found = FindTarget(context.get());
            current = EnemyHandle(found ? found->GetComponent<BaseEnemyController>() : nullptr);
            enemy = current.Get();
            // With nobody left in range the remaining missiles are dropped, and the cooldown still
            // starts below.
            if (!enemy) break;
        }
        self->FireMissile(context.get(), enemy->GetNode(), params, i);
        // No wait follows the last missile: nine missiles take 8 * 0.08 = 0.64 s from first launch
        // to last.
        if (i < params.missileCount - 1) co_await engine::Delay(params.missileDelay);
    }
    self->EndBarrage();
}

// Called once launching is over, while missiles may still be in flight; their hits do not hold
// back the cooldown.
void BattlecruiserMissileSkill::EndBarrage() {
    _attackCoroutine = {};
    _isExecutingAttack = false;
    _lastAttackTime = Now();
}

void BattlecruiserMissileSkill::FireMissile(MinionSkillContext* context, engine::Node* target,
                                            const AttackParams& params, int index) {
    MinionProjectile* missileTemplate = ShotTemplate(context, minion_keys::ProjectilePrefab);
    auto* enemy = target->GetComponent<BaseEnemyController>();
    // Without a template the hit is applied on the spot and goes through OnMissileHit, so ignite
    // and explosion work as they do for a real missile.
    if (!missileTemplate) {
        if (!enemy || !enemy->IsAlive()) return;
        const engine::Vec2 at = target->Position();
        enemy->TakeMinionDamage(params.damage, context->RaceType(), context->MinionId(), context->Position());
        OnMissileHit(context, enemy, at, params);
        return;
    }
    const engine::Vec2 origin = PointOr(context, minion_keys::SkillFirePoint, minion_keys::FirePoint);
    MinionProjectile* missile = LaunchAt(context, missileTemplate, origin, target, params.damage);
    if (!missile) return;
    const float angle = engine::Random::Global().Range(kLaunchAngleMin, kLaunchAngleMax);
    // Even indices get the positive angle and odd ones the negative, each from its own roll: 30
    // for missile 0 stays 30, while 40 for missile 1 becomes -40.
    missile->SetLaunchOffset(index % 2 == 0 ? angle : -angle, kLaunchDuration, kHomingStrength);
    if (params.hasPathDamage && params.pathDamage > 0)
        missile->SetPathDamage(params.pathDamage, params.knockbackForce, kPathDamageInterval);
    // The handler holds weak pointers, so a missile in flight does not keep the skill or its
    // context alive, and a late hit does nothing once either is gone. The parameters are copied,
    // since the routine that owns the originals may have finished.
    std::weak_ptr<BattlecruiserMissileSkill> weakSelf = Self<BattlecruiserMissileSkill>();
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    missile->OnHitWithEnemy.Connect(
        context->Controller.Get(),
        [weakSelf, weakContext, params](engine::Vec2 at, BaseEnemyController* hit) {
            auto self = weakSelf.lock();
            auto live = weakContext.lock();
            if (self && live) self->OnMissileHit(live.get(), hit, at, params);
        });
}

void BattlecruiserMissileSkill::OnMissileHit(MinionSkillContext* context, BaseEnemyController* enemy,
                                             engine::Vec2 at, const AttackParams& params) {
    // A missile that kills its target leaves nothing to ignite, but the explosion still goes off
    // at the point of impact.
    if (enemy && enemy->IsAlive()) ApplyIgniteDebuff(enemy, params.igniteDuration);
    if (params.hasAoE)
        ApplyAreaDamage(context, at, params.aoeRadius, params.aoeDamage, params.igniteDuration);
}

// One in five: an ignite that burns by its own rules for the given time.
void BattlecruiserMissileSkill::ApplyIgniteDebuff(BaseEnemyController* enemy, float duration) {
    if (!enemy || !enemy->IsAlive() || !(duration > 0)) return;
    // Rolls of 1 to 20 pass.
    if (engine::Random::Global().Range(1, 101) > kIgniteChancePercent) return;
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Ignite, 1, 1, 0, {}, duration, 1, false);
}

// The enemy struck by the missile is not excluded: if it survives it can take the explosion as
// well and gets a second ignite roll.
void BattlecruiserMissileSkill::ApplyAreaDamage(MinionSkillContext* context, engine::Vec2 center,
                                                float radius, float damage, float igniteDuration) {
    if (!context->Transform()) return;
    // Played before the search, so the explosion shows even when it catches nobody.
    PlayEffect(EEffectType::MinionBattleCruiserAoe, center);
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    for (const auto& ref : detection->GetEnemiesInRangeFromPosition(center, radius, false)) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        if (engine::Vec2::Distance(enemy->GetNode()->Position(), center) > radius) continue;
        enemy->TakeMinionDamage(damage, context->RaceType(), context->MinionId(), context->Position());
        // The blast may have killed the enemy; ApplyIgniteDebuff tests for life again.
        if (igniteDuration > 0) ApplyIgniteDebuff(enemy, igniteDuration);
    }
}

void BattlecruiserMissileSkill::OnCleanup() {
    // Stopped before the handle is dropped, so no further missile is launched for a skill that has
    // been cleaned up.
    _attackCoroutine.Stop();
    _attackCoroutine = {};
    _isExecutingAttack = false;
    _cachedHostComponent = {};
}

}  // namespace cb
