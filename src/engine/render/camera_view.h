// An orthographic view of the world: where it looks, how much it sees, its roll, and which part of
// its target it fills. Maps world units (y up) to target pixels and back, and bounds what it sees.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;

struct CameraView {
    Vec2 position;
    // World units from the centre to the top edge; the width follows the viewport's shape.
    float halfHeight = 1520;
    float roll = 0;  // radians, counter-clockwise
    // Share of the target area, from its bottom left (y up), like the canvas.
    Rect viewport{0, 0, 1, 1};

    // area: the target pixels the viewport is a share of (the letterboxed canvas on the window,
    // the whole texture for a render target).
    PixelRect ViewportPixels(PixelRect area) const;
    float PixelsPerUnit(PixelRect area) const;
    Affine WorldToPixels(PixelRect area) const;
    Affine PixelsToWorld(PixelRect area) const { return WorldToPixels(area).Inverse(); }
    // What the view can see, as an axis-aligned box (larger than the view when rolled).
    Rect VisibleBounds(PixelRect area) const;
    // Starts a DrawList pass through this view.
    void Begin(DrawList& list, PixelRect area) const;
};

}  // namespace engine
