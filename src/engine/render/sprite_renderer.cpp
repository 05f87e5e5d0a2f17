/*
 * Turns the sprite's settings into one SpriteDraw a frame and hands it to SpriteMesh::Write. The
 * picture is the texture when one is set, otherwise whatever source_ finds for the path. DrawnSize
 * and Submit share source_: both resolve the path before ResolvedSize reads the natural size from
 * it.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/app/probe_hash.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer);

Vec2 SpriteRenderer::DrawnSize() {
    if (size.x == 0 && size.y == 0 && !texture.texture) source_.Resolve(sprite);
    return ResolvedSize();
}

Vec2 SpriteRenderer::ResolvedSize() const {
    // One axis that is not zero is enough to take size as it stands: {10, 0} stays {10, 0}, and
    // SpriteMesh::Write then draws nothing.
    if (size.x != 0 || size.y != 0) return size;
    if (texture.texture) return {texture.pixelWidth, texture.pixelHeight};
    return source_.NaturalSize();
}

Rect SpriteRenderer::Bounds() { return SpriteMesh::Bounds(GetNode()->WorldMatrix(), DrawnSize(), pivot); }

void SpriteRenderer::Submit(DrawList& list) {
    if (sprite.empty() && !texture.texture) return;
    // The path is compared once a frame; the size and the picture both come from that.
    if (!texture.texture && !source_.Resolve(sprite)) return;
    const Affine& world = GetNode()->WorldMatrix();
    Vec2 drawn = ResolvedSize();
    // Culled before PrepareResolved, so a sprite out of view asks the atlas for no pixels.
    if (!list.IsVisible(SpriteMesh::Bounds(world, drawn, pivot))) return;

    SpriteDraw draw;
    // Transform, size and border must be set before PrepareResolved: it works out the pixel size
    // from the first two and puts in the manifest's slice only where the border is still zero.
    draw.transform = world;
    draw.size = drawn;
    draw.border = border;
    if (texture.texture) {
        draw.region = texture;
        draw.naturalSize = {texture.pixelWidth, texture.pixelHeight};
    } else {
        probe::g_newDeferred = 0;
        const bool ok = source_.PrepareResolved(list, draw, grey);
        if (probe::g_newDeferred) {
            if (std::FILE* f = probe::RasterLog()) {
                std::fprintf(f, "%llu DEFERNEW %s %d drawn %.3f %.3f path", (unsigned long long)Time::FrameCount(), "-", probe::g_newDeferred, drawn.x, drawn.y);
                for (Node* n = GetNode(); n; n = n->Parent()) std::fprintf(f, " <%s %.3f,%.3f>", n->Name().c_str(), n->LocalScale().x, n->LocalScale().y);
                std::fprintf(f, "\n");
            }
        }
        if (!ok) return;
    }
    draw.pivot = pivot;
    draw.tint = color * material;
    draw.flipX = flipX;
    draw.flipY = flipY;
    draw.mode = mode;
    draw.fillMethod = fillMethod;
    draw.fillOrigin = fillOrigin;
    draw.fillAmount = fillAmount;
    draw.fillClockwise = fillClockwise;
    draw.blend = blend;
    draw.key = Key();
    SpriteMesh::Write(list, draw);
}

}  // namespace engine
