// What the Drifter's bodies ask of the field alike: whether a point lies in the bunker area, how far
// an enemy is from a point, the live enemies of the owner's half, the angle of a direction and its
// bounce off a wall.
#pragma once
#include <vector>

#include "battle/flow/detection/detection_manager.h"
#include "engine/math/vec2.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Collider;
}

namespace cb::vessel_field {

inline constexpr int InitialPointCapacity = 8;

// The angle of a direction in degrees (0 for the zero vector).
float AngleDegrees(engine::Vec2 direction);
// The rotation in radians that turns a drawing's up axis along the direction (0 for the zero
// vector): how the vessels face where they fly.
float UpAlong(engine::Vec2 direction);
// A flight's direction after it meets a wall or the bunker at `here`: mirrored in the surface's normal
// at the collider's point nearest to it.
engine::Vec2 ReflectedOff(engine::Vec2 direction, engine::Vec2 here, const engine::Collider& surface);

// The point query on one layer, solid colliders only; the buffer is reused between calls.
int GetOverlapPointCountNonAlloc(engine::Vec2 position, engine::LayerMask layerMask,
                                 std::vector<engine::ColliderId>& buffer);
// Whether the point lies in the bunker area (the layer "Base").
bool IsInsideBase(engine::Vec2 position, std::vector<engine::ColliderId>& buffer);
int LayerIndexOf(const char* layer);

// In reach when the radius is at least the distance from the centre to the nearest point of the
// enemy's enabled colliders (to its position without one).
bool IsEnemyWithinDamageRadius(BaseEnemyController* enemy, engine::Vec2 centre, float radius,
                               std::vector<engine::Collider*>& colliderBuffer);

// The detection service's live enemies of one half of the field, into `out`.
void AliveEnemiesOfSide(DetectionManager* detection, bool opponent, DetectionManager::EnemyList& snapshot,
                        DetectionManager::EnemyList& out);
// Those of them within the damage radius of the centre.
void AliveEnemiesOfSideInReach(DetectionManager* detection, bool opponent, engine::Vec2 centre, float radius,
                               DetectionManager::EnemyList& snapshot, DetectionManager::EnemyList& out,
                               std::vector<engine::Collider*>& colliderBuffer);

// Hit stamps are kept per enemy life: a pooled enemy that comes back is a new one.
struct EnemyStamp {
    engine::Ref<BaseEnemyController> enemy;
    uint32_t spawnVersion = 0;
    float time = 0;
};
// Forgets the enemies that are gone, dead or reused.
void ForgetGone(std::vector<EnemyStamp>& stamps);
EnemyStamp* FindStamp(std::vector<EnemyStamp>& stamps, const BaseEnemyController* enemy);
// Whether the enemy was hit less than `interval` ago.
bool HitWithin(std::vector<EnemyStamp>& stamps, const BaseEnemyController* enemy, float now, float interval);
void Stamp(std::vector<EnemyStamp>& stamps, BaseEnemyController* enemy, float now);

}  // namespace cb::vessel_field
