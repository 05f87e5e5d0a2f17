/*
 * Turns a view's centre, half height, roll and viewport share into pixel mappings and world
 * bounds. The other methods build on ViewportPixels, so scale, mapping and culling agree on one
 * rounded rectangle, which Begin hands to the DrawList.
 */
#include "engine/render/camera_view.h"

#include <cmath>

#include "engine/render/draw_list.h"

namespace engine {

PixelRect CameraView::ViewportPixels(PixelRect area) const {
    auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    // Edges are rounded, not sizes, so viewports sharing an edge meet exactly: halves of 101
    // pixels split at 51.
    int x0 = area.x + round(viewport.x * area.w);
    int x1 = area.x + round(viewport.Right() * area.w);
    int y0 = area.y + round((1 - viewport.Top()) * area.h);
    int y1 = area.y + round((1 - viewport.y) * area.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

float CameraView::PixelsPerUnit(PixelRect area) const {
    PixelRect vp = ViewportPixels(area);
    return halfHeight > 0 ? vp.h / (2 * halfHeight) : 0;
}

Affine CameraView::WorldToPixels(PixelRect area) const {
    PixelRect vp = ViewportPixels(area);
    float ppu = PixelsPerUnit(area);
    // The rightmost applies first: the centre moves to the origin before the roll is undone about
    // it.
    Affine toView = Affine::Trs({}, -roll, {1, 1}) * Affine::Trs(-position, 0, {1, 1});
    Affine toPixels = Affine::Trs({vp.x + vp.w * 0.5f, vp.y + vp.h * 0.5f}, 0, {ppu, -ppu});
    return toPixels * toView;
}

Rect CameraView::VisibleBounds(PixelRect area) const {
    PixelRect vp = ViewportPixels(area);
    float halfWidth = vp.h > 0 ? halfHeight * vp.w / vp.h : 0;
    float c = std::abs(std::cos(roll)), s = std::abs(std::sin(roll));
    // Half extents of the box around the rolled view; a quarter turn swaps width and height.
    Vec2 half{halfWidth * c + halfHeight * s, halfWidth * s + halfHeight * c};
    return Rect::FromCenter(position, half * 2);
}

void CameraView::Begin(DrawList& list, PixelRect area) const {
    list.Begin(WorldToPixels(area), VisibleBounds(area), ViewportPixels(area));
}

}  // namespace engine
