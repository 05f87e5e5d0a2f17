// The vertex half of a grey pass; the texture half is the atlas's grey entries (DrawList::grey).
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/luma.h"

namespace engine {

void DrawList::GreyVertices(size_t first, float alpha) {
    const float share = std::clamp(alpha, 0.0f, 1.0f);
    for (size_t i = first; i < vertexCount_; ++i) {
        Rgba8& c = vertices_[i].color;
        // The atlas's own weights, so tinted and untinted sprites grey alike.
        c.r = c.g = c.b = Luma(c.r, c.g, c.b);
        c.a = static_cast<uint8_t>(std::lround(c.a * share));
    }
}

}  // namespace engine
