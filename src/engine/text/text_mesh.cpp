#include "engine/text/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_library.h"

namespace engine {
namespace {

// Of a stroke centred on the glyph's edge, the share that shows outside the fill.
constexpr float kShownShareOfStroke = 0.5f;

// The colours at a glyph box's four corners.
struct Corners {
    Color topLeft, topRight, bottomRight, bottomLeft;

    static Corners Flat(Color color) { return {color, color, color, color}; }
};

struct Quad {
    int page;
    Rect box;  // canvas units
    const AtlasGlyph* glyph;
    Corners colors;
};

class MeshBuilder {
public:
    MeshBuilder(const TextLayout& layout, const TextLook& look, FontLibrary& fonts, float pixelsPerUnit)
        : layout_(layout),
          look_(look),
          fonts_(fonts),
          pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {}

    // Into mesh, whose buffers are kept: a label that changes its text or size often (a damage
    // number) builds its meshes without allocating once its buffers are large enough.
    void Build(TextMesh& mesh) {
        outlines_.clear();
        fills_.clear();
        for (const PlacedGlyph& glyph : layout_.glyphs)
            if (Visible(glyph.character)) AddGlyph(glyph);
        size_t used = 0;
        Emit(outlines_, mesh, used);
        Emit(fills_, mesh, used);
        mesh.batches.resize(used);
        mesh.sprites.clear();
        for (const InlineSprite& sprite : layout_.sprites)
            if (Visible(sprite.character)) mesh.sprites.push_back(sprite);
        mesh.spriteAlpha = look_.alpha;
    }

private:
    bool Visible(int character) const {
        return look_.visibleCharacters < 0 || character < look_.visibleCharacters;
    }

    void AddGlyph(const PlacedGlyph& glyph) {
        // Rasterised at whole pixel sizes as seen on the target; `scale` takes pixels back to units.
        int rasterPx = std::max(1, int(std::lround(glyph.size * pixelsPerUnit_)));
        float scale = glyph.size / rasterPx;
        const TextStyle& style = layout_.text.styles[glyph.style];
        Color color = style.color.value_or(look_.color);
        color.a *= look_.alpha;

        const AtlasGlyph& fill = fonts_.Glyph(glyph.face, glyph.codepoint, rasterPx, 0, glyph.bold);
        Rect box = Place(glyph, fill, scale);
        if (fill.page >= 0) fills_.push_back({fill.page, box, &fill, Shade(color, glyph.line, box)});
        if (look_.outlineWidth <= 0) return;
        float ringWidth = look_.outlineWidth * kShownShareOfStroke * layout_.scale * pixelsPerUnit_;
        int outlinePx = std::max(1, int(std::lround(ringWidth)));
        const AtlasGlyph& ring = fonts_.Glyph(glyph.face, glyph.codepoint, rasterPx, outlinePx, glyph.bold);
        if (ring.page < 0) return;
        Color outline = look_.outlineColor;
        outline.a *= color.a;
        outlines_.push_back({ring.page, Place(glyph, ring, scale), &ring, Corners::Flat(outline)});
    }

    static Rect Place(const PlacedGlyph& glyph, const AtlasGlyph& atlas, float scale) {
        float top = glyph.pen.y + atlas.top * scale;
        float height = atlas.height * scale;
        return {glyph.pen.x + atlas.left * scale, top - height, atlas.width * scale, height};
    }

    // The colours at the corners of a glyph's box: a line gradient runs over the line's height, a
    // corner gradient over the glyph's own box.
    Corners Shade(Color color, int line, const Rect& box) const {
        if (!look_.gradient) return Corners::Flat(color);
        if (look_.cornerGradient)
            return {color * look_.gradientTop, color * look_.gradientTopRight,
                    color * look_.gradientBottomRight, color * look_.gradientBottom};
        const TextLine& l = layout_.lines[line];
        float bottom = l.baseline - l.descent, height = std::max(1e-3f, l.ascent + l.descent);
        auto at = [&](float y) {
            float t = std::clamp((y - bottom) / height, 0.f, 1.f);
            return color * Color::Lerp(look_.gradientBottom, look_.gradientTop, t);
        };
        const Color top = at(box.Top()), low = at(box.Bottom());
        return {top, top, low, low};
    }

    // Quads of one layer, batched by page in the order the pages first appear, into the batches
    // from `used` on (reused with their buffers where the mesh has them).
    static void Emit(const std::vector<Quad>& quads, TextMesh& mesh, size_t& used) {
        const size_t firstOfLayer = used;
        for (size_t index = 0; index < quads.size(); ++index) {
            const Quad& q = quads[index];
            auto end = mesh.batches.begin() + static_cast<std::ptrdiff_t>(used);
            auto batch = std::find_if(mesh.batches.begin() + static_cast<std::ptrdiff_t>(firstOfLayer), end,
                                      [&](const TextBatch& b) { return b.page == q.page; });
            if (batch == end) {
                if (used == mesh.batches.size()) mesh.batches.emplace_back();
                batch = mesh.batches.begin() + static_cast<std::ptrdiff_t>(used++);
                batch->page = q.page;
                batch->vertices.clear();
                batch->indices.clear();
                // Room at once for the rest of the layer, which may all be on this page: a new
                // mesh then takes one block for each buffer instead of growing quad by quad.
                const size_t rest = quads.size() - index;
                batch->vertices.reserve(4 * rest);
                batch->indices.reserve(6 * rest);
            }
            auto base = uint32_t(batch->vertices.size());
            const AtlasGlyph& g = *q.glyph;
            const Corners& c = q.colors;
            batch->vertices.push_back({{q.box.Left(), q.box.Top()}, Rgba8::From(c.topLeft), {g.u0, g.v0}});
            batch->vertices.push_back({{q.box.Right(), q.box.Top()}, Rgba8::From(c.topRight), {g.u1, g.v0}});
            batch->vertices.push_back(
                {{q.box.Right(), q.box.Bottom()}, Rgba8::From(c.bottomRight), {g.u1, g.v1}});
            batch->vertices.push_back(
                {{q.box.Left(), q.box.Bottom()}, Rgba8::From(c.bottomLeft), {g.u0, g.v1}});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch->indices.push_back(base + i);
        }
    }

    const TextLayout& layout_;
    const TextLook& look_;
    FontLibrary& fonts_;
    float pixelsPerUnit_;
    // Shared by every build on this thread, so that they keep their room.
    static thread_local std::vector<Quad> outlines_, fills_;
};

thread_local std::vector<Quad> MeshBuilder::outlines_;
thread_local std::vector<Quad> MeshBuilder::fills_;

}  // namespace

TextMesh TextMesh::Build(const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                         float pixelsPerUnit) {
    TextMesh mesh;
    mesh.Rebuild(layout, look, fonts, pixelsPerUnit);
    return mesh;
}

void TextMesh::Rebuild(const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                       float pixelsPerUnit) {
    MeshBuilder(layout, look, fonts, pixelsPerUnit).Build(*this);
}

}  // namespace engine
