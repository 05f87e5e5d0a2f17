#include "engine/text/text_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <x86intrin.h>

#include "engine/text/font_library.h"
#include "engine/values/cache_line.h"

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
    uint32_t source;  // index of the laid-out glyph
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
// page's end needs four batches, and its lists grew to them one copy at a time.
constexpr size_t kBatchesAtFirstGrowth = 4;

// Room for `size` batches in one of a mesh's lists, grown to at least kBatchesAtFirstGrowth.
bool probeOld = false;
void MakeRoom(std::vector<TextBatch>& batches, size_t size) {
    if (!probeOld && batches.capacity() < size)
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
        size_t used = 0;
        mesh.quads.clear();
        if (mesh.keepsQuads) mesh.quads.reserve(outlines_.size() + fills_.size());
        Emit(outlines_, true, mesh, used);
        Emit(fills_, false, mesh, used);
        if (mesh.batches.size() > used)
            MakeRoom(mesh.spareBatches, mesh.spareBatches.size() + mesh.batches.size() - used);
        while (mesh.batches.size() > used) {
            mesh.spareBatches.push_back(std::move(mesh.batches.back()));
            mesh.batches.pop_back();
        }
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

    // One batch more, a spare one with its buffers when the mesh has one. A mesh's first batch
    // takes room for itself alone, as most labels need no more.
    static void TakeBatch(TextMesh& mesh) {
        if (!mesh.batches.empty()) MakeRoom(mesh.batches, mesh.batches.size() + 1);
        if (mesh.spareBatches.empty()) {
            mesh.batches.emplace_back();
            return;
        }
        mesh.batches.push_back(std::move(mesh.spareBatches.back()));
        mesh.spareBatches.pop_back();
    }

    // Quads of one layer, batched by page in the order the pages first appear, into the batches
    // from `used` on (reused with their buffers where the mesh has them).
    static void Emit(const std::vector<Quad>& quads, bool outlines, TextMesh& mesh, size_t& used) {
        const size_t firstOfLayer = used;
        for (size_t index = 0; index < quads.size(); ++index) {
            const Quad& q = quads[index];
            auto end = mesh.batches.begin() + static_cast<std::ptrdiff_t>(used);
            auto batch = std::find_if(mesh.batches.begin() + static_cast<std::ptrdiff_t>(firstOfLayer), end,
                                      [&](const TextBatch& b) { return b.page == q.page; });
            if (batch == end) {
                if (used == mesh.batches.size()) TakeBatch(mesh);
                batch = mesh.batches.begin() + static_cast<std::ptrdiff_t>(used++);
                batch->page = q.page;
                batch->outlines = outlines;
                batch->vertices.clear();
                // Room at once for the rest of the layer, which may all be on this page: a new
                // mesh then takes one block instead of growing quad by quad.
                batch->vertices.reserve(4 * (quads.size() - index));
            }
            auto base = uint32_t(batch->vertices.size());
            const AtlasGlyph& g = *q.glyph;
            batch->vertices.push_back({{q.box.Left(), q.box.Top()}, {}, {g.u0, g.v0}});
            batch->vertices.push_back({{q.box.Right(), q.box.Top()}, {}, {g.u1, g.v0}});
            batch->vertices.push_back({{q.box.Right(), q.box.Bottom()}, {}, {g.u1, g.v1}});
            batch->vertices.push_back({{q.box.Left(), q.box.Bottom()}, {}, {g.u0, g.v1}});
            Paint(&batch->vertices[base], q.colors);
            if (mesh.keepsQuads)
                mesh.quads.push_back({q.source, uint32_t(batch - mesh.batches.begin()), base});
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

namespace {
struct ProbeTicks {
    bool on = std::getenv("PROBE_COIN") != nullptr, swap = std::getenv("PROBE_SWAP") != nullptr;
    uint64_t ticks[2] = {}, calls[2] = {}, rng = 88172645463325252ull;
    void Say() {
        if (on) std::fprintf(stderr, "probe rebuild: old %llu calls %.1f ticks, new %llu calls %.1f ticks%s\n",
            (unsigned long long)calls[0], calls[0] ? double(ticks[0]) / calls[0] : 0.0,
            (unsigned long long)calls[1], calls[1] ? double(ticks[1]) / calls[1] : 0.0, swap ? " (swapped)" : "");
    }
} probeTicks;
}  // namespace
void TextMesh::Rebuild(const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                       float pixelsPerUnit) {
    if (!probeTicks.on) { MeshBuilder(layout, look, fonts, pixelsPerUnit).Build(*this); return; }
    probeTicks.rng ^= probeTicks.rng << 13; probeTicks.rng ^= probeTicks.rng >> 7; probeTicks.rng ^= probeTicks.rng << 17;
    bool coin = probeTicks.rng & 1;
    probeOld = probeTicks.swap ? !coin : coin;
    const uint64_t start = __rdtsc();
    MeshBuilder(layout, look, fonts, pixelsPerUnit).Build(*this);
    const uint64_t spent = __rdtsc() - start;
    probeTicks.ticks[probeOld ? 0 : 1] += spent;
    ++probeTicks.calls[probeOld ? 0 : 1];
    const uint64_t all = probeTicks.calls[0] + probeTicks.calls[1];
    if (all % 2048 == 0) probeTicks.Say();
    probeOld = false;
}

void TextMesh::Fetch() const {
    for (const TextBatch& batch : batches)
        FetchLines(batch.vertices.data(), batch.vertices.size() * sizeof(Vertex));
}

void TextMesh::Recolour(const TextLayout& layout, const TextLook& look) {
    for (const QuadSource& quad : quads) {
        const PlacedGlyph& glyph = layout.glyphs[quad.glyph];
        TextBatch& batch = batches[quad.batch];
        Vertex* corners = &batch.vertices[quad.firstVertex];
        const Color color = FillColor(layout, look, glyph);
        // A fill's box runs from its first vertex's top to its third's bottom.
        Paint(corners, batch.outlines ? Corners::Flat(OutlineColor(look, color))
                                      : Shade(layout, look, color, glyph.line, corners[0].position.y,
                                              corners[2].position.y));
    }
    spriteAlpha = look.alpha;
}

}  // namespace engine
