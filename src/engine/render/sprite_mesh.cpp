#include "engine/render/sprite_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/rect.h"
#include "engine/render/draw_list.h"

namespace engine {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Maps a point of the unit square (y up) onto the sprite: position through the transform, uv
// into the region (flips applied).
struct UnitMapper {
    Affine toPixels;
    Vec2 origin, size;
    float u0, u1, vTop, vBottom;
    Rgba8 color;

    UnitMapper(const SpriteDraw& s, const Affine& pixels) : toPixels(pixels), color(Rgba8::From(s.tint)) {
        size = s.size;
        origin = {-s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
        u0 = s.flipX ? s.region.u1 : s.region.u0;
        u1 = s.flipX ? s.region.u0 : s.region.u1;
        vTop = s.flipY ? s.region.v1 : s.region.v0;
        vBottom = s.flipY ? s.region.v0 : s.region.v1;
    }
    Vertex At(float nx, float ny) const {
        Vec2 local{origin.x + nx * size.x, origin.y + ny * size.y};
        return {toPixels.Apply(local), color, {u0 + (u1 - u0) * nx, vBottom + (vTop - vBottom) * ny}};
    }
};

// A sliced sprite's four grid lines each way, as shares of the sprite and the matching shares of
// its region: the edges keep the region's border in pixels, and the middle stretches.
struct SliceGrid {
    float nx[4], ny[4], tx[4], ty[4];
};

SliceGrid SliceGridOf(const SpriteDraw& sprite) {
    const TextureRegion& r = sprite.region;
    SliceBorder b = sprite.border;
    if (sprite.flipX) std::swap(b.left, b.right);
    if (sprite.flipY) std::swap(b.bottom, b.top);
    Vec2 natural = sprite.naturalSize.x > 0 && sprite.naturalSize.y > 0 ? sprite.naturalSize
                                                                        : Vec2{r.pixelWidth, r.pixelHeight};
    float pw = std::max(natural.x, 1e-3f), ph = std::max(natural.y, 1e-3f);

    // Edges in local units; when the sprite is smaller than its two edges, both shrink alike.
    float w = std::abs(sprite.size.x), h = std::abs(sprite.size.y);
    float left = b.left * sprite.borderScale, right = b.right * sprite.borderScale;
    float bottom = b.bottom * sprite.borderScale, top = b.top * sprite.borderScale;
    if (left + right > w) {
        float k = w / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > h) {
        float k = h / (bottom + top);
        bottom *= k, top *= k;
    }
    return {{0, left / w, 1 - right / w, 1},
            {0, bottom / h, 1 - top / h, 1},
            {0, b.left / pw, 1 - b.right / pw, 1},
            {0, b.bottom / ph, 1 - b.top / ph, 1}};
}

// The grid's sixteen corners, row by row from the bottom.
void WriteGridVertices(const DrawList::MeshSpan& mesh, const SliceGrid& grid, const UnitMapper& map) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            Vertex v = map.At(grid.nx[col], grid.ny[row]);
            // uv from the region shares, not the sprite shares: the corners keep their pixels.
            v.uv = map.At(grid.tx[col], grid.ty[row]).uv;
            mesh.vertices[row * 4 + col] = v;
        }
    }
}

// The grid's nine quads, two triangles each.
void WriteGridQuads(const DrawList::MeshSpan& mesh) {
    int32_t* out = mesh.indices;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            int32_t i = mesh.baseVertex + row * 4 + col;
            int32_t quad[6] = {i, i + 1, i + 5, i, i + 5, i + 4};
            out = std::copy(quad, quad + 6, out);
        }
    }
}

// Where the ray from the square's centre at angle meets its edge.
Vec2 EdgePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

float OriginAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return kTwoPi / 4;
        case FillOrigin::Left:
            return kTwoPi / 2;
        case FillOrigin::Bottom:
            return kTwoPi * 3 / 4;
    }
    return 0;
}

// A bar: the quad cut short, from the origin's side.
void WriteBar(DrawList& list, const SpriteDraw& sprite, const UnitMapper& map, float amount) {
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    bool horizontal = sprite.fillMethod == FillMethod::Horizontal;
    if (horizontal && sprite.fillOrigin == FillOrigin::Right) {
        x0 = 1 - amount;
    } else if (horizontal) {
        x1 = amount;
    } else if (sprite.fillOrigin == FillOrigin::Top) {
        y0 = 1 - amount;
    } else {
        y1 = amount;
    }
    Vertex* v = list.AddQuad(sprite.region.texture, sprite.blend, sprite.key);
    v[0] = map.At(x0, y1);
    v[1] = map.At(x1, y1);
    v[2] = map.At(x1, y0);
    v[3] = map.At(x0, y0);
}

// A radial fill is a fan from the centre over the swept part of the square. Its outline runs
// from the start ray's edge point past each corner inside the sweep to the end ray's: at most
// the two ray points and the four corners.
constexpr int kMaxFanOutline = 7;

int SweptOutline(const SpriteDraw& sprite, float amount, Vec2 (&outline)[kMaxFanOutline]) {
    float start = OriginAngle(sprite.fillOrigin);
    float direction = sprite.fillClockwise ? -1.f : 1.f;
    float sweep = amount * kTwoPi;
    int count = 0;
    outline[count++] = EdgePoint(start);
    for (int step = 1; step <= 4; ++step) {
        // The next corner after start, in the sweep's direction.
        float base = std::floor((start - kTwoPi / 8) / (kTwoPi / 4));
        float cornerAngle = direction > 0 ? (base + step) * (kTwoPi / 4) + kTwoPi / 8
                                          : (base + 1 - step) * (kTwoPi / 4) + kTwoPi / 8;
        float travelled = (cornerAngle - start) * direction;
        if (travelled <= 0) travelled += kTwoPi;
        if (travelled >= sweep) break;
        outline[count++] = EdgePoint(cornerAngle);
    }
    outline[count++] = EdgePoint(start + direction * sweep);
    return count;
}

void WriteFan(DrawList& list, const SpriteDraw& sprite, const UnitMapper& map, const Vec2* outline,
              int count) {
    DrawList::MeshSpan mesh =
        list.AddMesh(sprite.region.texture, sprite.blend, sprite.key, count + 1, (count - 1) * 3);
    mesh.vertices[0] = map.At(0.5f, 0.5f);
    for (int i = 0; i < count; ++i) mesh.vertices[i + 1] = map.At(outline[i].x, outline[i].y);
    for (int i = 0; i < count - 1; ++i) {
        mesh.indices[i * 3] = mesh.baseVertex;
        mesh.indices[i * 3 + 1] = mesh.baseVertex + i + 1;
        mesh.indices[i * 3 + 2] = mesh.baseVertex + i + 2;
    }
}
}  // namespace

Rect SpriteMesh::Bounds(const Affine& transform, Vec2 size, Vec2 pivot) {
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 hi = lo + size;
    Vec2 c[4] = {transform.Apply(lo), transform.Apply({hi.x, lo.y}), transform.Apply(hi),
                 transform.Apply({lo.x, hi.y})};
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

bool SpriteMesh::Write(DrawList& list, const SpriteDraw& sprite) {
    if (sprite.size.x == 0 || sprite.size.y == 0 || sprite.tint.a <= 0) return false;
    Affine toPixels = list.View() * sprite.transform;
    switch (sprite.mode) {
        case SpriteMode::Sliced:
            if (sprite.border.IsZero()) break;
            WriteSliced(list, sprite, toPixels);
            return true;
        case SpriteMode::Filled:
            if (sprite.fillMethod != FillMethod::Radial && !sprite.border.IsZero())
                return WriteSlicedBar(list, sprite, toPixels);
            if (sprite.fillAmount < 1) return WriteFilled(list, sprite, toPixels);
            break;
        case SpriteMode::Simple:
            break;
    }
    WriteSimple(list, sprite, toPixels);
    return true;
}

void SpriteMesh::WriteSimple(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels) {
    UnitMapper map(sprite, toPixels);
    Vertex* v = list.AddQuad(sprite.region.texture, sprite.blend, sprite.key);
    v[0] = map.At(0, 1);
    v[1] = map.At(1, 1);
    v[2] = map.At(1, 0);
    v[3] = map.At(0, 0);
}

void SpriteMesh::WriteSliced(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels) {
    const SliceGrid grid = SliceGridOf(sprite);
    UnitMapper map(sprite, toPixels);
    DrawList::MeshSpan mesh = list.AddMesh(sprite.region.texture, sprite.blend, sprite.key, 16, 54);
    WriteGridVertices(mesh, grid, map);
    WriteGridQuads(mesh);
}

bool SpriteMesh::WriteSlicedBar(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels) {
    float amount = std::clamp(sprite.fillAmount, 0.f, 1.f);
    if (amount <= 0) return false;
    // Drawn sliced at the filled length, so a bar keeps its rounded ends at every value; the
    // pivot moves so that the origin's side stays where it was.
    SpriteDraw bar = sprite;
    bool horizontal = sprite.fillMethod == FillMethod::Horizontal;
    float& length = horizontal ? bar.size.x : bar.size.y;
    float& pivot = horizontal ? bar.pivot.x : bar.pivot.y;
    bool fromFar = sprite.fillOrigin == (horizontal ? FillOrigin::Right : FillOrigin::Top);
    length *= amount;
    pivot = fromFar ? 1 - (1 - pivot) / amount : pivot / amount;
    WriteSliced(list, bar, toPixels);
    return true;
}

bool SpriteMesh::WriteFilled(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels) {
    float amount = std::clamp(sprite.fillAmount, 0.f, 1.f);
    if (amount <= 0) return false;
    UnitMapper map(sprite, toPixels);
    if (sprite.fillMethod != FillMethod::Radial) {
        WriteBar(list, sprite, map, amount);
        return true;
    }
    Vec2 outline[kMaxFanOutline];
    int count = SweptOutline(sprite, amount, outline);
    WriteFan(list, sprite, map, outline, count);
    return true;
}

}  // namespace engine
