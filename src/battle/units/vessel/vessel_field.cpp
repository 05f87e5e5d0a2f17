/*
 * Answers the geometry and targeting questions of the flying bodies, holding no state of its own.
 * Callers pass in the scratch buffers and stamp lists, so repeated queries can reuse their memory;
 * a buffer's old contents are dropped on each call. Enemy searches narrow in steps: detected
 * enemies, then the live ones of one side, then those whose colliders touch the radius. The stamp
 * functions match an enemy together with its spawn version, which keeps a reused enemy from
 * inheriting its former life's hit times.
 */
#include "battle/units/vessel/vessel_field.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/field/direction.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"

namespace cb::vessel_field {

float AngleDegrees(engine::Vec2 direction) {
    return direction == engine::Vec2{} ? 0 : cb::AngleDegrees(direction);
}

// The quarter turn is taken off because atan2 measures from the x axis: straight up gives 0,
// straight right about -1.57.
float UpAlong(engine::Vec2 direction) {
    if (direction == engine::Vec2{}) return 0;
    return std::atan2(direction.y, direction.x) - 1.5707964f;
}

// Flying (1, 0) into a wall on the right, the normal is (-1, 0) and the result (-1, 0). If the
// closest point is `here` itself, there is no normal and the flight keeps its direction.
engine::Vec2 ReflectedOff(engine::Vec2 direction, engine::Vec2 here, const engine::Collider& surface) {
    const engine::Vec2 normal = UnitOrZero(here - surface.ClosestPoint(here));
    return UnitOrZero(direction - normal * (2 * direction.Dot(normal)));
}

int LayerIndexOf(const char* layer) { return engine::Physics::World().Layers().Define(layer).value_or(-1); }

int GetOverlapPointCountNonAlloc(engine::Vec2 position, engine::LayerMask layerMask,
                                 std::vector<engine::ColliderId>& buffer) {
    if (buffer.capacity() == 0) buffer.reserve(InitialPointCapacity);
    buffer.clear();
    engine::QueryFilter filter;
    filter.mask = layerMask;
    filter.includeTriggers = false;
    return engine::Physics::World().OverlapPoint(position, filter, buffer);
}

bool IsInsideBase(engine::Vec2 position, std::vector<engine::ColliderId>& buffer) {
    const int base = LayerIndexOf("Base");
    // The index is tested first so that -1 never becomes a mask.
    return base >= 0 && GetOverlapPointCountNonAlloc(position, engine::LayerMask::Of(base), buffer) > 0;
}

bool IsEnemyWithinDamageRadius(BaseEnemyController* enemy, engine::Vec2 centre, float radius,
                               std::vector<engine::Collider*>& colliderBuffer) {
    if (!enemy) return false;
    colliderBuffer.clear();
    enemy->GetNode()->GetComponentsInChildren(colliderBuffer, false);
    bool any = false;
    float nearest = 0;
    for (engine::Collider* collider : colliderBuffer) {
        if (!collider || !collider->Enabled()) continue;
        const float distance = engine::Vec2::Distance(collider->ClosestPoint(centre), centre);
        nearest = any ? std::min(nearest, distance) : distance;
        any = true;
    }
    // Without an enabled collider, nearest is still 0 here and would put the enemy in reach at any
    // distance.
    if (!any) nearest = engine::Vec2::Distance(enemy->Position(), centre);
    return radius >= nearest;
}

void AliveEnemiesOfSide(DetectionManager* detection, bool opponent, DetectionManager::EnemyList& snapshot,
                        DetectionManager::EnemyList& out) {
    // Cleared before the null check, so a missing service yields an empty list, not the last
    // call's enemies.
    out.clear();
    if (!detection) return;
    snapshot.clear();
    detection->GetDetectedEnemiesNonAlloc(&snapshot);
    for (const auto& enemy : snapshot)
        if (enemy && enemy->IsAlive() && enemy->IsOpponent == opponent) out.push_back(enemy);
}

void AliveEnemiesOfSideInReach(DetectionManager* detection, bool opponent, engine::Vec2 centre, float radius,
                               DetectionManager::EnemyList& snapshot, DetectionManager::EnemyList& out,
                               std::vector<engine::Collider*>& colliderBuffer) {
    AliveEnemiesOfSide(detection, opponent, snapshot, out);
    std::erase_if(out, [&](const auto& enemy) {
        return !IsEnemyWithinDamageRadius(enemy.Get(), centre, radius, colliderBuffer);
    });
}

void ForgetGone(std::vector<EnemyStamp>& stamps) {
    std::erase_if(stamps, [](const EnemyStamp& stamp) {
        return !stamp.enemy || !stamp.enemy->IsAlive() || stamp.enemy->SpawnVersion() != stamp.spawnVersion;
    });
}

EnemyStamp* FindStamp(std::vector<EnemyStamp>& stamps, const BaseEnemyController* enemy) {
    for (EnemyStamp& stamp : stamps)
        if (stamp.enemy.Get() == enemy && enemy && stamp.spawnVersion == enemy->SpawnVersion()) return &stamp;
    return nullptr;
}

bool HitWithin(std::vector<EnemyStamp>& stamps, const BaseEnemyController* enemy, float now, float interval) {
    const EnemyStamp* stamp = FindStamp(stamps, enemy);
    // With an interval of 0.5, a hit at 2.0 still blocks at 2.4 but no longer at 2.5.
    return stamp && now - stamp->time < interval;
}

// Refreshes an existing stamp in place, keeping one entry per enemy life. The enemy must not be
// null.
void Stamp(std::vector<EnemyStamp>& stamps, BaseEnemyController* enemy, float now) {
    if (EnemyStamp* stamp = FindStamp(stamps, enemy)) {
        stamp->time = now;
        return;
    }
    stamps.push_back({engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion(), now});
}

}  // namespace cb::vessel_field
