#include "battle/enemies/skills/skill_queries.h"

#include "battle/enemies/skills/i_enemy_skill.h"

namespace cb {

// The seventeen skills are built by kind; until a kind exists its question has the neutral answer.
std::optional<float> SkillQueries::SpeedFieldBoost(IEnemySkill*, const BaseEnemyController*) {
    return std::nullopt;
}
float SkillQueries::RushAttackDamageMultiplier(IEnemySkill*) { return 1; }
bool SkillQueries::IsGliding(IEnemySkill*) { return false; }
bool SkillQueries::IsTransformed(IEnemySkill*) { return false; }
float SkillQueries::SuicideDamageMultiplier(IEnemySkill*) { return 1; }
float SkillQueries::TransformedAttackRange(IEnemySkill*) { return 0; }
bool SkillQueries::IsAmbushing(IEnemySkill*) { return false; }

EnemySkillHandle EnemySkillFactory::Create(EEnemySkillType) { return nullptr; }

}  // namespace cb
