// Writes a line through points as one strip of quads: mitred joins (cut back at sharp corners),
// width and colour along its length, open or closed, its texture stretched once or tiled by
// length (dashes). The device can't repeat a texture, so tiling splits the strip at each repeat.
#pragma once
#include <cstdint>
#include <span>

#include "engine/math/affine.h"
#include "engine/render/color_gradient.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;

enum class LineTextureMode : uint8_t { Stretch, Tile };

struct LineStyle {
    float width = 1;        // local units
    FloatCurve widthCurve;  // times width, over the line's length 0..1
    Color color = Color::White();
    ColorGradient colors;  // times color, over the length
    bool loop = false;     // joins the last point back to the first
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1;     // local units one repeat of the texture covers
    float textureOffset = 0;  // in repeats, moves the pattern along the line
    TextureRegion region;     // no texture: plain colour
    BlendMode blend = BlendMode::Alpha;
    SortKey key;
};

class Polyline {
public:
    // A join is never longer than this many half widths, so hairpins don't spike.
    static constexpr float kMiterLimit = 2;

    // points in local units, placed by toWorld. widths and colors, when given (one per point),
    // replace the style's curve and gradient.
    static void Write(DrawList& list, std::span<const Vec2> points, const Affine& toWorld,
                      const LineStyle& style, std::span<const float> widths = {},
                      std::span<const Color> colors = {});
    // The length of the line, closing segment included when it loops.
    static float Length(std::span<const Vec2> points, bool loop);
};

}  // namespace engine
