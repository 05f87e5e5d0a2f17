// What the enemy asks of particular skills by kind (speed fields, rush, glide, transform,
// ambush). Neutral for any other skill, and for none.
#pragma once
#include <optional>

namespace cb {

class IEnemySkill;
class BaseEnemyController;

struct SkillQueries {
    static std::optional<float> SpeedFieldBoost(IEnemySkill* skill, const BaseEnemyController* enemy);
    static float RushAttackDamageMultiplier(IEnemySkill* skill);
    static bool IsGliding(IEnemySkill* skill);
    static bool IsTransformed(IEnemySkill* skill);
    static float SuicideDamageMultiplier(IEnemySkill* skill);
    static float TransformedAttackRange(IEnemySkill* skill);
    static bool IsAmbushing(IEnemySkill* skill);
};

}  // namespace cb
