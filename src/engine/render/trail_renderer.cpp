#include "engine/render/trail_renderer.h"

#include "engine/app/time.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::LateUpdate() {
    // After everything has moved this frame, so the head is where the node is drawn.
    trail_.Update(GetNode()->Position(), static_cast<float>(Time::GameTime()));
}

void TrailRenderer::Submit(DrawList& list) {
    if (trail_.PointCount() == 0) return;
    TextureRegion region = trail_.Style().region;
    if (!sprite.empty()) {
        float pixels = trail_.Style().startWidth * list.PixelsPerUnit();
        auto found = source_.Acquire(sprite, pixels, pixels, list.grey);
        if (!found) return;
        region = *found;
    }
    trail_.Write(list, region, Key());
}

}  // namespace engine
