/*
 * Runs two timed effects from one skill object: a buff held by the damage service and a ticking
 * damage area at a fixed point. Execute asks CanExecute and passes on to OnExecute, which tries
 * the buff first and then the area, each against its own cooldown. The numbers come from the skill
 * rows, with defaults filling gaps, and are worked out once when an effect starts. One coroutine
 * ends the buff and another ticks the area; both share ownership of the skill while they run.
 * OnCleanup stops both and withdraws the buff.
 */
#include "battle/minions/medic/medic_hero_buff_skill.h"

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;

void MedicHeroBuffSkill::OnInitialize(MinionSkillContext* context) {
    _lastSkillTime = 0;  // ready as soon as the game clock has passed the cooldown
    _isExecutingArea = false;
    _areaCoroutine = {};
    _buffCoroutine = {};
    _cachedHostComponent = engine::Ref<BaseMinionController>(Host(context));
}

// Without special rows the buff is never offered, which leaves only the area attack.
bool MedicHeroBuffSkill::HasSkillData(MinionSkillContext* context) {
    return context && !context->GetSkillDataByRarity(false).empty();
}

// The first Uncommon special with a positive arg1, whatever the rarity reached.
float MedicHeroBuffSkill::GetSkillCooldown(MinionSkillContext* context) {
    if (!context) return kDefaultBuffCooldown;
    for (const MinionSkillDataSO* row : context->GetSkillDataByRarity(false))
        if (row->skillRarity == EMinionRarity::Uncommon && row->arg1 > 0) return row->arg1;
    return kDefaultBuffCooldown;
}

// With the default 15 seconds, a buff given at 40 on the game clock can be given again from 55.
bool MedicHeroBuffSkill::CanUseHeroBuffSkill(MinionSkillContext* context) const {
    return HasSkillData(context) && Now() - _lastSkillTime >= GetSkillCooldown(context);
}

bool MedicHeroBuffSkill::CanExecute(MinionSkillContext* context) {
    // A running area holds back the buff too: one that comes off cooldown between ticks waits
    // until the area has ended.
    if (!IsInitialized() || !context || _isExecutingArea) return false;
    const bool basicReady =
        context->CurrentTarget && Now() - context->LastAttackTime >= context->AttackCooldown();
    return basicReady || CanUseHeroBuffSkill(context);
}

// Stamps the attack time only when the area is laid, not for the buff.
void MedicHeroBuffSkill::Execute(MinionSkillContext* context, engine::Node* target) {
    if (CanExecute(context)) OnExecute(context, target);
}

void MedicHeroBuffSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (CanUseHeroBuffSkill(context)) ExecuteHeroBuffSkill(context);
    // CanExecute may have passed on the buff alone, so the target and the attack cooldown are
    // checked again here. The cooldown counts from the laying of the area, not from its end.
    if (target && !_isExecutingArea && Now() - context->LastAttackTime >= context->AttackCooldown()) {
        context->LastAttackTime = Now();
        ExecuteAreaAttack(context, target->Position());
    }
}

MedicHeroBuffSkill::BuffParams MedicHeroBuffSkill::CalculateBuffParams(MinionSkillContext* context) {
    const std::vector<const MinionSkillDataSO*> rows = SpecialRows(context);
    if (rows.empty()) return {kDefaultBuffDamage, kDefaultBuffAccel, 0, kDefaultBuffDuration};
    float damage = kDefaultBuffDamage, accel = kDefaultBuffAccel, duration = kDefaultBuffDuration;
    // The higher rarities' bonuses are kept apart and added at the end, so the order of the
    // rarities among the rows does not matter. An Uncommon damage of 20 with a Rare arg1 of 10
    // gives 30, and a duration of 4 with a Mythic arg1 of 2 gives 6 seconds.
    float rareDamage = 0, epicAccel = 0, crit = 0, mythicDuration = 0;
    for (const MinionSkillDataSO* row : rows) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                // An Uncommon row sets all three base values, and an argument that is not positive
                // falls back to its default. With several such rows the last one decides.
                damage = row->arg2 > 0 ? row->arg2 : kDefaultBuffDamage;
                accel = row->arg3 > 0 ? row->arg3 : kDefaultBuffAccel;
                duration = row->arg4 > 0 ? row->arg4 : kDefaultBuffDuration;
                break;
            case EMinionRarity::Rare:
                if (row->arg1 > 0) rareDamage = row->arg1;
                break;
            case EMinionRarity::Epic:
                if (row->arg1 > 0) epicAccel = row->arg1;
                break;
            case EMinionRarity::Legendary:
                if (row->arg1 > 0) crit = row->arg1;
                break;
            case EMinionRarity::Mythic:
                if (row->arg1 > 0) mythicDuration = row->arg1;
                break;
        }
    }
    return {damage + rareDamage, accel + epicAccel, crit, duration + mythicDuration};
}

void MedicHeroBuffSkill::ExecuteHeroBuffSkill(MinionSkillContext* context) {
    context->DidExecuteSpecialSkill = true;
    const BuffParams buff = CalculateBuffParams(context);
    if (auto damage = Managers::Find<DamageCalculationManager>())
        damage->ApplyMinionHeroBuff(buff.damagePercent, buff.cooldownAccelPercent, buff.critChanceBonus,
                                    buff.duration);
    if (BaseMinionController* host = _cachedHostComponent.Get()) {
        // The old timer would otherwise call ClearMinionHeroBuff in the middle of the new buff.
        _buffCoroutine.Stop();  // a new buff runs its full duration
        _buffCoroutine = BuffTimer(*host, Self<MedicHeroBuffSkill>(), buff.duration);
    }
    // Counted from the start of the buff, so cooldown and buff overlap: 15 seconds of cooldown
    // with a buff of 4 leave 11 seconds without it.
    _lastSkillTime = Now();
}

engine::Routine MedicHeroBuffSkill::BuffTimer(BaseMinionController&, std::shared_ptr<MedicHeroBuffSkill> self,
                                              float duration) {
    co_await engine::Delay(duration);
    if (auto damage = Managers::Find<DamageCalculationManager>()) damage->ClearMinionHeroBuff();
    self->_buffCoroutine = {};
}

MedicHeroBuffSkill::AreaParams MedicHeroBuffSkill::CalculateAreaParams(MinionSkillContext* context) {
    AreaParams params{kDefaultRadius, 0, kDefaultTickInterval, kDefaultAreaDuration};
    float tickPercent = kDefaultTickPercent;
    if (const MinionSkillDataSO* base = context ? context->BaseAttackData : nullptr) {
        // Interval, percent and duration are taken from the row as they stand; only the radius
        // falls back to its default when it is not positive.
        params.tickInterval = base->arg2;
        tickPercent = base->arg3;
        params.duration = base->arg4;
        params.radius = base->arg5 > 0 ? base->arg5 : kDefaultRadius;
    }
    const float baseDamage = CalculateDamage(context, {});
    // A base damage of 200 at the default 39 percent gives 78 per tick.
    params.tickDamage = baseDamage * tickPercent / 100;
    engine::Log::Debug("Medic area: base damage {}, tick {}%, tick damage {}, radius {}, minion {}",
                       baseDamage, tickPercent, params.tickDamage, params.radius,
                       context ? context->MinionId() : 0);
    return params;
}

void MedicHeroBuffSkill::ExecuteAreaAttack(MinionSkillContext* context, engine::Vec2 position) {
    const AreaParams params = CalculateAreaParams(context);
    BaseMinionController* host = _cachedHostComponent.Get();
    if (!host) {
        engine::Log::Warn("The Medic has no host to run its area on");
        return;
    }
    // Raised only once a host is known, because the coroutine that lowers it at its end needs that
    // host. Raised earlier, it would make CanExecute refuse everything until cleanup.
    _isExecutingArea = true;
    _areaCoroutine = ExecuteAreaDamageCoroutine(*host, Self<MedicHeroBuffSkill>(),
                                                context->shared_from_this(), position, params);
}

// The area stays where it was laid and ticks until its end time; the last tick comes before it.
engine::Routine MedicHeroBuffSkill::ExecuteAreaDamageCoroutine(BaseMinionController&,
                                                               std::shared_ptr<MedicHeroBuffSkill> self,
                                                               std::shared_ptr<MinionSkillContext> context,
                                                               engine::Vec2 position, AreaParams params) {
    // The first tick falls at once. With a duration of 2 and an interval of 0.5, ticks come at
    // about 0, 0.5, 1 and 1.5 seconds, and the loop ends at 2 without a fifth.
    const float endTime = Now() + params.duration;
    engine::Ref<engine::Node> look;
    if (engine::Node* area =
            context->GetSkillData<engine::Ref<engine::Node>>(minion_keys::AreaEffectPrefab).Get()) {
        engine::Node* copy = area->Clone(nullptr);
        copy->SetActive(true);
        copy->SetPosition(position);
        copy->SetLocalScale(kAreaEffectScale);
        std::vector<engine::ParticleEmitter*> particles;
        copy->GetComponentsInChildren(particles, true);
        for (engine::ParticleEmitter* emitter : particles) emitter->Play();
        look = engine::Ref<engine::Node>(copy);
    } else {
        engine::Log::Warn("The Medic's area has no look: no area template was handed over");
    }
    // Ties the look to the coroutine's frame, so the copy is destroyed when the loop finishes and
    // also when the frame is torn down before that.
    struct AreaEnd {
        engine::Ref<engine::Node> look;
        ~AreaEnd() {
            if (look) look->Destroy();
        }
    } end{look};
    while (Now() < endTime) {
        ApplyAreaDamageExcludingStealth(position, params.radius, params.tickDamage, context.get());
        co_await engine::Delay(params.tickInterval);
    }
    self->_areaCoroutine = {};
    self->_isExecutingArea = false;
}

void MedicHeroBuffSkill::ApplyAreaDamageExcludingStealth(engine::Vec2 position, float radius, float damage,
                                                         MinionSkillContext* context) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection || !context) return;
    for (const auto& ref : detection->GetEnemiesInRangeFromPosition(position, radius, false)) {
        BaseEnemyController* enemy = ref.Get();
        // Checked right before the hit, since a reference can be empty and an enemy in range can
        // be dead or stealthed.
        if (!enemy || !enemy->IsAlive() || enemy->IsStealthed()) continue;
        enemy->TakeMinionDamage(damage, context->RaceType(), context->MinionId(), position);
    }
}

void MedicHeroBuffSkill::OnCleanup() {
    _areaCoroutine.Stop();
    _buffCoroutine.Stop();
    _areaCoroutine = {};
    _buffCoroutine = {};
    // With its timer stopped, nothing else in this skill would end a buff that is still running.
    if (auto damage = Managers::Find<DamageCalculationManager>()) damage->ClearMinionHeroBuff();
    _isExecutingArea = false;
    _lastSkillTime = 0;
    _cachedHostComponent = {};
}

}  // namespace cb
