#include "engine/text/probe_old_mesh.h"

#include <x86intrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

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
void MakeRoom(std::vector<OldTextBatch>& batches, size_t size) {
    if (batches.capacity() < size)
        batches.reserve(std::max({size, 2 * batches.capacity(), kBatchesAtFirstGrowth}));
}

class OldMeshBuilder {
public:
    OldMeshBuilder(const TextLayout& layout, const TextLook& look, FontLibrary& fonts, float pixelsPerUnit)
        : layout_(layout),
          look_(look),
          fonts_(fonts),
          pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {}

    // Into mesh, whose buffers are kept: a label that changes its text or size often (a damage
    // number) builds its meshes without allocating once its buffers are large enough.
    void Build(OldTextMesh& mesh) {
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
    static void TakeBatch(OldTextMesh& mesh) {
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
    static void Emit(const std::vector<Quad>& quads, bool outlines, OldTextMesh& mesh, size_t& used) {
        const size_t firstOfLayer = used;
        for (size_t index = 0; index < quads.size(); ++index) {
            const Quad& q = quads[index];
            auto end = mesh.batches.begin() + static_cast<std::ptrdiff_t>(used);
            auto batch = std::find_if(mesh.batches.begin() + static_cast<std::ptrdiff_t>(firstOfLayer), end,
                                      [&](const OldTextBatch& b) { return b.page == q.page; });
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

thread_local std::vector<Quad> OldMeshBuilder::outlines_;
thread_local std::vector<Quad> OldMeshBuilder::fills_;


struct Side { uint64_t ticks = 0, calls = 0; };
Side sides[2];  // 0 old, 1 new
std::mt19937_64 coin(12345);
}  // namespace

void ProbeRebuildBoth(TextMesh& mesh, OldTextMesh& old, const TextLayout& layout, const TextLook& look,
                      FontLibrary& fonts, float pixelsPerUnit) {
    static const bool ticks_on = std::getenv("PROBE_TICKS") != nullptr;
    if (!ticks_on) {
        mesh.Rebuild(layout, look, fonts, pixelsPerUnit);
        return;
    }
    static const bool swap = std::getenv("PROBE_SWAP") != nullptr;
    const bool heads = (coin() & 1) != 0;
    const bool oldFirst = heads != swap;
    auto runOld = [&] { old.keepsQuads = mesh.keepsQuads; OldMeshBuilder(layout, look, fonts, pixelsPerUnit).Build(old); };
    auto runNew = [&] { mesh.Rebuild(layout, look, fonts, pixelsPerUnit); };
    _mm_lfence();
    const uint64_t start = __rdtsc();
    _mm_lfence();
    if (oldFirst) runOld(); else runNew();
    _mm_lfence();
    const uint64_t ticks = __rdtsc() - start;
    Side& side = sides[oldFirst ? 0 : 1];
    side.ticks += ticks;
    ++side.calls;
    if (oldFirst) runNew(); else runOld();
}

void ProbeSay() {
    std::fprintf(stderr, "probe rebuilds: old %llu calls mean %.0f ticks; new %llu calls mean %.0f ticks%s\n",
                 (unsigned long long)sides[0].calls, sides[0].calls ? double(sides[0].ticks) / sides[0].calls : 0.0,
                 (unsigned long long)sides[1].calls, sides[1].calls ? double(sides[1].ticks) / sides[1].calls : 0.0,
                 std::getenv("PROBE_SWAP") ? " (coin swapped)" : "");
    sides[0] = sides[1] = {};
}

}  // namespace engine
