// The physics layer of every enemy's hit circle and every snake body's segment circles, the layers of
// an enemy's projectile-detection area and of the field's box, and which collider is an enemy's body.
#pragma once
#include <optional>

#include "engine/physics/physics_world.h"

namespace engine {
class Collider;
}

namespace cb {

class BaseEnemyController;

// Defines the layer in the current scene's world (or finds it), meeting the player's shots and
// fields alone: nothing hears an enemy's trigger touch another enemy, a wall, the bunker, an enemy's
// shot or the field's box. Enemies find one another, the walls and the bunker through the enemy
// registry and queries; the one enemy that listens to its trigger, to destroy the player's
// projectiles, ignores every other collider; enemy shots look for the bunker and the walls. A crowd
// at the bunker would otherwise find a thousand contacts a step for nothing.
std::optional<int> DefineEnemyLayer();

// The layer of the field's box (the colliders of the field layouts that ColliderBoxSetter switches),
// which the enemy layer does not meet.
std::optional<int> DefineFieldBoxLayer();

// The layer of an enemy's projectile-detection area, which meets the player's shots and fields alone
// as well (an enemy's target search looks on the enemy layer, so the area must not stand there as a
// second, larger body).
std::optional<int> DefineProjectileDetectionLayer();

// The enemy whose body the collider is (its hit circle, a boss's part), or null. The detection area
// hangs below the enemy's node too, but a shot or a blast that reaches only the area has not reached
// the enemy: a look-up that may meet the area (a contact of a collider on a layer that meets it, a
// query over all layers) goes through here.
BaseEnemyController* EnemyBodyOf(const engine::Collider* collider);
// The same for a collider that a query returned.
BaseEnemyController* EnemyBodyOf(engine::ColliderId id);

// The same found the long way, up the collider's node and its parents, each component's type told
// once per type: what EnemyBodyOf answers whenever the enemy's own mark cannot tell it.
BaseEnemyController* EnemyBodyFoundByWalk(const engine::Collider* collider);

// Every collider of the enemy's node answers for the enemy at once, while the enemy lives, when the
// enemy is the node's first enemy component (the walk would find it there before any other).
void MarkEnemyBodies(BaseEnemyController& enemy);

}  // namespace cb
