/*
 * Deals cone damage in two ways, as single basic cones and as a timed storm, each with its own
 * cooldown. CanExecute passes when either is ready, and OnExecute prefers the storm. The storm's
 * parameters are built from the special rows and run in a coroutine on the host, with
 * _isExecutingSkill blocking both attacks until EndStorm. Both kinds of cone go through
 * ConeAttackHelper and start from the cached attack point if there is one.
 */
#include "battle/minions/golem/sandstorm_cone_skill.h"

#include <optional>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/cone_attack_helper.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/enemy_handle.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void SandstormConeSkill::OnInitialize(MinionSkillContext* context) {
    _isExecutingSkill = false;
    _skillCoroutine = {};
    _lastBasicAttackTime = -kDefaultBasicCooldown;  // cooldowns up to these are already over
    _lastSkillTime = -kDefaultStormCooldown;
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
    BaseMinionController* host = _cachedHostComponent.Get();
    // Searched among the host's nodes, so without a host there is no animator and SetUsingSkill
    // does nothing.
    _cachedAnimator = engine::Ref<engine::Animator>(
        host ? host->GetNode()->GetComponentInChildren<engine::Animator>(true) : nullptr);
    // Checked once here so that SetUsingSkill never sets a parameter that the animator lacks.
    _hasIsUsingSkillParam =
        _cachedAnimator && _cachedAnimator->HasParameter(BaseMinionController::kIsUsingSkillParam);
    _cachedAttackPoint = context ? context->GetSkillData<engine::Ref<engine::Node>>(minion_keys::AttackPoint)
                                 : engine::Ref<engine::Node>{};
    ClearPendingAttack();
}

float SandstormConeSkill::GetBasicCooldown(MinionSkillContext* context) {
    const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr;
    // An arg1 of zero or less counts as unset, not as no cooldown.
    return base && base->arg1 > 0 ? base->arg1 : kDefaultBasicCooldown;
}

// The first Uncommon special with a positive arg1.
float SandstormConeSkill::GetSkillCooldown(MinionSkillContext* context) {
    for (const MinionSkillDataSO* row : SpecialRows(context))
        if (row->skillRarity == EMinionRarity::Uncommon && row->arg1 > 0) return row->arg1;
    return kDefaultStormCooldown;
}

bool SandstormConeSkill::CanExecuteSkill(MinionSkillContext* context) const {
    // Counted from the end of the last storm, since EndStorm sets the time.
    return Now() - _lastSkillTime >= GetSkillCooldown(context);
}

// A target within the row's range; the normal attack's cooldown plays no part.
bool SandstormConeSkill::CanExecute(MinionSkillContext* context) {
    if (!context || !IsInitialized() || !context->CurrentTarget) return false;
    if (context->DistanceToTarget() > context->AttackRange()) return false;
    return OnCanExecute(context);
}

bool SandstormConeSkill::OnCanExecute(MinionSkillContext* context) {
    // Basic cones pause too while a storm runs.
    if (_isExecutingSkill) return false;
    if (CanExecuteSkill(context)) return true;
    return Now() - _lastBasicAttackTime >= GetBasicCooldown(context);
}

void SandstormConeSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    // Asked again because CanExecute does not say which attack was ready; when both are, the storm
    // goes first and the basic cone waits for a later call.
    if (CanExecuteSkill(context)) {
        context->DidExecuteSpecialSkill = true;
        ExecuteSkillInternal(context, target);
    } else {
        ExecuteBasicAttackInternal(context, target);
    }
}

void SandstormConeSkill::ExecuteBasicAttackInternal(MinionSkillContext* context, engine::Node* target) {
    const MinionSkillDataSO* base = context->BaseAttackData;
    // With a row its values are used as they stand, zeros included; the defaults serve only when
    // there is no row. The percentage applies to the minion's damage, so 150 would give 1.5 times.
    const float percent = base ? base->arg2 : kDefaultConePercent;
    const float angle = base ? base->arg3 : kDefaultConeAngle;
    const float radius = base ? base->arg4 : kDefaultConeRadius;
    const float damage = CalculateDamage(context, {}) * percent / 100;
    // Left empty when there is no attack point, so the helper is given no origin.
    std::optional<engine::Vec2> origin;
    if (_cachedAttackPoint) origin = _cachedAttackPoint->Position();
    ConeAttackHelper::ApplyConeAttack(context, target->Position(), angle, radius, damage,
                                      EEffectType::MinionConeAttack, false, 0, origin);
    // Only the basic cooldown restarts; the storm's time is untouched.
    _lastBasicAttackTime = Now();
}

// Starts from the defaults and lays the special rows over them. Additions and cuts are summed
// apart and applied after the loop, so the order of the rarities doesn't matter: an uncommon
// duration of 5 and a rare 2 give 7 s whichever comes first.
SandstormConeSkill::SkillParams SandstormConeSkill::CalculateSkillParams(MinionSkillContext* context) {
    SkillParams params;
    float addedDuration = 0, intervalCut = 0;
    bool mythic = false;
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                // Only positive values replace a default. With several uncommon rows the last
                // positive value wins here, while GetSkillCooldown takes the first.
                if (row->arg2 > 0) params.interval = row->arg2;
                if (row->arg4 > 0) params.damageCoef = row->arg4;
                if (row->arg5 > 0) params.coneAngle = row->arg5;
                if (row->arg6 > 0) params.radius = row->arg6;
                if (row->arg7 > 0) params.duration = row->arg7;
                break;
            case EMinionRarity::Rare:
                if (row->arg1 > 0) addedDuration += row->arg1;
                break;
            case EMinionRarity::Epic:
                // Replaces an earlier count, whereas the rare and legendary values add up.
                if (row->arg1 > 0) params.extraAttacks = minion_math::TruncateCount(row->arg1);
                break;
            case EMinionRarity::Legendary:
                if (row->arg1 > 0) intervalCut += row->arg1;
                break;
            case EMinionRarity::Mythic:
                mythic = true;
                break;
        }
    }
    params.duration += addedDuration;
    // The floor catches cuts larger than the interval: 0.3 less 0.5 would be -0.2, and the storm's
    // elapsed time would run backwards.
    params.interval = std::max(params.interval - intervalCut, kMinInterval);
    params.igniteDuration = mythic ? kLastingIgniteSeconds : kIgniteSeconds;
    return params;
}

void SandstormConeSkill::ExecuteSkillInternal(MinionSkillContext* context, engine::Node* target) {
    _isExecutingSkill = true;
    SetUsingSkill(true);
    const SkillParams params = CalculateSkillParams(context);
    BaseMinionController* host = _cachedHostComponent.Get();
    // No host means no coroutine and so no EndStorm; flag, animation and cooldown are settled here
    // instead.
    if (!host) {
        _isExecutingSkill = false;
        SetUsingSkill(false);
        _lastSkillTime = Now();
        return;
    }
    _skillCoroutine = ExecuteSkillCoroutine(*host, Self<SandstormConeSkill>(), context->shared_from_this(),
                                            engine::Ref<engine::Node>(target), params);
}

engine::Routine SandstormConeSkill::ExecuteSkillCoroutine(BaseMinionController&,
                                                          std::shared_ptr<SandstormConeSkill> self,
                                                          std::shared_ptr<MinionSkillContext> context,
                                                          engine::Ref<engine::Node> initialTarget,
                                                          SkillParams params) {
    // Fixed for the whole storm, extra cones included.
    const float damage = CalculateDamage(context.get(), {}) * params.damageCoef / 100;
    // Held by the enemy's life and not by its node, so a pooled object that comes back as a new
    // enemy is not chased by mistake.
    EnemyHandle chased(initialTarget ? initialTarget->GetComponent<BaseEnemyController>() : nullptr);
    float elapsed = 0;
    while (elapsed < params.duration) {
        BaseEnemyController* enemy = chased.Alive();
        engine::Node* target = enemy && !enemy->IsStealthed() ? enemy->GetNode() : nullptr;
        // The storm stays on one enemy until it dies or goes into stealth, and only then looks for
        // another.
        if (!target) {
            target = FindTarget(context.get());
            chased = EnemyHandle(target ? target->GetComponent<BaseEnemyController>() : nullptr);
        }
        if (target) self->StormCone(context.get(), target, params, damage);
        // The wait comes with or without a target, so a storm with nobody to hit still runs out. A
        // duration of 3 s at an interval of 0.5 gives up to six cones, at 0, 0.5 and so on to 2.5
        // s.
        co_await engine::Delay(params.interval);
        elapsed += params.interval;
    }
    // The extra cones follow after the duration, each at a newly found target; one that finds none
    // is spent all the same. The wait after the last one also delays EndStorm.
    for (int32_t i = 0; i < params.extraAttacks; ++i) {
        if (engine::Node* target = FindTarget(context.get()))
            self->StormCone(context.get(), target, params, damage);
        co_await engine::Delay(params.interval);
    }
    self->EndStorm();
}

void SandstormConeSkill::StormCone(MinionSkillContext* context, engine::Node* target,
                                   const SkillParams& params, float damage) {
    std::optional<engine::Vec2> origin;
    if (_cachedAttackPoint) origin = _cachedAttackPoint->Position();
    // Unlike the basic cone this one ignites, for a time that depends on the mythic row.
    ConeAttackHelper::ApplyConeAttack(context, target->Position(), params.coneAngle, params.radius, damage,
                                      EEffectType::MinionConeAttackSkill, true, params.igniteDuration,
                                      origin);
}

void SandstormConeSkill::EndStorm() {
    _isExecutingSkill = false;
    _skillCoroutine = {};
    // Set at the end, so a longer storm also puts off the next one.
    _lastSkillTime = Now();
    SetUsingSkill(false);
}

void SandstormConeSkill::SetUsingSkill(bool on) {
    if (engine::Animator* animator = _cachedAnimator.Get(); animator && _hasIsUsingSkillParam)
        animator->SetBool(BaseMinionController::kIsUsingSkillParam, on);
}

// Releases a deferred attack; none is ever deferred, so hit events change nothing.
void SandstormConeSkill::OnAnimationEvent(const std::string& eventName) {
    if (eventName != BaseMinionController::kAttackHitEvent &&
        eventName != BaseMinionController::kSkillHitEvent)
        return;
    if (!_hasPendingAttack) return;
    std::shared_ptr<MinionSkillContext> context = _pendingContext.lock();
    engine::Node* target = _pendingTarget.Get();
    const bool isSkill = _pendingIsSkill;
    ClearPendingAttack();
    if (!context || !target) return;
    if (isSkill)
        ExecuteSkillInternal(context.get(), target);
    else
        ExecuteBasicAttackInternal(context.get(), target);
}

void SandstormConeSkill::ClearPendingAttack() {
    _hasPendingAttack = false;
    _pendingIsSkill = false;
    _pendingContext.reset();
    _pendingTarget = {};
}

void SandstormConeSkill::OnCleanup() {
    _skillCoroutine.Stop();
    _skillCoroutine = {};
    // Has to come before the animator reference is cleared, or the animator would keep the flag of
    // an interrupted storm.
    SetUsingSkill(false);
    _isExecutingSkill = false;
    ClearPendingAttack();
    _cachedHostComponent = {};
    _cachedAnimator = {};
    _cachedAttackPoint = {};
}

}  // namespace cb
