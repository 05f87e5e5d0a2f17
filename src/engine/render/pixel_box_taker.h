// The box over a mesh's vertices, taken as they come: for the draw list's finish and for writers
// that box their mesh as they make it. Both go through this one type, so that a box kept by a
// writer is the box that the finish would have taken of the same vertices.
#pragma once
#include <algorithm>
#include <span>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/math/vec2.h"
#include "engine/render/draw_list.h"

namespace engine {

// Each axis's least and greatest place, as std::min(box, p) and std::max(box, p) take them vertex
// by vertex. With the processor's lanes two vertices go at once, one in each half, and the halves
// meet at the end: its min and max answer as std::min and std::max do (a NaN place is passed over),
// so the box can differ from the one taken in order only in the sign of a zero, which no overlap
// test tells apart. The compiler, left to itself, blends the four sides as one at every vertex.
class PixelBoxTaker {
public:
    // The places of a mesh's vertices in their order, two at a time and a last one alone.
    void TakePlaces(std::span<const Vertex> vertices) {
        const Vertex* v = vertices.data();
        const Vertex* end = v + vertices.size();
        for (; end - v >= 2; v += 2) TakeTwo(v[0].position, v[1].position);
        if (v != end) Take(v->position);
    }
#if defined(__SSE__)
    void Take(Vec2 p) { TakeLanes(_mm_setr_ps(p.x, p.y, p.x, p.y)); }
    void TakeTwo(Vec2 a, Vec2 b) { TakeLanes(_mm_setr_ps(a.x, a.y, b.x, b.y)); }
    DrawList::PixelBox Box() const {
        alignas(16) float lo[4], hi[4];
        _mm_store_ps(lo, lo_);
        _mm_store_ps(hi, hi_);
        return {std::min(lo[0], lo[2]), std::min(lo[1], lo[3]), std::max(hi[0], hi[2]),
                std::max(hi[1], hi[3])};
    }

private:
    void TakeLanes(__m128 q) {
        lo_ = _mm_min_ps(q, lo_);  // q < lo ? q : lo, as std::min(lo, q)
        hi_ = _mm_max_ps(q, hi_);  // q > hi ? q : hi, as std::max(hi, q)
    }
    __m128 lo_ = _mm_set1_ps(1e30f);
    __m128 hi_ = _mm_set1_ps(-1e30f);
#else
    void Take(Vec2 p) { box_.Take(p); }
    void TakeTwo(Vec2 a, Vec2 b) { box_.Take(a), box_.Take(b); }
    DrawList::PixelBox Box() const { return box_; }

private:
    DrawList::PixelBox box_;
#endif
};

}  // namespace engine
