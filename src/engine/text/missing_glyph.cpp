/*
 * Both functions share one set of em proportions, so the measured box and the drawn one agree up
 * to pixel rounding and minimum sizes.
 */
#include "engine/text/missing_glyph.h"

#include <algorithm>
#include <cmath>

namespace engine::missing_glyph {
namespace {

// In ems.
constexpr float kLeft = 0.06f, kWidth = 0.5f, kHeight = 0.7f, kStroke = 0.07f, kAdvance = 0.62f;

}  // namespace

GlyphMetrics Metrics() { return {kAdvance, kLeft, kLeft + kWidth, 0, kHeight}; }

GlyphBitmap Draw(int sizePx, int outlinePx) {
    GlyphBitmap box;
    // The outline widens the ring outwards and inwards, hence twice: 20 px with outline 2 gives 1
    // + 4 = 5.
    int stroke = std::max(1, int(std::lround(kStroke * sizePx))) + 2 * outlinePx;
    // Without an outline, at least 3 pixels leave a hole inside a one-pixel ring.
    box.width = std::max(3, int(std::lround(kWidth * sizePx))) + 2 * outlinePx;
    box.height = std::max(3, int(std::lround(kHeight * sizePx))) + 2 * outlinePx;
    box.left = int(std::lround(kLeft * sizePx)) - outlinePx;
    // Only the outline reaches below the baseline: height 18, outline 2, top 16.
    box.top = box.height - outlinePx;
    box.alpha.assign(size_t(box.width) * box.height, 0);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            bool ring = x < stroke || y < stroke || x >= box.width - stroke || y >= box.height - stroke;
            if (ring) box.alpha[size_t(y) * box.width + x] = 255;
        }
    return box;
}

}  // namespace engine::missing_glyph
