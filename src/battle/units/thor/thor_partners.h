// The calls Thor makes into the units whose attacks its cards borrow, each on Thor's own side: the
// Dragoon's refraction lasers, the Archon's rupture line and the Templer's mini storm. Without the
// partner placed on that side each does nothing.
#pragma once
#include <cstdint>

#include "engine/math/vec2.h"

namespace cb {

class BaseEnemyController;

class ThorPartners {
public:
    // The Dragoon's refraction lasers from a fixed start point.
    static bool HasDragoon(bool isOpponent);
    static void CreateRefractionLaser(bool isOpponent, engine::Vec2 start, BaseEnemyController* target);
    static int32_t RefractionLaserCount(bool isOpponent, engine::Vec2 start);
    static void RemoveRefractionLasers(bool isOpponent, engine::Vec2 start);
    // The Dragoon's damage interval in seconds, which is also the rate of Thor's refraction damage.
    static float DragoonChainDelay(bool isOpponent);

    // The Archon's rupture line through a point.
    static bool HasArchon(bool isOpponent);
    static void ApplyRupture(bool isOpponent, engine::Vec2 position);

    // The Templer's small storm at a point.
    static void CreateMiniStorm(bool isOpponent, engine::Vec2 position);
};

}  // namespace cb
