// For tests that read back a drawn frame: how many pixels show a colour, give or take a little
// for filtering and blending at the edges.
#pragma once
#include <cmath>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace engine::testing {

// Pixels whose red, green and blue differ from `wanted` by less than `tolerance` in sum.
inline int CountNear(const Image& image, Color wanted, float tolerance = 0.05f) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color c = image.At(x, y);
            if (std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b) < tolerance)
                ++count;
        }
    return count;
}

}  // namespace engine::testing
