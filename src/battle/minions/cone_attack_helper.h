// Cone strikes of the minions: the enemies inside a cone in front of a point, damage to them with
// an optional ignite, and a cone-shaped effect whose particle emitters are opened to the cone.
#pragma once
#include <optional>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "engine/math/vec2.h"

namespace cb {

class BaseEnemyController;
class MinionSkillContext;

class ConeAttackHelper {
public:
    static constexpr float kInsideDistance = 0.01f;
    static constexpr float kConeEffectBaseRadius = 3;

    // Damages the visible enemies in the cone from the minion (or the override point) toward the
    // target position; returns how many were hit.
    static int ApplyConeAttack(MinionSkillContext* context, engine::Vec2 targetPosition, float coneAngle,
                               float radius, float damage, EEffectType effectType, bool applyIgnite,
                               float igniteDuration, std::optional<engine::Vec2> attackPointOverride = {});
    // The enemies inside the cone; the list is shared and valid until the next query.
    static const std::vector<BaseEnemyController*>& GetEnemiesInCone(engine::Vec2 origin,
                                                                     engine::Vec2 forward, float coneAngle,
                                                                     float radius, bool canDetectStealth);
    static void PlayConeVfxWithScale(engine::Vec2 origin, engine::Vec2 direction, float radius,
                                     float coneAngle, EEffectType effectType);
    static void ApplyIgniteDebuff(BaseEnemyController* enemy, float sourceDamage, float duration);
};

}  // namespace cb
