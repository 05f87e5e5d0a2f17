// The physics layer of every enemy's hit circle and every snake body's segment circles.
#pragma once
#include <optional>

namespace cb {

// Defines the layer in the current scene's world (or finds it) and keeps it from pairing with
// itself. Enemies find one another through the enemy registry and overlap queries, never through
// their triggers: the one enemy that listens to its trigger, to destroy the player's projectiles,
// ignores every other collider, so a crowd's contacts among its own would be found for nothing.
std::optional<int> DefineEnemyLayer();

// The layer of an enemy's projectile-detection area: it meets the player's shots, never the
// enemies, the walls, the bunker or the enemies' own shots (an enemy's target search looks on the
// enemy layer, so the area must not stand there as a second, larger body).
std::optional<int> DefineProjectileDetectionLayer();

}  // namespace cb
