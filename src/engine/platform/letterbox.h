// Where the fixed portrait canvas sits in a window of any size: scaled to fit, centred, with bars
// on the sides that don't match. Converts between window pixels (y down) and canvas units (y up).
#pragma once
#include <algorithm>

#include "engine/math/vec2.h"
#include "engine/render/draw_types.h"

namespace engine {

struct Letterbox {
    static constexpr Vec2 kCanvasSize{1440, 3040};

    PixelRect area;   // the canvas, in window pixels
    float scale = 1;  // window pixels per canvas unit
    Vec2 canvas = kCanvasSize;

    static Letterbox Fit(int pixelWidth, int pixelHeight, Vec2 canvasSize = kCanvasSize) {
        Letterbox box;
        box.canvas = canvasSize;
        box.scale = std::max(0.f, std::min(pixelWidth / canvasSize.x, pixelHeight / canvasSize.y));
        int w = static_cast<int>(canvasSize.x * box.scale + 0.5f);
        int h = static_cast<int>(canvasSize.y * box.scale + 0.5f);
        box.area = {(pixelWidth - w) / 2, (pixelHeight - h) / 2, w, h};
        return box;
    }
    Vec2 PixelToCanvas(Vec2 pixel) const {
        if (scale <= 0) return {};
        return {(pixel.x - area.x) / scale, canvas.y - (pixel.y - area.y) / scale};
    }
    Vec2 CanvasToPixel(Vec2 point) const {
        return {area.x + point.x * scale, area.y + (canvas.y - point.y) * scale};
    }
};

}  // namespace engine
