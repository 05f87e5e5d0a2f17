/*
 * Queues a line for drawing when its padded bounds are visible: Submit measures the points, gets a
 * region from source_ if a sprite is set, and hands Polyline a copy of the style, so the public
 * one stays as its owner set it.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Submit(DrawList& list) {
    if (points.size() < 2) return;
    Affine toWorld = useWorldSpace ? Affine{} : GetNode()->WorldMatrix();
    Vec2 lo = points.front(), hi = lo;
    for (const Vec2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The box grows by half of the widest estimate: a width of 0.2 with a curve key of 3 gives at
    // least 0.2 * 3 * 2 / 2 = 0.6 a side.
    float widest = style.width * Polyline::kMiterLimit;
    for (const FloatKey& key : style.widthCurve.keys) widest = std::max(widest, style.width * key.value * 2);
    Rect local = Rect::FromMinMax(lo, hi).Expanded(widest * 0.5f);
    if (!list.IsVisible(
            SpriteMesh::Bounds(toWorld * Affine::Trs(local.Min(), 0, {1, 1}), local.Size(), {0, 0})))
        return;

    LineStyle drawn = style;
    drawn.key = Key();
    if (!sprite.empty()) {
        float ppu = list.PixelsPerUnit() * toWorld.Scale().x;
        // A tiled picture is sized for one tile, otherwise for the whole line.
        float along = style.textureMode == LineTextureMode::Tile ? style.tileLength
                                                                 : Polyline::Length(points, style.loop);
        auto region = source_.Acquire(sprite, along * ppu, style.width * ppu, list.grey);
        if (!region) return;
        drawn.region = *region;
    }
    Polyline::Write(list, points, toWorld, drawn);
}

}  // namespace engine
