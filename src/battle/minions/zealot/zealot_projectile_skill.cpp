/*
 * Splits the Zealot's normal attack into two steps: OnExecute only arms it, and the clip's hit
 * event, or a timeout in OnSkillUpdate, releases it. The flurry is different: it starts at once
 * and a coroutine throws blades at a fixed interval until its duration is used up or no target
 * remains in reach. Skill rows and cooldown are cached at initialization and read from there.
 * OnCanExecute blocks new attacks while a flurry runs or an attack is armed, so the two never
 * overlap.
 */
#include "battle/minions/zealot/zealot_projectile_skill.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/enemy_handle.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

namespace {

// Accepts null, so a lost target simply yields no enemy.
BaseEnemyController* EnemyOn(engine::Node* node) {
    return node ? node->GetComponent<BaseEnemyController>() : nullptr;
}

}  // namespace

void ZealotProjectileSkill::OnInitialize(MinionSkillContext* context) {
    _skillCoroutine = {};
    _lastSkillTime = 0;
    _isExecutingSkill = false;
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
    CacheSkillData(context);
    ClearPendingAttack();
}

// The rows and the cooldown stay fixed for the skill's life.
void ZealotProjectileSkill::CacheSkillData(MinionSkillContext* context) {
    // A null context leaves an empty list, which keeps the special off and the cooldown at its
    // default.
    _cachedSkillDataList =
        context ? context->GetSkillDataByRarity(false) : std::vector<const MinionSkillDataSO*>{};
    _hasSkillData = !_cachedSkillDataList.empty();
    _cachedSkillCooldown = kDefaultSkillCooldown;
    for (const MinionSkillDataSO* row : _cachedSkillDataList)
        if (row->skillRarity == EMinionRarity::Uncommon && row->arg1 > 0) {
            // The first Uncommon row with a positive cooldown decides; the break keeps later ones
            // from replacing it.
            _cachedSkillCooldown = row->arg1;
            break;
        }
}

bool ZealotProjectileSkill::OnCanExecute(MinionSkillContext*) {
    // An armed attack blocks too; otherwise a second execution would overwrite its target and
    // restart its timeout.
    return !_isExecutingSkill && !_hasPendingAttack;
}

void ZealotProjectileSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    // The flurry takes precedence and skips the arming step, so it does not wait for a hit event.
    if (Now() - _lastSkillTime >= _cachedSkillCooldown && _hasSkillData) {
        ExecuteSkill(context, target);
        return;
    }
    // Armed: the attack clip's hit frame releases it.
    _hasPendingAttack = true;
    // Start of the timeout that OnSkillUpdate measures.
    _pendingSince = Now();
    // Kept as a weak reference: waiting for the clip does not prolong the context's life.
    _pendingContext = context->shared_from_this();
    _pendingTarget = engine::Ref<engine::Node>(target);
}

void ZealotProjectileSkill::OnAnimationEvent(const std::string& eventName) {
    // A hit event with nothing armed is ignored, for example one that comes after the timeout has
    // already released the attack.
    if (eventName == BaseMinionController::kAttackHitEvent && _hasPendingAttack) ReleasePendingAttack();
}

// A clip whose hit event never comes would hold the attack for the whole battle.
void ZealotProjectileSkill::OnSkillUpdate(MinionSkillContext*) {
    if (_hasPendingAttack && Now() - _pendingSince >= kPendingAttackTimeout) ReleasePendingAttack();
}

void ZealotProjectileSkill::ReleasePendingAttack() {
    // Context and target are taken out first because ClearPendingAttack wipes them. Clearing
    // before firing means each armed attack is released at most once.
    std::shared_ptr<MinionSkillContext> context = _pendingContext.lock();
    engine::Node* target = _pendingTarget.Get();
    ClearPendingAttack();
    ExecuteBasicAttackInternal(context.get(), target);
}

void ZealotProjectileSkill::ClearPendingAttack() {
    _hasPendingAttack = false;
    _pendingContext.reset();
    _pendingTarget = {};
}

void ZealotProjectileSkill::ExecuteBasicAttackInternal(MinionSkillContext* context, engine::Node* target) {
    // Between arming and release the context may have expired or the target vanished; the attack
    // is then dropped without a blade.
    if (!context || !context->Transform() || !target) return;
    // Damage is worked out at release, so changes made while the clip was playing count.
    const float hit = CalculateDamage(context, {});
    if (const MinionSkillDataSO* base = context->BaseAttackData) {
        // With a hit of 100, an arg2 of 3 and an arg3 of 40, three blades of 40 fly at the same
        // target. A count below 1 throws none.
        const int32_t count = minion_math::TruncateCount(base->arg2);
        for (int32_t i = 0; count >= 1 && i < count; ++i)
            FireProjectile(context, target, hit * base->arg3 / 100, false);
    } else {
        FireProjectile(context, target, hit * kDefaultBasicShare, false);
    }
}

ZealotProjectileSkill::SkillParams ZealotProjectileSkill::CalculateSkillParams(
    MinionSkillContext* context) const {
    float interval = kDefaultInterval, percent = kDefaultBladePercent, duration = kDefaultDuration;
    float bonus = 0, extraDuration = 0, intervalCut = 0, splash = 0, radius = 0;
    // With no context only the Uncommon rows, or those below, are used.
    const EMinionRarity rarity = context ? context->EffectiveRarity : EMinionRarity::Uncommon;
    for (const MinionSkillDataSO* row : _cachedSkillDataList) {
        // Rows above the minion's effective rarity are left out. This relies on the enum running
        // from low to high: at Epic, the Uncommon, Rare and Epic rows count and the Legendary
        // interval cut does not.
        if (row->skillRarity > rarity) continue;
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                if (row->arg2 > 0) interval = row->arg2;
                if (row->arg4 > 0) percent = row->arg4;
                if (row->arg5 > 0) duration = row->arg5;
                break;
            case EMinionRarity::Rare:
                if (row->arg1 > 0) bonus = row->arg1;
                break;
            case EMinionRarity::Epic:
                if (row->arg1 > 0) extraDuration = row->arg1;
                break;
            case EMinionRarity::Legendary:
                if (row->arg1 > 0) intervalCut = row->arg1;
                break;
            case EMinionRarity::Mythic:
                if (row->arg1 > 0) splash = row->arg1;
                if (row->arg2 > 0) radius = row->arg2;
                break;
        }
    }
    const float hit = CalculateDamage(context, {});
    SkillParams params;
    params.duration = duration + extraDuration;
    // An interval of 0.5 with a cut of 0.1 gives 0.4. The floor matters when the cut reaches the
    // whole interval: at 0 or less, the elapsed time in the coroutine would never grow and the
    // flurry would not end.
    params.attackInterval = interval - intervalCut < kMinInterval ? kMinInterval : interval - intervalCut;
    // Percentages are added first: a hit of 100 with 80 and a bonus of 20 makes 100 per blade.
    // Splash below scales the plain hit, not this sum.
    params.damage = hit * (bonus + percent) / 100;
    params.hasAoE = splash > 0;
    params.aoeDamage = params.hasAoE ? hit * splash / 100 : 0;
    params.aoeRadius = radius > 0 ? radius : kDefaultSplashRadius;
    return params;
}

void ZealotProjectileSkill::ExecuteSkill(MinionSkillContext* context, engine::Node* target) {
    _isExecutingSkill = true;
    context->DidExecuteSpecialSkill = true;
    const SkillParams params = CalculateSkillParams(context);
    BaseMinionController* host = _cachedHostComponent.Get();
    if (!host) {
        // A flurry needs a host to run on. Without one no blade is thrown, but the cooldown starts
        // over, so the next executions go to normal attacks until it has passed.
        _isExecutingSkill = false;
        _lastSkillTime = Now();
        return;
    }
    _skillCoroutine = ExecuteSkillCoroutine(*host, Self<ZealotProjectileSkill>(), context->shared_from_this(),
                                            engine::Ref<engine::Node>(target), params);
}

// Intervals are summed in 32-bit floats: with the defaults the sum stays just under 5 after 25
// blades, so a full flurry throws 26.
engine::Routine ZealotProjectileSkill::ExecuteSkillCoroutine(BaseMinionController& host,
                                                             std::shared_ptr<ZealotProjectileSkill> self,
                                                             std::shared_ptr<MinionSkillContext> context,
                                                             engine::Ref<engine::Node> initialTarget,
                                                             SkillParams params) {
    engine::Ref<engine::Node> target = initialTarget;
    EnemyHandle enemy(EnemyOn(target.Get()));
    float elapsed = 0;
    // Read once, so a change of range during a flurry has no effect until the next one.
    const float range = context->AttackRange();
    while (elapsed < params.duration) {
        // Runs again after every pause, so an enemy that died meanwhile is replaced before the
        // next blade. The handle is rebuilt with the target because the two must describe the same
        // enemy.
        if (!enemy.Alive()) {
            target = engine::Ref<engine::Node>(FindTarget(context.get()));
            enemy = EnemyHandle(EnemyOn(target.Get()));
            if (!target) break;
        }
        // Measured from the minion to the target. A living target that walks out of range ends the
        // flurry; no other enemy is looked for.
        if (!target || engine::Vec2::Distance(host.GetNode()->Position(), target->Position()) > range) break;
        if (params.hasAoE && params.aoeDamage > 0)
            self->FireProjectileWithAoE(context.get(), target.Get(), params.damage, params.aoeDamage,
                                        params.aoeRadius);
        else
            self->FireProjectile(context.get(), target.Get(), params.damage, true);
        co_await engine::Delay(params.attackInterval);
        // Adds the planned interval, not the time that really passed, so slow frames do not change
        // how many blades are thrown.
        elapsed += params.attackInterval;
    }
    self->FinishFlurry();
}

// Reached on early ends as well, so a flurry cut short still costs the full cooldown, counted from
// this moment.
void ZealotProjectileSkill::FinishFlurry() {
    _skillCoroutine = {};
    _isExecutingSkill = false;
    _lastSkillTime = Now();
}

engine::Vec2 ZealotProjectileSkill::GetFirePoint(MinionSkillContext* context, bool isSkill) {
    return isSkill ? PointOr(context, minion_keys::SkillFirePoint, minion_keys::FirePoint)
                   : PointOr(context, minion_keys::FirePoint);
}

void ZealotProjectileSkill::FireProjectile(MinionSkillContext* context, engine::Node* target, float damage,
                                           bool isSkill) {
    MinionProjectile* shotTemplate =
        isSkill ? ShotTemplate(context, minion_keys::SkillProjectilePrefab, minion_keys::ProjectilePrefab)
                : ShotTemplate(context, minion_keys::ProjectilePrefab);
    if (!shotTemplate) {
        // With no template under either key the damage lands at once.
        ApplySingleDamage(target, damage, context->RaceType(), context, true);
        return;
    }
    LaunchAt(context, shotTemplate, GetFirePoint(context, isSkill), target, damage);
}

void ZealotProjectileSkill::FireProjectileWithAoE(MinionSkillContext* context, engine::Node* target,
                                                  float damage, float aoeDamage, float aoeRadius) {
    MinionProjectile* shotTemplate =
        ShotTemplate(context, minion_keys::SkillProjectilePrefab, minion_keys::ProjectilePrefab);
    const EUnitRaceType race = context->RaceType();
    if (!shotTemplate) {
        ApplySingleDamage(target, damage, race, context, true);
        // No blade means no hit event, so the splash is dealt right here, around the target.
        if (target) ApplyAreaDamageWithStealth(target->Position(), aoeRadius, aoeDamage, race, context);
        return;
    }
    MinionProjectile* blade = LaunchAt(context, shotTemplate, GetFirePoint(context, true), target, damage);
    // Without a blade there is nothing to attach the splash to.
    if (!blade) return;
    // The blade may land after the minion is gone. The handler therefore holds context and blade
    // without owning the context, and deals splash only if the context still exists; race and
    // numbers are copies.
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    engine::Ref<MinionProjectile> shot(blade);
    blade->OnHit.Connect(context->Controller.Get(),
                         [weakContext, shot, aoeDamage, aoeRadius, race](engine::Vec2 at) {
                             if (shot) shot->SpawnAoeVfx(at, aoeRadius);
                             if (auto live = weakContext.lock())
                                 ApplyAreaDamageWithStealth(at, aoeRadius, aoeDamage, race, live.get());
                         });
}

void ZealotProjectileSkill::OnCleanup() {
    // A stopped coroutine does not get to FinishFlurry, so the flag is cleared by hand.
    _skillCoroutine.Stop();
    _skillCoroutine = {};
    _isExecutingSkill = false;
    _cachedHostComponent = {};
    _cachedSkillDataList.clear();
    // Goes together with the emptied row list: OnExecute asks this flag, not the list, whether a
    // flurry is possible.
    _hasSkillData = false;
    // Without this the timeout in OnSkillUpdate could still release an attack armed before the
    // clean-up.
    ClearPendingAttack();
}

}  // namespace cb
