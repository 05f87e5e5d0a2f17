// The box over a mesh's vertices, taken one vertex at a time: for the draw list's finish and for
// writers that box their mesh as they make it. Both go through this one type, so that a box kept by
// a writer has the bits that the finish would have taken from the same vertices.
#pragma once
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/math/vec2.h"
#include "engine/render/draw_list.h"

namespace engine {

// Each axis's least and greatest place as std::min(box, p) and std::max(box, p) take them, in the
// order the vertices come. With the processor's lanes both axes go at once: its min and max
// instructions answer as those do, also for NaN and signed zeros, and each is one instruction
// where the compiler otherwise blends the four sides of the box as one.
class PixelBoxTaker {
public:
#if defined(__SSE__)
    void Take(Vec2 p) {
        const __m128 q = _mm_setr_ps(p.x, p.y, 0, 0);
        lo_ = _mm_min_ps(q, lo_);  // q < lo ? q : lo, as std::min(lo, q)
        hi_ = _mm_max_ps(q, hi_);  // q > hi ? q : hi, as std::max(hi, q)
    }
    DrawList::PixelBox Box() const {
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, lo_);
        _mm_store_ps(hi, hi_);
        return {lo[0], lo[1], hi[0], hi[1]};
    }

private:
    __m128 lo_ = _mm_set1_ps(1e30f);
    __m128 hi_ = _mm_set1_ps(-1e30f);
#else
    void Take(Vec2 p) { box_.Take(p); }
    DrawList::PixelBox Box() const { return box_; }

private:
    DrawList::PixelBox box_;
#endif
};

}  // namespace engine
