/*
 * Tells whether a point has left the field and gives the unit direction back to the centre,
 * measuring against the field box or, failing that, a box the size of the camera's view.
 */
#include "modes/vanguard/vanguard_reflection_box.h"

#include <cmath>

#include "core/managers/unbuilt.h"
#include "engine/render/camera.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

bool VanguardReflectionBox::TryGetFieldBounds(engine::Vec2, engine::Vec2&, engine::Vec2&) {
    UNBUILT("vanguard");
    return false;
}

bool VanguardReflectionBox::TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                                        engine::Vec2& recoverDirection) {
    recoverDirection = {};
    engine::Vec2 centre;
    engine::Vec2 halfExtents;
    if (!TryGetFieldBounds(position, centre, halfExtents)) {
        engine::Camera* camera = CameraResolutionManager::FittedOrSceneCamera();
        if (!camera) return false;
        const engine::Rect view = camera->VisibleBounds();
        centre = {};
        halfExtents = view.Size() * 0.5f;
    }
    const engine::Vec2 offset = position - centre;
    // Both axes must fit: with half extents 5 by 8 and margin 1, (6, 9) is still inside while
    // (6.5, 0) is out.
    if (std::abs(offset.x) <= halfExtents.x + margin && std::abs(offset.y) <= halfExtents.y + margin)
        return false;
    const engine::Vec2 back = centre - position;
    const float length = back.Length();
    // A negative margin can put the centre itself outside; it has no way back, and the division
    // below needs a length.
    if (length <= 0) return false;
    recoverDirection = back * (1 / length);
    return true;
}

engine::Signal<>& VanguardReflectionBox::BoundsChanged() {
    static engine::Signal<> changed;
    return changed;
}

}  // namespace cb
