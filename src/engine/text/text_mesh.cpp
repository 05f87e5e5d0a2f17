#include "engine/text/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_library.h"
#include "engine/values/cache_line.h"

namespace engine {
namespace {

constexpr uint32_t kVerticesPerQuad = 4;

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
    uint32_t source;     // index of the laid-out glyph
    uint32_t batch = 0;  // the mesh's batch it goes into, once the layer is sorted
};

// A glyph's fill before any gradient: its style's colour or the look's, times the look's alpha.
Color FillColor(const TextLayout& layout, const TextLook& look, const PlacedGlyph& glyph) {
    Color color = layout.text.styles[glyph.style].color.value_or(look.color);
    color.a *= look.alpha;
    return color;
}

Color OutlineColor(const TextLook& look, Color fill) {
    Color outline = look.outlineColor;
    outline.a *= fill.a;
    return outline;
}

// The colours at the corners of a fill's box, from its top and bottom: a line gradient runs over
// the line's height, a corner gradient over the glyph's own box.
Corners Shade(const TextLayout& layout, const TextLook& look, Color color, int line, float top,
              float bottom) {
    if (!look.gradient) return Corners::Flat(color);
    if (look.cornerGradient)
        return {color * look.gradientTop, color * look.gradientTopRight, color * look.gradientBottomRight,
                color * look.gradientBottom};
    const TextLine& l = layout.lines[line];
    float lineBottom = l.baseline - l.descent, height = std::max(1e-3f, l.ascent + l.descent);
    auto at = [&](float y) {
        float t = std::clamp((y - lineBottom) / height, 0.f, 1.f);
        return color * Color::Lerp(look.gradientBottom, look.gradientTop, t);
    };
    const Color high = at(top), low = at(bottom);
    return {high, high, low, low};
}

// A quad's four vertices, in the order they are emitted, take its corners' colours.
void Paint(Vertex* quad, const Corners& c) {
    quad[0].color = Rgba8::From(c.topLeft);
    quad[1].color = Rgba8::From(c.topRight);
    quad[2].color = Rgba8::From(c.bottomRight);
    quad[3].color = Rgba8::From(c.bottomLeft);
}

// Outlines and fills, each on two pages: a damage number whose digits fall on either side of a
// page's end needs four batches, and its list grew to them one copy at a time.
constexpr size_t kBatchesAtFirstGrowth = 4;

// Room for one batch more, grown to at least kBatchesAtFirstGrowth. A mesh's first batch takes
// room for itself alone, as most labels need no more.
void MakeRoomForOneMore(std::vector<TextBatch>& batches) {
    const size_t size = batches.size() + 1;
    if (!batches.empty() && batches.capacity() < size)
        batches.reserve(std::max({size, 2 * batches.capacity(), kBatchesAtFirstGrowth}));
}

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
        for (size_t i = 0; i < layout_.glyphs.size(); ++i)
            if (Visible(layout_.glyphs[i].character)) AddGlyph(layout_.glyphs[i], uint32_t(i));
        mesh.batches.clear();
        SortIntoBatches(outlines_, true, mesh);
        SortIntoBatches(fills_, false, mesh);
        LayOutBatches(mesh);
        mesh.quads.clear();
        if (mesh.keepsQuads) mesh.quads.reserve(outlines_.size() + fills_.size());
        Emit(outlines_, mesh);
        Emit(fills_, mesh);
        mesh.sprites.clear();
        for (const InlineSprite& sprite : layout_.sprites)
            if (Visible(sprite.character)) mesh.sprites.push_back(sprite);
        mesh.spriteAlpha = look_.alpha;
    }

private:
    bool Visible(int character) const {
        return look_.visibleCharacters < 0 || character < look_.visibleCharacters;
    }

    void AddGlyph(const PlacedGlyph& glyph, uint32_t source) {
        // Rasterised at whole pixel sizes as seen on the target; `scale` takes pixels back to units.
        int rasterPx = std::max(1, int(std::lround(glyph.size * pixelsPerUnit_)));
        float scale = glyph.size / rasterPx;
        const Color color = FillColor(layout_, look_, glyph);

        const AtlasGlyph& fill = fonts_.Glyph(glyph.face, glyph.codepoint, rasterPx, 0, glyph.bold);
        Rect box = Place(glyph, fill, scale);
        if (fill.page >= 0)
            fills_.push_back({fill.page, box, &fill,
                              Shade(layout_, look_, color, glyph.line, box.Top(), box.Bottom()), source});
        if (look_.outlineWidth <= 0) return;
        float ringWidth = look_.outlineWidth * kShownShareOfStroke * layout_.scale * pixelsPerUnit_;
        int outlinePx = std::max(1, int(std::lround(ringWidth)));
        const AtlasGlyph& ring = fonts_.Glyph(glyph.face, glyph.codepoint, rasterPx, outlinePx, glyph.bold);
        if (ring.page < 0) return;
        outlines_.push_back(
            {ring.page, Place(glyph, ring, scale), &ring, Corners::Flat(OutlineColor(look_, color)), source});
    }

    static Rect Place(const PlacedGlyph& glyph, const AtlasGlyph& atlas, float scale) {
        float top = glyph.pen.y + atlas.top * scale;
        float height = atlas.height * scale;
        return {glyph.pen.x + atlas.left * scale, top - height, atlas.width * scale, height};
    }

    // Each quad of one layer to a batch of its page, in the order the pages first appear, each
    // batch counting the vertices it will hold.
    static void SortIntoBatches(std::vector<Quad>& quads, bool outlines, TextMesh& mesh) {
        const auto firstOfLayer = static_cast<std::ptrdiff_t>(mesh.batches.size());
        for (Quad& q : quads) {
            auto batch = std::find_if(mesh.batches.begin() + firstOfLayer, mesh.batches.end(),
                                      [&](const TextBatch& b) { return b.page == q.page; });
            if (batch == mesh.batches.end()) {
                MakeRoomForOneMore(mesh.batches);
                mesh.batches.push_back({.page = q.page, .outlines = outlines});
                batch = mesh.batches.end() - 1;
            }
            batch->vertexCount += kVerticesPerQuad;
            q.batch = uint32_t(batch - mesh.batches.begin());
        }
    }

    // The batches one after another in the mesh's vertices, each left empty for Emit to fill.
    static void LayOutBatches(TextMesh& mesh) {
        uint32_t first = 0;
        for (TextBatch& batch : mesh.batches) {
            batch.firstVertex = first;
            first += batch.vertexCount;
            batch.vertexCount = 0;
        }
        mesh.vertices.resize(first);
    }

    // A layer's quads, each at the end of its batch.
    static void Emit(const std::vector<Quad>& quads, TextMesh& mesh) {
        for (const Quad& q : quads) {
            TextBatch& batch = mesh.batches[q.batch];
            const uint32_t base = batch.firstVertex + batch.vertexCount;
            batch.vertexCount += kVerticesPerQuad;
            Vertex* quad = &mesh.vertices[base];
            const AtlasGlyph& g = *q.glyph;
            quad[0] = {{q.box.Left(), q.box.Top()}, {}, {g.u0, g.v0}};
            quad[1] = {{q.box.Right(), q.box.Top()}, {}, {g.u1, g.v0}};
            quad[2] = {{q.box.Right(), q.box.Bottom()}, {}, {g.u1, g.v1}};
            quad[3] = {{q.box.Left(), q.box.Bottom()}, {}, {g.u0, g.v1}};
            Paint(quad, q.colors);
            if (mesh.keepsQuads) mesh.quads.push_back({q.source, q.batch, base});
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

void TextMesh::ReserveGlyphs(size_t glyphs) {
    constexpr size_t kQuadsAGlyph = 2;  // its fill and its outline
    vertices.reserve(glyphs * kQuadsAGlyph * kVerticesPerQuad);
}

void TextMesh::Fetch() const { FetchLines(vertices.data(), vertices.size() * sizeof(Vertex)); }

void TextMesh::Recolour(const TextLayout& layout, const TextLook& look) {
    for (const QuadSource& quad : quads) {
        const PlacedGlyph& glyph = layout.glyphs[quad.glyph];
        const TextBatch& batch = batches[quad.batch];
        Vertex* corners = &vertices[quad.firstVertex];
        const Color color = FillColor(layout, look, glyph);
        // A fill's box runs from its first vertex's top to its third's bottom.
        Paint(corners, batch.outlines ? Corners::Flat(OutlineColor(look, color))
                                      : Shade(layout, look, color, glyph.line, corners[0].position.y,
                                              corners[2].position.y));
    }
    spriteAlpha = look.alpha;
}

}  // namespace engine
