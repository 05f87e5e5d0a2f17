// The vertex half of a grey pass; the texture half is the atlas's grey entries (DrawList::grey).
#include <cmath>

#include "engine/render/draw_list.h"

namespace engine {

void DrawList::GreyVertices(size_t first, float alpha) {
    const float share = std::clamp(alpha, 0.0f, 1.0f);
    for (size_t i = first; i < vertexCount_; ++i) {
        Rgba8& c = vertices_[i].color;
        // The weights of Image::Greyed, so tinted and untinted sprites grey alike.
        const auto luma = static_cast<uint8_t>((299u * c.r + 587u * c.g + 114u * c.b + 500u) / 1000u);
        c.r = c.g = c.b = luma;
        c.a = static_cast<uint8_t>(std::lround(c.a * share));
    }
}

}  // namespace engine
