/*
 * Tracks a page's filled outline as segments, left to right, that together span its width. Insert
 * tries each segment's left edge through FitAt, then raises the outline under the chosen spot.
 * Gaps buried beneath a placed rectangle stay unused until Clear starts the page over.
 */
#include "engine/render/atlas_packer.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height) : width_(width), height_(height) { Clear(); }

void AtlasPacker::Clear() {
    skyline_.assign(1, Segment{0, 0, width_});
    used_ = 0;
}

float AtlasPacker::Occupancy() const {
    // Widened before multiplying, so a large page can't overflow int.
    long long area = static_cast<long long>(width_) * height_;
    return area > 0 ? static_cast<float>(used_) / static_cast<float>(area) : 0;
}

std::optional<int> AtlasPacker::FitAt(size_t i, int w, int h) const {
    int x = skyline_[i].x;
    if (x + w > width_) return std::nullopt;
    int y = 0;
    // The rectangle rests on the highest segment it spans: 50 wide over widths 30 and 40 at
    // heights 10 and 25, it sits at 25.
    for (int remaining = w; remaining > 0; ++i) {
        if (i >= skyline_.size()) return std::nullopt;
        y = std::max(y, skyline_[i].y);
        remaining -= skyline_[i].width;
    }
    if (y + h > height_) return std::nullopt;
    return y;
}

std::optional<PixelRect> AtlasPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    size_t best = skyline_.size();
    int bestY = 0;
    for (size_t i = 0; i < skyline_.size(); ++i) {
        auto y = FitAt(i, w, h);
        // Strictly lower, so a tie keeps the spot found first.
        if (y && (best == skyline_.size() || *y < bestY)) best = i, bestY = *y;
    }
    if (best == skyline_.size()) return std::nullopt;

    PixelRect placed{skyline_[best].x, bestY, w, h};
    // The new segment covers [x, x + w) at its top; those it hides shrink or go.
    Segment top{placed.x, bestY + h, w};
    size_t i = best;
    int coveredTo = placed.x + w;
    while (i < skyline_.size() && skyline_[i].x < coveredTo) {
        int end = skyline_[i].x + skyline_[i].width;
        if (end <= coveredTo) {
            skyline_.erase(skyline_.begin() + static_cast<long>(i));
        } else {
            // A segment over [0, 100) under a 30-wide rectangle at 0 keeps [30, 100).
            skyline_[i].width = end - coveredTo;
            skyline_[i].x = coveredTo;
            break;
        }
    }
    skyline_.insert(skyline_.begin() + static_cast<long>(best), top);
    // Neighbours at one height merge, so later searches stay short.
    for (size_t k = 0; k + 1 < skyline_.size();) {
        // After a merge k stays put, since the widened segment may match its next neighbour too.
        if (skyline_[k].y == skyline_[k + 1].y) {
            skyline_[k].width += skyline_[k + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<long>(k + 1));
        } else {
            ++k;
        }
    }
    used_ += static_cast<long long>(w) * h;
    return placed;
}

}  // namespace engine
