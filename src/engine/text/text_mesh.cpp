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

    TextMesh Build() {
        for (const PlacedGlyph& glyph : layout_.glyphs)
            if (Visible(glyph.character)) AddGlyph(glyph);
        TextMesh mesh;
        Emit(outlines_, mesh);
        Emit(fills_, mesh);
        for (const InlineSprite& sprite : layout_.sprites)
            if (Visible(sprite.character)) mesh.sprites.push_back(sprite);
        mesh.spriteAlpha = look_.alpha;
        return mesh;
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

    // Quads of one layer, batched by page in the order the pages first appear.
    static void Emit(const std::vector<Quad>& quads, TextMesh& mesh) {
        size_t firstOfLayer = mesh.batches.size();
        for (const Quad& q : quads) {
            auto batch = std::find_if(mesh.batches.begin() + firstOfLayer, mesh.batches.end(),
                                      [&](const TextBatch& b) { return b.page == q.page; });
            if (batch == mesh.batches.end()) {
                mesh.batches.push_back({q.page, {}, {}});
                batch = mesh.batches.end() - 1;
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
    std::vector<Quad> outlines_, fills_;
};

}  // namespace

TextMesh TextMesh::Build(const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                         float pixelsPerUnit) {
    return MeshBuilder(layout, look, fonts, pixelsPerUnit).Build();
}

}  // namespace engine
