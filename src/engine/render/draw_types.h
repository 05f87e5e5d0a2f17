// The plain values that every drawing source shares: texture handles, vertices, blend modes and
// sort keys. Text, widgets and art build meshes out of these without knowing the renderer.
#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/values/enum_names.h"

namespace engine {

// A texture owned by the Renderer. Slot plus generation, so a handle to a destroyed texture is
// recognised instead of drawing whatever took its place. The zero handle means "no texture":
// the triangles are drawn in their vertex colours alone.
struct TextureId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr explicit operator bool() const { return slot != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

// Edges that keep their size when a sliced sprite stretches, in the picture's own units (an
// SVG's, or the pixels of a bitmap).
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// Alpha: straight alpha over what is there. Additive: glows, sparks, flashes. Multiply: shadows
// and tinting washes.
CB_ENUM(BlendMode, uint8_t, Alpha, Additive, Multiply)

// Vertex colour as four bytes in memory order r, g, b, a (the layout the device takes as is).
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static Rgba8 From(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
    constexpr bool operator==(const Rgba8&) const = default;
};

// One vertex of a textured triangle, in target pixels (y down) once it is in a DrawList, or in
// local units (y up) when a mesh is handed over as plain data.
struct Vertex {
    Vec2 position;
    Rgba8 color;
    Vec2 uv;
};

// Where a drawable sorts: first by sorting layer (see SortingLayers), then by order within it.
// Equal keys keep the order of submission.
struct SortKey {
    int16_t layer = 0;
    int16_t order = 0;

    constexpr bool operator==(const SortKey&) const = default;
    constexpr uint32_t Packed() const {
        return (static_cast<uint32_t>(static_cast<uint16_t>(layer ^ int16_t(-32768))) << 16) |
               static_cast<uint16_t>(order ^ int16_t(-32768));
    }
};

// A rectangle of target pixels (y down, from the top left), as the device clips and reads.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// A region of a texture: the texture and the uv corners (u0, v0 at the top left of the image).
struct TextureRegion {
    TextureId texture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Size in texture pixels, for sources that have one (atlas entries, files).
    float pixelWidth = 0, pixelHeight = 0;
};

}  // namespace engine
