/*
 * Draws random points in a circle and filters enemy lookups down to those still alive.
 */
#include "battle/minions/minion_field_math.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"

namespace cb::minion_math {

engine::Vec2 RandomInsideUnitCircle() {
    engine::Random& random = engine::Random::Global();
    const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
    // The square root keeps the points even: half the radius encloses a quarter of the area, so a
    // draw of 0.25 must map to 0.5. Without it they would crowd the centre.
    const float radius = std::sqrt(random.Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

BaseEnemyController* LivingEnemyOf(engine::ColliderId id) {
    BaseEnemyController* enemy = EnemyBodyOf(id);
    return enemy && enemy->IsAlive() ? enemy : nullptr;
}

BaseEnemyController* LivingEnemyOn(engine::Node* node) {
    auto* enemy = node ? node->GetComponent<BaseEnemyController>() : nullptr;
    return enemy && enemy->IsAlive() ? enemy : nullptr;
}

}  // namespace cb::minion_math
