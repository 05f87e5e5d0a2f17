/*
 * Answers questions about one kind of skill through the general skill interface, and builds skills
 * from their type. Each query tries a dynamic_cast to the class it concerns; a null pointer or
 * another kind of skill fails the cast and gets a neutral answer, so callers need no check of
 * their own. The factory is the one place here that ties a type value to a concrete class.
 */
#include "battle/enemies/skills/skill_queries.h"

#include "battle/enemies/skills/field_skills.h"
#include "battle/enemies/skills/guard_skills.h"
#include "battle/enemies/skills/movement_skills.h"
#include "battle/enemies/skills/summon_skills.h"

namespace cb {

// An empty result means that no field applies, which differs from a field whose boost is 0. Both
// the kind of skill and the enemy's place in the field must match.
std::optional<float> SkillQueries::SpeedFieldBoost(IEnemySkill* skill, const BaseEnemyController* enemy) {
    auto* field = dynamic_cast<SpeedFieldSkill*>(skill);
    if (!field || !field->IsInSpeedField(enemy)) return std::nullopt;
    return field->SpeedBoostPercent();
}
float SkillQueries::RushAttackDamageMultiplier(IEnemySkill* skill) {
    auto* rush = dynamic_cast<RushAttackSkill*>(skill);
    return rush ? rush->GetSkillAttackDamageMultiplier() : 1;
}
bool SkillQueries::IsGliding(IEnemySkill* skill) {
    auto* glide = dynamic_cast<GlideSkill*>(skill);
    return glide && glide->IsGliding();
}
bool SkillQueries::IsTransformed(IEnemySkill* skill) {
    auto* transform = dynamic_cast<DeathTransformSkill*>(skill);
    return transform && transform->IsTransformed();
}
// Does not ask whether the transformation has happened: the row's multiplier is returned from the
// start, unlike the attack range below.
float SkillQueries::SuicideDamageMultiplier(IEnemySkill* skill) {
    auto* transform = dynamic_cast<DeathTransformSkill*>(skill);
    return transform ? transform->SuicideDamageMultiplier() : 1;
}
// Zero stands for no transformed range, so it is also the answer for a transform skill whose owner
// has not yet had its first death.
float SkillQueries::TransformedAttackRange(IEnemySkill* skill) {
    auto* transform = dynamic_cast<DeathTransformSkill*>(skill);
    return transform && transform->IsTransformed() ? transform->TransformedAttackRange() : 0;
}
bool SkillQueries::IsAmbushing(IEnemySkill* skill) {
    auto* ambush = dynamic_cast<AmbushSkill*>(skill);
    return ambush && ambush->IsAmbushing();
}

// Each call makes a fresh skill, because skills hold per-owner timers and flags. It comes back
// without Initialize having been called, and callers must accept a null handle for types with no
// skill. A new skill class needs its case here.
EnemySkillHandle EnemySkillFactory::Create(EEnemySkillType type) {
    switch (type) {
        case EEnemySkillType::ShieldGuard:
            return std::make_shared<ShieldGuardSkill>();
        case EEnemySkillType::EvasionField:
            return std::make_shared<EvasionFieldSkill>();
        case EEnemySkillType::StealthField:
            return std::make_shared<StealthFieldSkill>();
        case EEnemySkillType::DamageImmunity:
            return std::make_shared<DamageImmunitySkill>();
        case EEnemySkillType::DamageReduction:
            return std::make_shared<DamageReductionSkill>();
        case EEnemySkillType::FrostAttack:
            return std::make_shared<FrostAttackSkill>();
        case EEnemySkillType::SummonMinions:
            return std::make_shared<SummonMinionsSkill>();
        case EEnemySkillType::TeleportShield:
            return std::make_shared<TeleportShieldSkill>();
        case EEnemySkillType::ProjectileDestruction:
            return std::make_shared<ProjectileDestructionSkill>();
        case EEnemySkillType::SpeedField:
            return std::make_shared<SpeedFieldSkill>();
        case EEnemySkillType::EnemyAbsorption:
            return std::make_shared<EnemyAbsorptionSkill>();
        case EEnemySkillType::DeathSpawn:
            return std::make_shared<DeathSpawnSkill>();
        case EEnemySkillType::RushAttack:
            return std::make_shared<RushAttackSkill>();
        case EEnemySkillType::DeathTransform:
            return std::make_shared<DeathTransformSkill>();
        case EEnemySkillType::Rewind:
            return std::make_shared<RewindSkill>();
        case EEnemySkillType::Glide:
            return std::make_shared<GlideSkill>();
        case EEnemySkillType::Ambush:
            return std::make_shared<AmbushSkill>();
        default:
            return nullptr;  // StellaAttack and unknown kinds carry no skill
    }
}

}  // namespace cb
