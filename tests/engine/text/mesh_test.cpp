#include "engine/text/text_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/text/font_library.h"
#include "text_fixture.h"

namespace engine {
namespace {

using testing::Fonts;

size_t QuadCount(const TextMesh& mesh) {
    size_t quads = 0;
    for (const TextBatch& b : mesh.batches) {
        EXPECT_EQ(b.vertexCount % 4, 0u) << "whole quads";
        quads += b.vertexCount / 4;
    }
    EXPECT_EQ(mesh.vertices.size(), 4 * quads) << "no vertex outside a batch";
    return quads;
}

// The mesh is what a fresh build of the layout gives: the same batches over the same vertices.
void ExpectFresh(const TextMesh& mesh, const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                 const char* what) {
    const TextMesh fresh = TextMesh::Build(layout, look, fonts);
    ASSERT_EQ(mesh.batches.size(), fresh.batches.size()) << what;
    for (size_t i = 0; i < fresh.batches.size(); ++i) {
        EXPECT_EQ(mesh.batches[i].page, fresh.batches[i].page) << what;
        EXPECT_EQ(mesh.batches[i].outlines, fresh.batches[i].outlines) << what;
        EXPECT_EQ(mesh.batches[i].firstVertex, fresh.batches[i].firstVertex) << what;
        EXPECT_EQ(mesh.batches[i].vertexCount, fresh.batches[i].vertexCount) << what;
    }
    ASSERT_EQ(mesh.vertices.size(), fresh.vertices.size()) << what;
    for (size_t v = 0; v < fresh.vertices.size(); ++v) {
        EXPECT_EQ(mesh.vertices[v].position, fresh.vertices[v].position) << what << ", vertex " << v;
        EXPECT_EQ(mesh.vertices[v].uv, fresh.vertices[v].uv) << what << ", vertex " << v;
        EXPECT_EQ(mesh.vertices[v].color, fresh.vertices[v].color) << what << ", vertex " << v;
    }
}

// Blocks of a buffer's size held while they live, so that a buffer let go could not come back
// from the heap at its old address.
struct HeldBlocks {
    explicit HeldBlocks(size_t capacity) {
        for (auto& block : blocks) block.reserve(capacity);
    }
    std::array<std::vector<Vertex>, 8> blocks;
};

TEST(TextMesh, OutlinesComeFirstAndEveryGlyphHasAQuad) {
    TextLayout layout = TextLayout::Build(Fonts(), "Glass Dunes 사막", {.size = 64});
    TextMesh plain = TextMesh::Build(layout, {}, Fonts());
    EXPECT_EQ(QuadCount(plain), layout.glyphs.size());

    const Color outlineColor = *Color::Parse("#0b0e1f");
    TextMesh outlined = TextMesh::Build(layout, {.outlineWidth = 10, .outlineColor = outlineColor}, Fonts());
    ASSERT_EQ(QuadCount(outlined), 2 * layout.glyphs.size());
    // Every outline vertex comes before any glyph vertex, and outlines are the larger quads.
    bool seenFill = false;
    for (const TextBatch& b : outlined.batches)
        for (const Vertex& v : outlined.VerticesOf(b)) {
            bool isOutline = v.color == Rgba8::From(outlineColor);
            EXPECT_FALSE(isOutline && seenFill);
            seenFill |= !isOutline;
        }
    const Vertex* ring = outlined.VerticesOf(outlined.batches.front()).data();
    const Vertex* fill = plain.VerticesOf(plain.batches.front()).data();
    EXPECT_NEAR(ring[1].position.x - ring[0].position.x, fill[1].position.x - fill[0].position.x + 10, 2.5f);
}

// A rebuilt mesh is the mesh built anew, in the buffer it had: a damage number that changes its
// text or size allocates nothing once its buffer is large enough.
TEST(TextMesh, ARebuildGivesTheFreshMeshInTheBufferItHas) {
    const TextLook outlined{.outlineWidth = 10};
    TextLayout longer = TextLayout::Build(Fonts(), "88888", {.size = 64});
    TextLayout shorter = TextLayout::Build(Fonts(), "12", {.size = 64});
    TextMesh mesh = TextMesh::Build(longer, outlined, Fonts());
    ASSERT_FALSE(mesh.batches.empty());
    const Vertex* buffer = mesh.vertices.data();
    const HeldBlocks held(mesh.vertices.capacity());

    mesh.Rebuild(shorter, outlined, Fonts());
    ExpectFresh(mesh, shorter, outlined, Fonts(), "shorter");
    // Fewer batches than before (the outline gone), then the outline back.
    mesh.Rebuild(shorter, TextLook{}, Fonts());
    ExpectFresh(mesh, shorter, TextLook{}, Fonts(), "without its outline");
    mesh.Rebuild(longer, outlined, Fonts());
    ExpectFresh(mesh, longer, outlined, Fonts(), "longer again");
    EXPECT_EQ(mesh.vertices.data(), buffer) << "a rebuild took a new buffer";
}

// A text whose glyphs lie on one page, then on two (a damage number whose digits fall on either
// side of a page's end), splits the same quads into more batches in the buffer it has.
TEST(TextMesh, GlyphsOnMorePagesTakeNoNewBuffer) {
    // A library of its own, whose pages each hold one glyph of this size.
    FontLibrary fonts(FontFiles::FindSystemFonts());
    const TextLayout onOnePage = TextLayout::Build(fonts, "88", {.size = 1200});
    const TextLayout onTwoPages = TextLayout::Build(fonts, "80", {.size = 1200});
    TextMesh mesh = TextMesh::Build(onOnePage, {}, fonts);
    ASSERT_EQ(mesh.batches.size(), 1u);
    ASSERT_EQ(TextMesh::Build(onTwoPages, {}, fonts).batches.size(), 2u);
    const Vertex* buffer = mesh.vertices.data();
    const HeldBlocks held(mesh.vertices.capacity());

    mesh.Rebuild(onTwoPages, {}, fonts);
    ExpectFresh(mesh, onTwoPages, {}, fonts, "on two pages");
    mesh.Rebuild(onOnePage, {}, fonts);
    ExpectFresh(mesh, onOnePage, {}, fonts, "on one page again");
    EXPECT_EQ(mesh.vertices.data(), buffer) << "a rebuild took a new buffer";
}

TEST(TextMesh, ColoursGradientAndAlphaReachTheVertices) {
    TextLayout layout = TextLayout::Build(Fonts(), "A<color=#4cd964>B</color>", {.size = 88});
    const Color top = *Color::Parse("#fff1b8"), bottom = *Color::Parse("#ffc233");
    TextMesh flat = TextMesh::Build(layout, {.color = Color::White(), .alpha = 0.5f}, Fonts());
    ASSERT_EQ(flat.batches.size(), 1u);
    const auto& v = flat.VerticesOf(flat.batches[0]);
    EXPECT_EQ(v[0].color, Rgba8::From(Color::White().WithAlpha(0.5f)));
    EXPECT_EQ(v[4].color, Rgba8::From(Color::Parse("#4cd964")->WithAlpha(0.5f)));

    TextMesh shaded =
        TextMesh::Build(layout, {.gradient = true, .gradientTop = top, .gradientBottom = bottom}, Fonts());
    const auto& g = shaded.VerticesOf(shaded.batches[0]);
    // Top vertices lean to the top colour, bottom ones to the bottom colour; the tag colour multiplies.
    EXPECT_GT(g[0].color.b, g[3].color.b);
    EXPECT_LT(std::abs(int(g[0].color.g) - int(Rgba8::From(top).g)), 30);
    EXPECT_LT(g[4].color.r, 100);

    // A corner gradient lays its four colours on each glyph's corners, in the vertices' order.
    const Color red = Color::Rgba8(255, 0, 0), green = Color::Rgba8(0, 255, 0),
                blue = Color::Rgba8(0, 0, 255);
    TextMesh corners = TextMesh::Build(layout,
                                       {.gradient = true,
                                        .gradientTop = red,
                                        .gradientBottom = blue,
                                        .cornerGradient = true,
                                        .gradientTopRight = green,
                                        .gradientBottomRight = Color::White()},
                                       Fonts());
    const auto& c = corners.VerticesOf(corners.batches[0]);
    EXPECT_EQ(c[0].color, Rgba8::From(red));
    EXPECT_EQ(c[1].color, Rgba8::From(green));
    EXPECT_EQ(c[2].color, Rgba8::From(Color::White()));
    EXPECT_EQ(c[3].color, Rgba8::From(blue));
}

TEST(TextMesh, TypingOutShowsOnlyTheFirstCharactersAndSprites) {
    TextLayout layout = TextLayout::Build(Fonts(), "Hi <sprite name=Gem> 5\nyo", {.size = 48});
    EXPECT_EQ(layout.characterCount, 8);
    EXPECT_EQ(QuadCount(TextMesh::Build(layout, {.visibleCharacters = 2}, Fonts())), 2u);
    EXPECT_TRUE(TextMesh::Build(layout, {.visibleCharacters = 3}, Fonts()).sprites.empty());
    TextMesh withGem = TextMesh::Build(layout, {.visibleCharacters = 4}, Fonts());
    EXPECT_EQ(withGem.sprites.size(), 1u);
    EXPECT_EQ(QuadCount(withGem), 2u);
    EXPECT_EQ(QuadCount(TextMesh::Build(layout, {.visibleCharacters = -1}, Fonts())), 5u);
}

TEST(TextMesh, RasterisesAtTheSizeSeenOnTheTarget) {
    TextLayout layout = TextLayout::Build(Fonts(), "W", {.size = 48});
    TextMesh full = TextMesh::Build(layout, {}, Fonts(), 1);
    TextMesh half = TextMesh::Build(layout, {}, Fonts(), 0.5f);
    const Vertex* a = full.VerticesOf(full.batches[0]).data();
    const Vertex* b = half.VerticesOf(half.batches[0]).data();
    // The same place in the area, from a bitmap half the size.
    EXPECT_NEAR(a[1].position.x - a[0].position.x, b[1].position.x - b[0].position.x, 2.5f);
    EXPECT_LT(b[1].uv.x - b[0].uv.x, (a[1].uv.x - a[0].uv.x) * 0.6f);
}

}  // namespace
}  // namespace engine
