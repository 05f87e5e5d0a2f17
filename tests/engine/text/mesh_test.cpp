#include "engine/text/text_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/font_library.h"
#include "text_fixture.h"

namespace engine {
namespace {

using testing::Fonts;

size_t QuadCount(const TextMesh& mesh) {
    size_t quads = 0;
    for (const TextBatch& b : mesh.batches) {
        EXPECT_EQ(b.vertices.size() % 4, 0u) << "whole quads";
        quads += b.vertices.size() / 4;
    }
    return quads;
}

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
        for (const Vertex& v : b.vertices) {
            bool isOutline = v.color == Rgba8::From(outlineColor);
            EXPECT_FALSE(isOutline && seenFill);
            seenFill |= !isOutline;
        }
    const Vertex* ring = outlined.batches.front().vertices.data();
    const Vertex* fill = plain.batches.front().vertices.data();
    EXPECT_NEAR(ring[1].position.x - ring[0].position.x, fill[1].position.x - fill[0].position.x + 10, 2.5f);
}

// A rebuilt mesh is the mesh built anew, in the buffers it had: a damage number that changes its
// text or size allocates nothing once its buffers are large enough.
TEST(TextMesh, ARebuildGivesTheFreshMeshInTheBuffersItHas) {
    const TextLook outlined{.outlineWidth = 10};
    TextLayout longer = TextLayout::Build(Fonts(), "88888", {.size = 64});
    TextLayout shorter = TextLayout::Build(Fonts(), "12", {.size = 64});
    TextMesh mesh = TextMesh::Build(longer, outlined, Fonts());
    ASSERT_FALSE(mesh.batches.empty());
    std::vector<const Vertex*> buffers;
    std::vector<size_t> capacities;
    for (const TextBatch& b : mesh.batches) {
        buffers.push_back(b.vertices.data());
        capacities.push_back(b.vertices.capacity());
    }

    mesh.Rebuild(shorter, outlined, Fonts());
    const TextMesh fresh = TextMesh::Build(shorter, outlined, Fonts());
    ASSERT_EQ(mesh.batches.size(), fresh.batches.size());
    for (size_t i = 0; i < fresh.batches.size(); ++i) {
        EXPECT_EQ(mesh.batches[i].page, fresh.batches[i].page);
        EXPECT_EQ(mesh.batches[i].outlines, fresh.batches[i].outlines);
        ASSERT_EQ(mesh.batches[i].vertices.size(), fresh.batches[i].vertices.size());
        for (size_t v = 0; v < fresh.batches[i].vertices.size(); ++v) {
            EXPECT_EQ(mesh.batches[i].vertices[v].position.x, fresh.batches[i].vertices[v].position.x);
            EXPECT_EQ(mesh.batches[i].vertices[v].uv.y, fresh.batches[i].vertices[v].uv.y);
            EXPECT_EQ(mesh.batches[i].vertices[v].color, fresh.batches[i].vertices[v].color);
        }
        if (i < buffers.size()) EXPECT_EQ(mesh.batches[i].vertices.data(), buffers[i]) << "batch " << i;
    }

    // Fewer batches than before (the outline gone): none of the old ones is left to draw, and
    // the ones given up keep their buffers for when the outline comes back.
    mesh.Rebuild(shorter, TextLook{}, Fonts());
    EXPECT_EQ(mesh.batches.size(), TextMesh::Build(shorter, TextLook{}, Fonts()).batches.size());
    // Blocks of the buffers' sizes held meanwhile, so that a buffer let go could not come back
    // from the heap at its old address.
    std::vector<std::vector<Vertex>> held;
    for (size_t i = 0; i < 4 * buffers.size(); ++i)
        held.emplace_back().reserve(capacities[i % buffers.size()]);
    mesh.Rebuild(longer, outlined, Fonts());
    ASSERT_EQ(mesh.batches.size(), buffers.size());
    for (const TextBatch& b : mesh.batches)
        EXPECT_NE(std::find(buffers.begin(), buffers.end(), b.vertices.data()), buffers.end())
            << "a batch of page " << b.page << " took a new buffer";
}

TEST(TextMesh, ColoursGradientAndAlphaReachTheVertices) {
    TextLayout layout = TextLayout::Build(Fonts(), "A<color=#4cd964>B</color>", {.size = 88});
    const Color top = *Color::Parse("#fff1b8"), bottom = *Color::Parse("#ffc233");
    TextMesh flat = TextMesh::Build(layout, {.color = Color::White(), .alpha = 0.5f}, Fonts());
    ASSERT_EQ(flat.batches.size(), 1u);
    const auto& v = flat.batches[0].vertices;
    EXPECT_EQ(v[0].color, Rgba8::From(Color::White().WithAlpha(0.5f)));
    EXPECT_EQ(v[4].color, Rgba8::From(Color::Parse("#4cd964")->WithAlpha(0.5f)));

    TextMesh shaded =
        TextMesh::Build(layout, {.gradient = true, .gradientTop = top, .gradientBottom = bottom}, Fonts());
    const auto& g = shaded.batches[0].vertices;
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
    const auto& c = corners.batches[0].vertices;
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
    const Vertex* a = full.batches[0].vertices.data();
    const Vertex* b = half.batches[0].vertices.data();
    // The same place in the area, from a bitmap half the size.
    EXPECT_NEAR(a[1].position.x - a[0].position.x, b[1].position.x - b[0].position.x, 2.5f);
    EXPECT_LT(b[1].uv.x - b[0].uv.x, (a[1].uv.x - a[0].uv.x) * 0.6f);
}

}  // namespace
}  // namespace engine
