// The glyph pages as the device sees them: two pages share a texture, so a text whose outlines and
// fills lie on different pages is one device call, and each glyph still draws its own pixels.
#include "engine/text/atlas_textures.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/app/time.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/kept_box.h"
#include "engine/render/renderer.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_mesh.h"

namespace engine {
namespace {

constexpr int kSide = 64;

// A square of coverage `level` (the atlas keeps it in alpha over white).
GlyphBitmap Square(int side, uint8_t level) {
    return {side, side, 0, side, std::vector<uint8_t>(size_t(side) * side, level)};
}

// A 40 px square glyph of coverage `level` for `code`; in an atlas of `kSide` pages it fills one,
// so that each new code opens the next page.
AtlasGlyph PageSquare(GlyphAtlas& atlas, char32_t code, uint8_t level = 255) {
    return atlas.Get({0, code, 40, 0, false}, [level] { return Square(40, level); });
}

// One quad of `glyph`, its box at (x, y) in pixels (y up as a mesh's units are).
struct GlyphQuad {
    int page = 0;
    std::array<Vertex, 4> corners;
};

GlyphQuad QuadOf(const AtlasGlyph& glyph, float x, float y, Rgba8 color) {
    const float w = float(glyph.width), h = float(glyph.height);
    return {glyph.page,
            {{{{x, y + h}, color, {glyph.u0, glyph.v0}},
              {{x + w, y + h}, color, {glyph.u1, glyph.v0}},
              {{x + w, y}, color, {glyph.u1, glyph.v1}},
              {{x, y}, color, {glyph.u0, glyph.v1}}}}};
}

// The quad as a batch of its own after the mesh's others.
void AddQuad(TextMesh& mesh, const GlyphQuad& quad) {
    mesh.batches.push_back(
        {.page = quad.page, .firstVertex = uint32_t(mesh.vertices.size()), .vertexCount = 4});
    mesh.vertices.insert(mesh.vertices.end(), quad.corners.begin(), quad.corners.end());
}

TextMesh MeshOf(std::initializer_list<GlyphQuad> quads) {
    TextMesh mesh;
    for (const GlyphQuad& quad : quads) AddQuad(mesh, quad);
    return mesh;
}

class AtlasTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = Platform::Start({.headless = true, .width = 200, .height = 100});
        ASSERT_TRUE(platform_);
    }
    // Draws mesh over black, with the y-up units mapped onto the window's pixels.
    Image Draw(AtlasTextures& pages, const TextMesh& mesh, DrawList& list) {
        Renderer& renderer = platform_->GetRenderer();
        list.Begin(Affine{1, 0, 0, -1, 0, 100}, {0, 0, 200, 100}, {0, 0, 200, 100});
        pages.Draw(list, mesh, {}, {});
        list.Finish();
        renderer.SetTarget({});
        renderer.Clear(Color::Black());
        renderer.Draw(list);
        return renderer.ReadPixels();
    }
    std::unique_ptr<Platform> platform_;
};

TEST_F(AtlasTexturesTest, GlyphsOfTwoPagesDrawInOneCallEachWithItsOwnPixels) {
    // 40 px squares: one a page, so the three glyphs take three pages.
    GlyphAtlas atlas(kSide);
    const AtlasGlyph faint = PageSquare(atlas, U'a', 100);
    const AtlasGlyph full = PageSquare(atlas, U'b');
    const AtlasGlyph third = PageSquare(atlas, U'c');
    ASSERT_EQ(faint.page, 0);
    ASSERT_EQ(full.page, 1);
    ASSERT_EQ(third.page, 2);
    AtlasTextures pages(platform_->GetRenderer(), atlas);

    // The second page's glyph first, as outlines come before fills: the order is kept.
    TextMesh mesh;
    mesh = MeshOf({QuadOf(full, 10, 30, {255, 0, 0, 255}), QuadOf(faint, 30, 30, {255, 255, 255, 255})});
    DrawList list;
    Image seen = Draw(pages, mesh, list);
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0)) << "the second page's square, alone";
    const Color over = seen.At(40, 50);  // the first page's faint square over the red one
    EXPECT_EQ(over.R8(), 255);
    EXPECT_NEAR(over.G8(), 100, 1);
    EXPECT_NEAR(seen.At(60, 50).G8(), 100, 1) << "the faint square over black";
    EXPECT_EQ(seen.At(5, 50), Color::Black()) << "nothing of a neighbouring page";

    // A third page lies on another texture: a call of its own.
    AddQuad(mesh, QuadOf(third, 120, 30, {0, 0, 255, 255}));
    seen = Draw(pages, mesh, list);
    EXPECT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(seen.At(140, 50), Color::Rgba8(0, 0, 255));
}

TEST_F(AtlasTexturesTest, ASheetIsAsWideAsThePagesItHoldsAndKeepsThemWhenItGrows) {
    GlyphAtlas atlas(kSide);
    const AtlasGlyph first = PageSquare(atlas, U'a');
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    Renderer& renderer = platform_->GetRenderer();
    EXPECT_EQ(renderer.TextureSize(pages.Page(0).texture), (PixelSize{kSide, kSide})) << "one page: one wide";

    const AtlasGlyph second = PageSquare(atlas, U'b');
    ASSERT_EQ(second.page, 1);
    const TextureId sheet = pages.Page(1).texture;
    EXPECT_EQ(renderer.TextureSize(sheet), (PixelSize{2 * kSide, kSide}));
    EXPECT_EQ(pages.Page(0).texture, sheet);

    TextMesh mesh;
    mesh = MeshOf({QuadOf(first, 10, 30, {255, 0, 0, 255}), QuadOf(second, 60, 30, {0, 0, 255, 255})});
    DrawList list;
    const Image seen = Draw(pages, mesh, list);
    EXPECT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0))
        << "the first page, uploaded again into the wider sheet";
    EXPECT_EQ(seen.At(80, 50), Color::Rgba8(0, 0, 255));
}

TEST_F(AtlasTexturesTest, ATextListedBeforeItsSheetGrowsStillDrawsInThatFrame) {
    // Texts build their glyphs as they are drawn: the second page can open after the first text
    // of the frame was listed from the one-page sheet.
    GlyphAtlas atlas(kSide);
    const AtlasGlyph first = PageSquare(atlas, U'a');
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    Renderer& renderer = platform_->GetRenderer();
    DrawList list;
    list.Begin(Affine{1, 0, 0, -1, 0, 100}, {0, 0, 200, 100}, {0, 0, 200, 100});
    TextMesh before;
    before = MeshOf({QuadOf(first, 10, 30, {255, 0, 0, 255})});
    pages.Draw(list, before, {}, {});

    const AtlasGlyph second = PageSquare(atlas, U'b');
    ASSERT_EQ(second.page, 1);
    TextMesh after;
    after = MeshOf({QuadOf(second, 60, 30, {0, 0, 255, 255})});
    pages.Draw(list, after, {}, {});
    list.Finish();
    renderer.SetTarget({});
    renderer.Clear(Color::Black());
    renderer.Draw(list);
    const Image seen = renderer.ReadPixels();
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0)) << "the text listed from the narrower sheet";
    EXPECT_EQ(seen.At(80, 50), Color::Rgba8(0, 0, 255));
}

TEST_F(AtlasTexturesTest, PagesStartedOverGoUpAnewOnASheetOfTheirOwn) {
    GlyphAtlas atlas(kSide);
    const AtlasGlyph faint = PageSquare(atlas, U'a', 100);
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    Renderer& renderer = platform_->GetRenderer();
    DrawList list;
    Draw(pages, MeshOf({QuadOf(faint, 10, 30, {255, 255, 255, 255})}), list);
    const TextureId before = pages.Page(0).texture;

    // The new first page has the version the old one had when it went up: it must go up all the same.
    atlas.StartPagesOver();
    const AtlasGlyph full = PageSquare(atlas, U'c');
    ASSERT_EQ(full.page, 0);
    const Image seen = Draw(pages, MeshOf({QuadOf(full, 10, 30, {255, 255, 255, 255})}), list);
    EXPECT_EQ(seen.At(20, 50), Color::White()) << "the old page's faint square";
    Time::BeginFrame(1.0 / 60);
    Draw(pages, MeshOf({QuadOf(full, 10, 30, {255, 255, 255, 255})}), list);
    EXPECT_FALSE(renderer.IsAlive(before)) << "the sheet of the pages before is kept";
}

// A 128 px page of one glyph, a red square drawn at (10, 30), and the sheet it goes up to.
struct OnePageOnDevice {
    explicit OnePageOnDevice(Renderer& renderer) : pages(renderer, atlas) {
        const AtlasGlyph first = PageSquare(atlas, U'a');
        mesh = MeshOf({QuadOf(first, 10, 30, {255, 0, 0, 255})});
    }
    GlyphAtlas atlas{128};
    AtlasTextures pages;
    TextMesh mesh;
    DrawList list;
};

// A glyph added to a page already on the device takes only its own box: the older glyphs' pixels
// are changed here behind the atlas's back, and the texture keeps what it had of them.
TEST_F(AtlasTexturesTest, ANewGlyphUploadsOnlyItsOwnBox) {
    OnePageOnDevice sent(platform_->GetRenderer());
    auto& [atlas, pages, mesh, list] = sent;
    ASSERT_EQ(Draw(pages, mesh, list).At(20, 50), Color::Rgba8(255, 0, 0));

    AtlasPage& page = const_cast<AtlasPage&>(atlas.Pages()[0]);
    std::fill(page.alpha.begin(), page.alpha.end(), 0);
    const AtlasGlyph second = PageSquare(atlas, U'b');
    ASSERT_EQ(second.page, 0);
    AddQuad(mesh, QuadOf(second, 60, 30, {0, 0, 255, 255}));
    const Image seen = Draw(pages, mesh, list);
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0)) << "the whole page went up again";
    EXPECT_EQ(seen.At(80, 50), Color::Rgba8(0, 0, 255)) << "the new glyph, where its box lies";
    EXPECT_EQ(seen.At(105, 50), Color::Black());
}

// Glyphs written on shelves far apart go up as boxes of their own: a glyph on a shelf between
// them, changed here behind the atlas's back, keeps what the texture had of it.
TEST_F(AtlasTexturesTest, GlyphsOnShelvesFarApartUploadOnlyTheirOwnBoxes) {
    GlyphAtlas atlas(512);
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    atlas.Get({0, U'a', 96, 0, false}, [] { return Square(100, 255); });
    const AtlasGlyph between = PageSquare(atlas, U'b');
    TextMesh mesh;
    DrawList list;
    mesh = MeshOf({QuadOf(between, 10, 30, {255, 0, 0, 255})});
    ASSERT_EQ(Draw(pages, mesh, list).At(20, 50), Color::Rgba8(255, 0, 0));

    AtlasPage& page = const_cast<AtlasPage&>(atlas.Pages()[0]);
    std::fill(page.alpha.begin(), page.alpha.end(), 0);
    const AtlasGlyph above = atlas.Get({0, U'c', 96, 0, false}, [] { return Square(90, 255); });
    const AtlasGlyph below = atlas.Get({0, U'd', 200, 0, false}, [] { return Square(200, 255); });
    ASSERT_LT(above.v0, between.v0);
    ASSERT_GT(below.v0, between.v1) << "the fixture's shelves";
    AddQuad(mesh, QuadOf(above, 100, 0, {0, 0, 255, 255}));
    const Image seen = Draw(pages, mesh, list);
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0)) << "the shelf between went up again";
    EXPECT_EQ(seen.At(150, 50), Color::Rgba8(0, 0, 255)) << "the new glyph";
}

// A page's first upload goes up a band of rows at a time: a glyph lying across the bands' edges
// shows whole, and what lies beside it stays clear.
TEST_F(AtlasTexturesTest, APageSentInBandsShowsAGlyphAcrossTheirEdges) {
    GlyphAtlas atlas(1024);
    atlas.Get({0, U'a', 96, 0, false}, [] { return Square(100, 255); });
    const AtlasGlyph tall = atlas.Get({0, U'b', 200, 0, false}, [] { return Square(200, 255); });
    ASSERT_GT(tall.v0 * 1024, 100) << "the fixture's second shelf, over several bands";
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    TextMesh mesh;
    mesh = MeshOf({QuadOf(tall, -100, -50, {255, 0, 0, 255})});
    DrawList list;
    const Image seen = Draw(pages, mesh, list);
    for (int y : {2, 30, 50, 70, 97}) EXPECT_EQ(seen.At(50, y), Color::Rgba8(255, 0, 0)) << "row " << y;
    EXPECT_EQ(seen.At(150, 50), Color::Black());
}

// A big glyph added to a page already on the device goes up in several bands too: every row and
// column of it lands where it belongs, told apart by coverage that changes along both.
TEST_F(AtlasTexturesTest, ABigGlyphAddedLaterLandsWholeAcrossTheBandsEdges) {
    GlyphAtlas atlas(1024);
    const AtlasGlyph first = PageSquare(atlas, U'a');
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    TextMesh mesh;
    mesh = MeshOf({QuadOf(first, 10, 30, {255, 0, 0, 255})});
    DrawList list;
    ASSERT_EQ(Draw(pages, mesh, list).At(20, 50), Color::Rgba8(255, 0, 0));

    constexpr int kBig = 300;  // 90,000 pixels: more than one band
    const auto level = [](int row, int col) { return uint8_t((row * 5 + col * 3) % 256); };
    const AtlasGlyph big = atlas.Get({0, U'b', 300, 0, false}, [&] {
        GlyphBitmap bitmap = Square(kBig, 0);
        for (int row = 0; row < kBig; ++row)
            for (int col = 0; col < kBig; ++col) bitmap.alpha[size_t(row) * kBig + col] = level(row, col);
        return bitmap;
    });
    ASSERT_EQ(big.page, 0);
    // The window shows the glyph's rows 150 to 249, across the edge of its first band (218 rows of
    // 300), and its first 200 columns, in white over black.
    mesh = MeshOf({QuadOf(big, 0, -50, {255, 255, 255, 255})});
    const Image seen = Draw(pages, mesh, list);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; x += 7)
            ASSERT_NEAR(seen.At(x, y).G8(), level(150 + y, x), 1)
                << "glyph row " << 150 + y << ", column " << x;
}

// An upload the device refused is sent again: the page's copy does not count it as sent.
TEST_F(AtlasTexturesTest, AGlyphWhoseUploadFailedIsSentAgain) {
    OnePageOnDevice sent(platform_->GetRenderer());
    auto& [atlas, pages, mesh, list] = sent;
    ASSERT_EQ(Draw(pages, mesh, list).At(20, 50), Color::Rgba8(255, 0, 0));

    const AtlasGlyph second = PageSquare(atlas, U'b');
    ASSERT_EQ(second.page, 0);
    AddQuad(mesh, QuadOf(second, 60, 30, {0, 0, 255, 255}));
    pages.failUploads = true;
    ASSERT_EQ(Draw(pages, mesh, list).At(80, 50), Color::Black()) << "the refused upload";
    pages.failUploads = false;
    const Image seen = Draw(pages, mesh, list);
    EXPECT_EQ(seen.At(80, 50), Color::Rgba8(0, 0, 255)) << "the new glyph, sent on the next frame";
    EXPECT_EQ(seen.At(20, 50), Color::Rgba8(255, 0, 0));
}

// A text's mesh is boxed as its quads are written: the glyphs of two pages that share a sheet go in
// as one mesh, each reaching two sides of its box, and a third page's as another.
TEST_F(AtlasTexturesTest, ATextsMeshKeepsLaterQuadsBehindItWhereItsGlyphsReach) {
    GlyphAtlas atlas(kSide);
    const AtlasGlyph first = PageSquare(atlas, U'a');
    const AtlasGlyph second = PageSquare(atlas, U'b');
    const AtlasGlyph third = PageSquare(atlas, U'c');
    ASSERT_EQ(third.page, 2);
    AtlasTextures pages(platform_->GetRenderer(), atlas);
    TextMesh oneSheet, twoSheets;
    oneSheet = MeshOf({QuadOf(second, 30, 25, {}), QuadOf(first, 0, 0, {})});
    twoSheets = MeshOf({QuadOf(third, -20, 10, {}), QuadOf(first, 0, 0, {})});
    for (const TextMesh* mesh : {&oneSheet, &twoSheets}) {
        SCOPED_TRACE(mesh == &oneSheet ? "one sheet" : "two sheets");
        testing::ExpectLaterQuadsKeptBehindWhereItsVerticesReach(
            [&](DrawList& list) { pages.Draw(list, *mesh, {}, {}); });
    }
}

}  // namespace
}  // namespace engine
