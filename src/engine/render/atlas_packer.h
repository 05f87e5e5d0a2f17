// Places rectangles on a fixed page by the skyline rule: each goes where its top edge ends lowest
// (then leftmost), which keeps pages of mixed sprite sizes dense. Pure arithmetic.
#pragma once
#include <optional>
#include <vector>

#include "engine/render/draw_types.h"

namespace engine {

class AtlasPacker {
public:
    AtlasPacker(int width, int height);

    // A place for a w x h rectangle (y down from the top left), or nothing when it doesn't fit.
    std::optional<PixelRect> Insert(int w, int h);
    void Clear();
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Share of the page covered by placed rectangles.
    float Occupancy() const;

private:
    struct Segment {
        int x = 0, y = 0, width = 0;  // y: the skyline's height over [x, x + width)
    };
    // The lowest y at which a w-wide rectangle can sit from segment i; nothing past the edge.
    std::optional<int> FitAt(size_t i, int w, int h) const;

    int width_ = 0;
    int height_ = 0;
    long long used_ = 0;
    std::vector<Segment> skyline_;
};

}  // namespace engine
