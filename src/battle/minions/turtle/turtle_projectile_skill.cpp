/*
 * Chooses on each execution between a barrage and a normal volley. A barrage first turns the skill
 * rows into SkillParams, then a coroutine fires shell after shell, checking the target before each
 * one. _isExecutingSkill is held through the shells and the rest after them, and OnCanExecute
 * refuses new attacks as long as it is set. Both attacks end in FireProjectile, which launches a
 * shell or applies the damage directly.
 */
#include "battle/minions/turtle/turtle_projectile_skill.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void TurtleProjectileSkill::OnInitialize(MinionSkillContext* context) {
    _skillCoroutine = {};
    // The first barrage becomes due once Now() reaches the cooldown, not at once.
    _lastSkillTime = 0;
    _isExecutingSkill = false;
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
}

bool TurtleProjectileSkill::HasSkillData(MinionSkillContext* context) {
    return context && !context->GetSkillDataByRarity(false).empty();
}

// The first Uncommon special with a cooldown of its own.
float TurtleProjectileSkill::GetSkillCooldown(MinionSkillContext* context) {
    if (!context) return kDefaultSkillCooldown;
    // Rows with a cooldown of 0 or less are passed over, so they cannot make the barrage fire
    // without pause.
    for (const MinionSkillDataSO* row : context->GetSkillDataByRarity(false))
        if (row->skillRarity == EMinionRarity::Uncommon && row->arg1 > 0) return row->arg1;
    return kDefaultSkillCooldown;
}

float TurtleProjectileSkill::GetBasicAttackCooldown(MinionSkillContext* context) {
    // The row's value is taken as it is, even 0; the default serves only when there is no row.
    return context && context->BaseAttackData ? context->BaseAttackData->arg1 : kDefaultBasicCooldown;
}

void TurtleProjectileSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    // Both attacks need a target. Without skill rows the barrage never starts, however long the
    // cooldown has been over.
    if (Now() - _lastSkillTime >= GetSkillCooldown(context) && HasSkillData(context))
        ExecuteSkill(context, target);
    else
        ExecuteBasicAttack(context, target);
}

TurtleProjectileSkill::SkillParams TurtleProjectileSkill::CalculateSkillParams(MinionSkillContext* context) {
    // Defaults hold until a row brings a positive argument. Where several rows share a rarity, the
    // last one decides.
    float shells = kDefaultShells, percent = kDefaultShellPercent, delay = kDefaultShellDelay;
    float radius = kDefaultSplashRadius, splash = 0, bonus = 0, crit = 0;
    int32_t extra = 0;
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                if (row->arg2 > 0) shells = row->arg2;
                if (row->arg3 > 0) percent = row->arg3;
                if (row->arg4 > 0) delay = row->arg4;
                break;
            case EMinionRarity::Rare:
                if (row->arg1 > 0) bonus = row->arg1;
                break;
            case EMinionRarity::Epic:
                if (row->arg1 > 0) extra = minion_math::TruncateCount(row->arg1);
                break;
            case EMinionRarity::Legendary:
                if (row->arg1 > 0) splash = row->arg1;
                if (row->arg2 > 0) radius = row->arg2;
                break;
            case EMinionRarity::Mythic:
                if (row->arg1 > 0) crit = row->arg1;
                break;
        }
    }
    const float hit = CalculateDamage(context, {});
    SkillParams params;
    // The Epic row adds to the count: 3 shells and 2 extra make 5.
    params.attackCount = minion_math::TruncateCount(shells) + extra;
    // Bonus and base percentage are summed before scaling. A hit of 100 with 380 and a bonus of 50
    // gives 430 per shell.
    params.damage = hit * (bonus + percent) / 100;
    params.attackDelay = delay;
    params.hasAoE = splash > 0;
    // Splash is a share of the plain hit, not of the stronger shell: 60 percent of a hit of 100 is
    // 60, whatever the shell deals.
    params.aoeDamage = params.hasAoE ? hit * splash / 100 : 0;
    params.aoeRadius = radius;
    params.critChance = crit;
    return params;
}

void TurtleProjectileSkill::ExecuteSkill(MinionSkillContext* context, engine::Node* target) {
    _isExecutingSkill = true;
    context->DidExecuteSpecialSkill = true;
    const SkillParams params = CalculateSkillParams(context);
    if (BaseMinionController* host = _cachedHostComponent.Get()) {
        // The coroutine outlives this call, so it shares ownership of the skill and the context
        // and holds the target through a Ref instead of a raw pointer.
        _skillCoroutine =
            ExecuteSkillCoroutine(*host, Self<TurtleProjectileSkill>(), context->shared_from_this(),
                                  engine::Ref<engine::Node>(target), params);
    } else {
        engine::Node* current = target;
        // With no host to run a coroutine the whole barrage goes out in this one call, without
        // pauses, and the cooldown starts immediately.
        for (int32_t i = 0; i < params.attackCount; ++i) {
            current = GetValidTarget(context, current);
            if (!current) break;
            FireProjectile(context, current, params.damage, true, params.hasAoE, params.aoeDamage,
                           params.aoeRadius);
        }
        _isExecutingSkill = false;
        _lastSkillTime = Now();
    }
    PlayAnimation(context, true);
}

engine::Routine TurtleProjectileSkill::ExecuteSkillCoroutine(BaseMinionController&,
                                                             std::shared_ptr<TurtleProjectileSkill> self,
                                                             std::shared_ptr<MinionSkillContext> context,
                                                             engine::Ref<engine::Node> initialTarget,
                                                             SkillParams params) {
    engine::Node* current = initialTarget.Get();
    for (int32_t i = 0; i < params.attackCount; ++i) {
        // Checked before every shell: a living target is kept, a dead one is replaced, and the
        // barrage ends early when FindTarget has nobody left.
        current = GetValidTarget(context.get(), current);
        if (!current) break;
        float damage = params.damage;
        // Each shell rolls for itself. A critical turns 430 into 645 and leaves the splash damage
        // as it was.
        if (params.critChance > 0 && engine::Random::Global().Value() < params.critChance / 100)
            damage *= kCriticalMultiplier;
        self->FireProjectile(context.get(), current, damage, true, params.hasAoE, params.aoeDamage,
                             params.aoeRadius);
        // The enemy may be destroyed during the pause, so the pointer is read again from the Ref
        // afterwards and not carried across.
        engine::Ref<engine::Node> kept(current);
        // No pause follows the last shell: the default 3 shells have 2 pauses of 5 seconds.
        if (i < params.attackCount - 1) co_await engine::Delay(params.attackDelay);
        current = kept.Get();
    }
    // This rest also follows a barrage cut short. The skill still counts as executing, so no
    // normal attack slips in.
    co_await engine::Delay(GetBasicAttackCooldown(context.get()));
    self->FinishBarrage();
}

// The cooldown is counted from after the rest. With the defaults, 10 seconds of pauses, 2 of rest
// and 10 of cooldown put at least 22 seconds between two barrages.
void TurtleProjectileSkill::FinishBarrage() {
    _skillCoroutine = {};
    _isExecutingSkill = false;
    _lastSkillTime = Now();
}

engine::Node* TurtleProjectileSkill::GetValidTarget(MinionSkillContext* context, engine::Node* current) {
    return minion_math::LivingEnemyOn(current) ? current : FindTarget(context);
}

void TurtleProjectileSkill::ExecuteBasicAttack(MinionSkillContext* context, engine::Node* target) {
    const float hit = CalculateDamage(context, {});
    if (const MinionSkillDataSO* base = context->BaseAttackData) {
        // The count comes from arg2 and each shell's percentage from arg3: a hit of 100 with 2 and
        // 35 fires two shells of 35. A count below 1 fires none, though the attack trigger is
        // still set.
        const int32_t count = minion_math::TruncateCount(base->arg2);
        for (int32_t i = 0; count >= 1 && i < count; ++i)
            FireProjectile(context, target, hit * base->arg3 / 100, false, false, 0, 0);
    } else {
        // This default is a fraction, not a percentage: a hit of 100 deals 70.
        FireProjectile(context, target, hit * kDefaultBasicShare, false, false, 0, 0);
    }
    PlayAnimation(context, false);
}

engine::Vec2 TurtleProjectileSkill::GetFirePoint(MinionSkillContext* context, bool isSkill) {
    return isSkill ? PointOr(context, minion_keys::SkillFirePoint, minion_keys::FirePoint)
                   : PointOr(context, minion_keys::FirePoint);
}

void TurtleProjectileSkill::FireProjectile(MinionSkillContext* context, engine::Node* target, float damage,
                                           bool isSkill, bool hasAoE, float aoeDamage, float aoeRadius) {
    // A barrage shell falls back to the normal template before giving up on a projectile
    // altogether.
    MinionProjectile* shotTemplate =
        isSkill ? ShotTemplate(context, minion_keys::SkillProjectilePrefab, minion_keys::ProjectilePrefab)
                : ShotTemplate(context, minion_keys::ProjectilePrefab);
    const EUnitRaceType race = context->RaceType();
    if (!shotTemplate) {
        ApplySingleDamage(target, damage, race, context, true);
        return;
    }
    MinionProjectile* shot = LaunchAt(context, shotTemplate, GetFirePoint(context, isSkill), target, damage);
    // Written as a negated comparison so that a NaN damage is turned away along with 0 and
    // negative values.
    if (!shot || !hasAoE || !(aoeDamage > 0)) return;
    // The shell can land after the minion's context is gone. The handler holds it weakly, so a
    // flying shell does not keep it alive; in that case the effect may still show but no splash
    // damage is dealt. The race is copied for the same reason.
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    engine::Ref<MinionProjectile> shell(shot);
    shot->OnHit.Connect(context->Controller.Get(),
                        [weakContext, shell, aoeDamage, aoeRadius, race](engine::Vec2 at) {
                            if (shell) shell->SpawnAoeVfx(at, aoeRadius);
                            if (auto live = weakContext.lock())
                                ApplyAreaDamageWithStealth(at, aoeRadius, aoeDamage, race, live.get());
                        });
}

void TurtleProjectileSkill::PlayAnimation(MinionSkillContext* context, bool isSkill) {
    SetStoredTrigger(context, isSkill ? minion_keys::SkillTrigger : minion_keys::AttackTrigger);
}

void TurtleProjectileSkill::OnCleanup() {
    // Stopping the coroutine also skips FinishBarrage, so the flag has to be cleared here or the
    // skill would refuse to execute again.
    _skillCoroutine.Stop();
    _skillCoroutine = {};
    _isExecutingSkill = false;
    _cachedHostComponent = {};
}

}  // namespace cb
