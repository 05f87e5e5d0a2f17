/*
 * Runs the SCV's two attacks from one entry point, OnExecute: the flame when its cooldown has
 * passed, otherwise a single bolt. The flame reads its numbers from the skill rows, switches on
 * the buffs held by two shared managers, waits in a coroutine and then takes the acceleration
 * back. _isExecutingSkill stays set for that whole time and _lastSkillTime is stamped at its end.
 * Because the buffs live in the managers and not here, OnCleanup has to remove them itself.
 */
#include "battle/minions/scv/scv_repair_skill.h"

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void SCVRepairSkill::OnInitialize(MinionSkillContext* context) {
    _skillCoroutine = {};
    // Zero makes the first flame wait until Now() itself reaches the cooldown; before that
    // OnExecute can only shoot.
    _lastSkillTime = 0;
    _isExecutingSkill = false;
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
    _cachedContext = context ? context->shared_from_this() : nullptr;
}

bool SCVRepairSkill::HasSkillData(MinionSkillContext* context) {
    return context && !context->GetSkillDataByRarity(false).empty();
}

// The Uncommon cooldown less the Epic cut, never below 0.
float SCVRepairSkill::GetSkillCooldown(MinionSkillContext* context) {
    const std::vector<const MinionSkillDataSO*> rows = SpecialRows(context);
    if (!context || context->GetSkillDataByRarity(false).empty()) return kDefaultSkillCooldown;
    // Arguments of 0 or less leave the default in place, and if several rows share a rarity the
    // last one wins. An Uncommon 30 with an Epic 5 gives 25; an Epic 40 would give -10 and is
    // raised to 0.
    float base = kDefaultSkillCooldown, cut = 0;
    for (const MinionSkillDataSO* row : rows) {
        if (row->skillRarity == EMinionRarity::Uncommon && row->arg1 > 0) base = row->arg1;
        if (row->skillRarity == EMinionRarity::Epic && row->arg1 > 0) cut = row->arg1;
    }
    return base - cut < 0 ? 0 : base - cut;
}

void SCVRepairSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    // The special is tried first and does not look at the target, so it can start with no enemy in
    // range. The _isExecutingSkill test keeps a second flame from starting over a running one.
    if (HasSkillData(context) && Now() - _lastSkillTime >= GetSkillCooldown(context) && !_isExecutingSkill) {
        context->DidExecuteSpecialSkill = true;
        ExecuteFlameAccelerationSkill(context);
    } else if (target) {
        ExecuteBasicAttack(context, target);
    }
}

SCVRepairSkill::FlameAccelParams SCVRepairSkill::CalculateFlameParams(MinionSkillContext* context) {
    // Each value starts at its default, or at 0 for the extras, and only a positive argument
    // replaces it. Rows may therefore come in any order.
    float duration = kDefaultDuration, accel = kDefaultAccelPercent, bonus = 0, chance = 0;
    float buffDuration = 0, buffPercent = 0;
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                if (row->arg2 > 0) duration = row->arg2;
                if (row->arg3 > 0) accel = row->arg3;
                break;
            case EMinionRarity::Rare:
                if (row->arg1 > 0) bonus = row->arg1;
                break;
            case EMinionRarity::Legendary:
                if (row->arg1 > 0) chance = row->arg1;
                break;
            case EMinionRarity::Mythic:
                if (row->arg1 > 0) buffDuration = row->arg1;
                if (row->arg2 > 0) buffPercent = row->arg2;
                break;
            case EMinionRarity::Epic:
                break;
        }
    }
    // The chance is a percentage: at 25, a roll below 0.25 turns a 10 second flame into 20. Only
    // the flame is doubled; the damage buff keeps its own duration.
    if (chance > 0 && engine::Random::Global().Value() < chance / 100) duration *= 2;
    // The Rare bonus is added in percentage points, so 20 with a bonus of 15 accelerates by 35
    // percent. The damage buff exists only if a Mythic row gave a positive percentage.
    return {duration, accel + bonus, buffPercent > 0, buffPercent, buffDuration};
}

void SCVRepairSkill::EnsureCacheInitialized() {
    if (_isCacheInitialized) return;
    // Set before the lookup, so a host without an animator is searched once and not again at each
    // flame. OnCleanup clears it.
    _isCacheInitialized = true;
    BaseMinionController* host = _cachedHostComponent.Get();
    engine::Animator* animator =
        host ? host->GetNode()->GetComponentInChildren<engine::Animator>(true) : nullptr;
    _cachedAnimator = engine::Ref<engine::Animator>(animator);
    // Remembered so that SetSkillAnimation never sets a parameter the animator does not have.
    _hasIsUsingSkillParam = animator && animator->HasParameter(BaseMinionController::kIsUsingSkillParam);
}

void SCVRepairSkill::ExecuteFlameAccelerationSkill(MinionSkillContext* context) {
    _isExecutingSkill = true;
    // Has to come before SetSkillAnimation, which does nothing until the animator is cached.
    EnsureCacheInitialized();
    const FlameAccelParams params = CalculateFlameParams(context);
    SetSkillAnimation(true);
    if (BaseMinionController* host = _cachedHostComponent.Get()) {
        // The coroutine holds a shared pointer to the skill, which keeps it alive through the
        // wait, and its own copy of the parameters, since the local ones are gone when it resumes.
        _skillCoroutine = ExecuteFlameCoroutine(*host, Self<SCVRepairSkill>(), params);
        return;
    }
    // Without a host nothing can end the flame: the acceleration stays until clean-up.
    ApplyFlameBuff(params);
    SetSkillAnimation(false);
    _isExecutingSkill = false;
    _lastSkillTime = Now();
}

void SCVRepairSkill::ApplyFlameBuff(const FlameAccelParams& params) {
    // The manager takes a factor, not a percentage: 20 percent becomes 1.2. A manager that cannot
    // be found just leaves its buff out.
    if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
        cooldowns->SetFlameAccelerationBuff(1 + params.accelPercent / 100);
    if (params.hasDamageBuff)
        if (auto damage = Managers::Find<DamageCalculationManager>())
            damage->ApplyFlameDamageBuff(params.damageBuffPercent, params.damageBuffDuration);
}

engine::Routine SCVRepairSkill::ExecuteFlameCoroutine(BaseMinionController&,
                                                      std::shared_ptr<SCVRepairSkill> self,
                                                      FlameAccelParams params) {
    ApplyFlameBuff(params);
    co_await engine::Delay(params.duration);
    // The damage buff runs out by its own duration.
    if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
        cooldowns->ClearFlameAccelerationBuff();
    self->EndFlame();
}

// The cooldown runs from the end of the flame, not its start. With the defaults, 10 seconds of
// flame and 30 of cooldown put at least 40 seconds between two starts.
void SCVRepairSkill::EndFlame() {
    SetSkillAnimation(false);
    _skillCoroutine = {};
    _isExecutingSkill = false;
    _lastSkillTime = Now();
}

void SCVRepairSkill::SetSkillAnimation(bool active) {
    if (engine::Animator* animator = _cachedAnimator.Get(); animator && _hasIsUsingSkillParam)
        animator->SetBool(BaseMinionController::kIsUsingSkillParam, active);
}

void SCVRepairSkill::ExecuteBasicAttack(MinionSkillContext* context, engine::Node* target) {
    // The target must not be null here; OnExecute has checked it. A stealthed enemy uses up no
    // shot and sets no trigger.
    if (auto* enemy = target->GetComponent<BaseEnemyController>(); enemy && enemy->IsStealthed()) return;
    const float percent = context->BaseAttackData && context->BaseAttackData->arg2 > 0
                              ? context->BaseAttackData->arg2
                              : kDefaultShotPercent;
    // The share is in percent: a hit of 200 at the default 137.5 deals 275.
    FireProjectile(context, target, CalculateDamage(context, {}) * percent / 100);
    SetStoredTrigger(context, minion_keys::AttackTrigger);
}

void SCVRepairSkill::FireProjectile(MinionSkillContext* context, engine::Node* target, float damage) {
    MinionProjectile* shotTemplate = ShotTemplate(context, minion_keys::ProjectilePrefab);
    if (!shotTemplate) {
        // With no bolt template the damage is applied directly instead of travelling.
        ApplySingleDamage(target, damage, context->RaceType(), context, true);
        return;
    }
    LaunchAt(context, shotTemplate, PointOr(context, minion_keys::FirePoint), target, damage);
}

// Ends the buffs for every fire-type unit at once, even with time left on the flame.
void SCVRepairSkill::OnCleanup() {
    // A stopped coroutine never reaches its own buff removal or EndFlame, so the lines below do
    // that work.
    _skillCoroutine.Stop();
    _skillCoroutine = {};
    if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
        cooldowns->ClearFlameAccelerationBuff();
    if (auto damage = Managers::Find<DamageCalculationManager>()) damage->ClearFlameDamageBuff();
    // Must run while _cachedAnimator is still set, or the skill pose would stay on.
    SetSkillAnimation(false);
    _isExecutingSkill = false;
    _cachedHostComponent = {};
    _cachedContext.reset();
    _cachedAnimator = {};
    _hasIsUsingSkillParam = false;
    // Lets a later use of the skill look up the animator of its new host.
    _isCacheInitialized = false;
}

}  // namespace cb
