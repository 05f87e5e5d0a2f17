// The duel's two field boxes: four solid walls around each half, just outside what the camera
// shows of it, so that bouncing bodies stay in their own half; rebuilt after every camera fitting.
// Any position can be told its half and pushed back into it. Without the duel boxes the field is the
// main camera's view around the origin.
#pragma once
#include <array>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class BoxCollider;
}

namespace cb {

class VanguardReflectionBox : public engine::Component {
public:
    static constexpr float WALL_THICKNESS = 2.0f;
    static constexpr int WALLS_PER_FIELD = 4;
    static constexpr float INSET = 0.0f;

    static void EnsureCreated();
    static void Clear();
    // The centre and half extents of the half whose centre x is nearer to the position (a tie is
    // the player's); false while the boxes are not set up.
    static bool TryGetFieldBounds(engine::Vec2 worldPosition, engine::Vec2& centre,
                                  engine::Vec2& halfExtents);
    // Whether a position lies beyond its half widened by `margin`, and then the way back to that
    // half's centre. Without the duel boxes the field is the main camera's view around the origin;
    // without a camera the answer is false.
    static bool TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                            engine::Vec2& recoverDirection);
    // Raised when the boxes change.
    static engine::Signal<>& BoundsChanged();
    static void ResetStatics();
    void Rebuild();

private:
    using Walls = std::array<engine::Ref<engine::BoxCollider>, WALLS_PER_FIELD>;

    void Setup();
    void OnDestroy() override;
    Walls MakeWalls(const char* rootName);
    static void LayOut(Walls& walls, engine::Vec2 centre, engine::Vec2 half);

    Walls _myWalls;
    Walls _opponentWalls;
    bool _setUp = false;
};

}  // namespace cb
