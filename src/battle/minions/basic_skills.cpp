/*
 * Carries out the two generic attacks, one by sending a projectile and one by striking an area at
 * once. Execute in the base class has passed its gates before either hook runs, and both leave
 * damage figures and strikes to the base's helpers. Assets come from the context under shared keys
 * and may be absent.
 */
#include "battle/minions/basic_skills.h"

#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/scene/node.h"
#include "engine/tasks/timers.h"

namespace cb {

void BasicProjectileSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    // A zero position: the distance bonus is measured at the current target.
    const float damage = CalculateDamageResult(context, {}, 0, kDefaultCriticalMultiplier).finalDamage;
    engine::Node* firePoint = context->GetSkillData<engine::Ref<engine::Node>>(minion_keys::FirePoint).Get();
    const engine::Vec2 start = firePoint ? firePoint->Position() : context->Position();
    auto* shotTemplate =
        context->GetSkillData<engine::Ref<MinionProjectile>>(minion_keys::ProjectilePrefab).Get();
    // Without a projectile template the damage lands immediately, with the hit effect, so the
    // minion still fights.
    if (!shotTemplate) {
        ApplySingleDamage(target, damage, context->RaceType(), context, true);
        return;
    }
    if (MinionProjectile* shot = MinionProjectile::Spawn(shotTemplate, start))
        shot->Initialize(target, damage, context->RaceType(), context->MinionId());
}

void BasicAreaSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target) return;
    const engine::Vec2 center = target->Position();
    // Computed once at the centre, so all enemies in the blast take the same amount.
    const float damage = CalculateDamageResult(context, center, 0, kDefaultCriticalMultiplier).finalDamage;
    ApplyAreaDamage(center, context->SkillRadius(), damage, context->RaceType(), context, true);
    engine::Node* effectTemplate =
        context->GetSkillData<engine::Ref<engine::Node>>(minion_keys::EffectPrefab).Get();
    // The damage is already dealt by now; a missing template costs only the visual.
    if (!effectTemplate) return;
    engine::Node* effect = effectTemplate->Clone(nullptr);
    effect->SetActive(true);
    effect->SetPosition(center);
    // The reference is tested because the clone may be gone before the second is over.
    engine::After(*effect, kEffectSeconds, [node = engine::Ref<engine::Node>(effect)] {
        if (node) node->Destroy();
    }).Forget();
}

}  // namespace cb
