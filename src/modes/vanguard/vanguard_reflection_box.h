// The duel mode's two field boxes. Only what the hero's movement asks is declared so far.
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
    // Raised when the boxes change.
    static engine::Signal<>& BoundsChanged();
};

}  // namespace cb
