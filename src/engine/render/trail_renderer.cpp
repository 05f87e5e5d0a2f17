#include "engine/render/trail_renderer.h"

#include "engine/app/time.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    // After everything has moved this frame, so the head is where the node is drawn.
    trail_.Update(GetNode()->Position(), static_cast<float>(Time::GameTime()));
}

void TrailRenderer::Submit(DrawList& list) {
    if (trail_.PointCount() == 0) return;
    TextureRegion region = trail_.Style().region;
    Graphics* graphics = Graphics::Current();
    if (graphics && !sprite.empty()) {
        SpriteAtlas& atlas = graphics->Atlas();
        if (resolvedSprite_ != sprite) {
            resolvedSprite_ = sprite;
            spriteId_ = atlas.Find(sprite);
        }
        float pixels = trail_.Style().startWidth * list.PixelsPerUnit();
        auto found = atlas.Acquire(spriteId_, pixels, pixels);
        if (!found) return;
        region = *found;
    }
    trail_.Write(list, region, Key());
}

}  // namespace engine
