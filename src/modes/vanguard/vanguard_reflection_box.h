// The duel mode's two field boxes. Only what the hero's movement and the flying bodies that must
// stay on the field ask is declared so far.
#pragma once
#include "engine/math/vec2.h"
#include "engine/signals/signal.h"

namespace cb {

class VanguardReflectionBox {
public:
    // The centre and half extents of the half whose centre x is nearer to the position; false
    // while the boxes are not set up.
    static bool TryGetFieldBounds(engine::Vec2 worldPosition, engine::Vec2& centre,
                                  engine::Vec2& halfExtents);
    // Whether a position lies beyond the field's bounds widened by `margin`, and then the way back
    // to the field's centre. Without the duel boxes the field is the main camera's view around the
    // origin; without a camera the answer is false.
    static bool TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                            engine::Vec2& recoverDirection);
    // Raised when the boxes change.
    static engine::Signal<>& BoundsChanged();
};

}  // namespace cb
