// The physics layer of every enemy's hit circle and every snake body's segment circles, the layers of
// an enemy's projectile-detection area and of the field's box, and which collider is an enemy's body.
#pragma once
#include <optional>

namespace engine {
class Collider;
}

namespace cb {

class BaseEnemyController;

// Defines the layer in the current scene's world (or finds it) and keeps it from pairing with
// itself, the walls and the field's box. Enemies find one another through the enemy registry and
// overlap queries, never through their triggers: the one enemy that listens to its trigger, to
// destroy the player's projectiles, ignores every other collider, so a crowd's contacts among its
// own would be found for nothing. Walls are found by queries too, and nothing hears an enemy touch
// the field's box, which every enemy in the field touches on every step.
std::optional<int> DefineEnemyLayer();

// The layer of the field's box (the colliders of the field layouts that ColliderBoxSetter switches),
// which the enemy layer does not meet.
std::optional<int> DefineFieldBoxLayer();

// The layer of an enemy's projectile-detection area: it meets the player's shots, never the
// enemies, the walls, the bunker or the enemies' own shots (an enemy's target search looks on the
// enemy layer, so the area must not stand there as a second, larger body).
std::optional<int> DefineProjectileDetectionLayer();

// The enemy whose body the collider is (its hit circle, a boss's part), or null. The detection area
// hangs below the enemy's node too, but a shot or a blast that reaches only the area has not reached
// the enemy: a look-up that may meet the area (a contact of a collider on a layer that meets it, a
// query over all layers) goes through here.
BaseEnemyController* EnemyBodyOf(const engine::Collider* collider);

}  // namespace cb
