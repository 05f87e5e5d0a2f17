#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <utility>

#include "engine/text/font_library.h"
#include "text_fixture.h"

namespace engine {
namespace {

GlyphBitmap Solid(int width, int height) {
    return {width, height, 0, height, std::vector<uint8_t>(size_t(width) * height, 255)};
}

TEST(GlyphAtlas, RasterisesOnceAndFillsNewPagesWhenFull) {
    GlyphAtlas atlas(64);
    int rasterised = 0;
    auto square = [&] {
        ++rasterised;
        return Solid(20, 20);
    };
    const AtlasGlyph& first = atlas.Get({0, U'a', 48, 0, false}, square);
    EXPECT_EQ(&atlas.Get({0, U'a', 48, 0, false}, square), &first);
    EXPECT_EQ(rasterised, 1);
    atlas.Get({0, U'a', 48, 4, false}, square);  // an outline is a glyph of its own
    atlas.Get({0, U'a', 48, 0, true}, square);
    EXPECT_EQ(rasterised, 3);

    // 20 px squares with padding: four a page at 64 px, so twelve need several pages.
    std::vector<AtlasGlyph> placed;
    for (char32_t cp = U'b'; cp < U'b' + 12; ++cp) placed.push_back(atlas.Get({0, cp, 48, 0, false}, square));
    EXPECT_GT(atlas.Pages().size(), 2u);
    for (const AtlasGlyph& g : placed) {
        ASSERT_GE(g.page, 0);
        EXPECT_GE(g.u0, 0);
        EXPECT_LE(g.u1, 1);
        EXPECT_LE(g.v1, 1);
        // The glyph's pixels are where its uv says.
        const AtlasPage& page = atlas.Pages()[g.page];
        int x = int(g.u0 * page.width), y = int(g.v0 * page.height);
        EXPECT_EQ(page.alpha[size_t(y) * page.width + x], 255);
    }
    uint32_t version = atlas.Pages()[0].version;
    EXPECT_GT(version, 1u);

    // Blank and oversized glyphs take no room and have nothing to draw.
    EXPECT_EQ(atlas.Get({0, U' ', 48, 0, false}, [] { return GlyphBitmap{}; }).page, -1);
    EXPECT_EQ(atlas.Get({0, U'W', 900, 0, false}, [] { return Solid(100, 100); }).page, -1);
}

// Glyphs made ahead wait off the pages: each lands where it would have without them, in the order
// the glyphs are first asked for, whatever order they were made in, and is not rasterised again.
TEST(GlyphAtlas, APreparedGlyphIsPlacedAtItsFirstUseWhereItWouldHaveGone) {
    auto placeAll = [](bool prepared) {
        GlyphAtlas atlas(64);
        int rasterised = 0;
        auto sized = [&](int side) {
            return [&rasterised, side] {
                ++rasterised;
                return Solid(side, side);
            };
        };
        if (prepared) {
            atlas.Prepare({0, U'c', 48, 0, false}, sized(14));
            atlas.Prepare({0, U'b', 48, 0, false}, sized(20));
            atlas.Prepare({0, U'b', 48, 0, false}, sized(20));  // made once
        }
        const int ahead = rasterised;
        std::vector<AtlasGlyph> placed;
        for (auto [cp, side] : {std::pair{U'a', 30}, {U'b', 20}, {U'd', 9}, {U'c', 14}})
            placed.push_back(atlas.Get({0, cp, 48, 0, false}, sized(side)));
        return std::tuple(placed, ahead, rasterised - ahead, atlas.Pages().size());
    };
    const auto [plain, plainAhead, plainAtUse, plainPages] = placeAll(false);
    const auto [ahead, made, madeAtUse, aheadPages] = placeAll(true);
    EXPECT_EQ(plainAhead, 0);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(madeAtUse, plainAtUse - 2) << "a prepared glyph was rasterised again at its use";
    EXPECT_EQ(aheadPages, plainPages);
    ASSERT_EQ(ahead.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(ahead[i].page, plain[i].page) << "glyph " << i;
        EXPECT_EQ(std::tie(ahead[i].u0, ahead[i].v0, ahead[i].u1, ahead[i].v1),
                  std::tie(plain[i].u0, plain[i].v0, plain[i].u1, plain[i].v1))
            << "glyph " << i;
    }
}

TEST(GlyphAtlas, PagesStartedOverKeepOnlyTheGlyphsMadeAheadAndRasteriseTheRestAgain) {
    GlyphAtlas atlas(64);
    int rasterised = 0;
    auto solid = [&rasterised] {
        ++rasterised;
        return Solid(20, 20);
    };
    const AtlasGlyph a = atlas.Get({0, U'a', 48, 0, false}, solid);
    const AtlasGlyph b = atlas.Get({0, U'b', 48, 0, false}, solid);
    atlas.Get({0, U'c', 48, 0, false}, solid);
    atlas.Prepare({0, U'd', 48, 0, false}, solid);
    ASSERT_FALSE(atlas.Pages().empty());
    const uint32_t generation = atlas.Generation();

    atlas.StartPagesOver();
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.Pages().empty());
    rasterised = 0;
    const AtlasGlyph d = atlas.Get({0, U'd', 48, 0, false}, solid);
    EXPECT_EQ(rasterised, 0) << "the glyph made ahead was rasterised again";
    const AtlasGlyph c = atlas.Get({0, U'c', 48, 0, false}, solid);
    EXPECT_EQ(rasterised, 1) << "a glyph of the pages before is made anew";
    EXPECT_EQ(std::tie(d.page, d.u0, d.v0), std::tie(a.page, a.u0, a.v0))
        << "each where an empty atlas puts it";
    EXPECT_EQ(std::tie(c.page, c.u0, c.v0), std::tie(b.page, b.u0, b.v0));
    EXPECT_EQ(atlas.Pages().size(), 1u);
}

using Boxes = std::vector<AtlasPage::Area>;

AtlasPage::Area BoxOf(const AtlasPage& page, const AtlasGlyph& g) {
    return {int(g.u0 * page.width + 0.5f), int(g.v0 * page.height + 0.5f), g.width, g.height};
}

AtlasPage::Area Around(const AtlasPage::Area& a, const AtlasPage::Area& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width),
              bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// What a page's copy lacks: the box around the glyphs written side by side since its version,
// nothing for a copy that is current, and the whole page for one older than the page remembers.
TEST(GlyphAtlas, APageKnowsTheBoxWrittenSinceAVersion) {
    GlyphAtlas atlas(256);
    atlas.Get({0, U'a', 48, 0, false}, [] { return Solid(20, 20); });
    const uint32_t seen = atlas.Pages()[0].version;
    const AtlasGlyph b = atlas.Get({0, U'b', 48, 0, false}, [] { return Solid(20, 20); });
    const AtlasGlyph c = atlas.Get({0, U'c', 48, 0, false}, [] { return Solid(10, 16); });
    const AtlasPage& page = atlas.Pages()[0];
    Boxes boxes;
    ASSERT_TRUE(page.ChangedSince(seen, boxes));
    EXPECT_EQ(boxes, Boxes{Around(BoxOf(page, b), BoxOf(page, c))}) << "one shelf, one box";
    ASSERT_TRUE(page.ChangedSince(page.version - 1, boxes));
    EXPECT_EQ(boxes, Boxes{BoxOf(page, c)});
    ASSERT_TRUE(page.ChangedSince(page.version, boxes));
    EXPECT_EQ(boxes, Boxes{}) << "a current copy lacks nothing";
    EXPECT_FALSE(page.ChangedSince(0, boxes)) << "a copy older than the page itself";

    // A copy further behind than the page remembers takes the whole page; a recent one still
    // takes just the newest glyph.
    AtlasGlyph last;
    for (char32_t cp = 0x400; cp < 0x400 + 600; ++cp)
        last = atlas.Get({0, cp, 8, 0, false}, [] { return Solid(2, 2); });
    ASSERT_EQ(last.page, 0);
    EXPECT_FALSE(page.ChangedSince(seen, boxes));
    ASSERT_TRUE(page.ChangedSince(page.version - 1, boxes));
    EXPECT_EQ(boxes, Boxes{BoxOf(page, last)});
}

// Whether `inner` lies wholly within `outer`.
bool Within(const AtlasPage::Area& inner, const AtlasPage::Area& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A copy just as far behind as the page remembers is sent every glyph written since, the oldest
// remembered one too; a version further back takes the whole page.
TEST(GlyphAtlas, ACopyAsOldAsThePageRemembersLacksEveryGlyphSince) {
    // Glyphs large enough that a shelf's glyphs go as a box of their own, so that no later box
    // covers one left out by chance.
    GlyphAtlas atlas(1024);
    std::vector<std::pair<uint32_t, AtlasPage::Area>> written;  // each glyph's version and box
    for (char32_t cp = 0x400; cp < 0x400 + 700; ++cp) {
        const AtlasGlyph g = atlas.Get({0, cp, 16, 0, false}, [] { return Solid(18, 18); });
        ASSERT_EQ(g.page, 0);
        written.emplace_back(atlas.Pages()[0].version, BoxOf(atlas.Pages()[0], g));
    }
    const AtlasPage& page = atlas.Pages()[0];
    Boxes boxes;
    uint32_t oldest = page.version;
    while (oldest > 0 && page.ChangedSince(oldest - 1, boxes)) --oldest;
    ASSERT_GT(oldest, 1u) << "the page forgets its oldest changes";
    ASSERT_TRUE(page.ChangedSince(oldest, boxes));
    for (const auto& [version, box] : written) {
        if (version <= oldest) continue;
        EXPECT_TRUE(std::ranges::any_of(boxes, [&](const AtlasPage::Area& b) { return Within(box, b); }))
            << "the glyph of version " << version << " is not sent to a copy of version " << oldest;
    }
}

// Large glyphs written on shelves far apart go as boxes of their own: one box around them would
// send the rows of every shelf between. Small ones on the next shelf still share a box, a call of
// its own being dearer than their few rows.
TEST(GlyphAtlas, GlyphsOnShelvesFarApartAreBoxesOfTheirOwn) {
    GlyphAtlas atlas(512);
    const AtlasGlyph tall = atlas.Get({0, U'a', 96, 0, false}, [] { return Solid(100, 100); });
    atlas.Get({0, U'b', 48, 0, false}, [] { return Solid(40, 40); });  // a shelf between
    const uint32_t seen = atlas.Pages()[0].version;
    const AtlasGlyph wide = atlas.Get({0, U'c', 96, 0, false}, [] { return Solid(90, 90); });
    const AtlasGlyph low = atlas.Get({0, U'd', 200, 0, false}, [] { return Solid(200, 200); });
    const AtlasGlyph next = atlas.Get({0, U'e', 200, 0, false}, [] { return Solid(190, 190); });
    const AtlasPage& page = atlas.Pages()[0];
    ASSERT_EQ(BoxOf(page, wide).y, BoxOf(page, tall).y) << "the fixture's shelves";
    ASSERT_GT(BoxOf(page, low).y, BoxOf(page, wide).y + 100);
    Boxes boxes;
    ASSERT_TRUE(page.ChangedSince(seen, boxes));
    EXPECT_EQ(boxes, (Boxes{BoxOf(page, wide), Around(BoxOf(page, low), BoxOf(page, next))}));

    atlas.Get({0, U'f', 8, 0, false}, [] { return Solid(4, 4); });
    const uint32_t small = atlas.Pages()[0].version - 1;
    atlas.Get({0, U'g', 8, 0, false}, [] { return Solid(3, 6); });
    atlas.Get({0, U'h', 8, 0, false}, [] { return Solid(5, 5); });
    ASSERT_TRUE(page.ChangedSince(small, boxes));
    EXPECT_EQ(boxes.size(), 1u) << "three small glyphs, in one box";
}

TEST(GlyphAtlas, AnOutlineRingSurroundsItsGlyph) {
    FontLibrary& fonts = testing::Fonts();
    for (char32_t cp : {U'A', U'j', U'g', U'漢', U'한'}) {
        int face = fonts.FaceFor(cp);
        const AtlasGlyph& fill = fonts.Glyph(face, cp, 48, 0, false);
        const AtlasGlyph& ring = fonts.Glyph(face, cp, 48, 4, false);
        ASSERT_GE(fill.page, 0);
        EXPECT_NEAR(ring.left, fill.left - 4, 1) << uint32_t(cp);
        EXPECT_NEAR(ring.top, fill.top + 4, 1) << uint32_t(cp);
        EXPECT_NEAR(ring.width, fill.width + 8, 2) << uint32_t(cp);
        EXPECT_NEAR(ring.height, fill.height + 8, 2) << uint32_t(cp);
        // The plain bitmap sits where the measured metrics put it, give or take hinting.
        GlyphMetrics m = fonts.Measure(face, cp, false);
        EXPECT_NEAR(fill.left, m.left * 48, 2) << uint32_t(cp);
        EXPECT_NEAR(fill.top, m.top * 48, 2) << uint32_t(cp);
    }
    // Bold is wider, starts where the plain glyph starts, and advances further.
    const AtlasGlyph& plain = fonts.Glyph(FontLibrary::kLatin, U'H', 48, 0, false);
    const AtlasGlyph& bold = fonts.Glyph(FontLibrary::kLatin, U'H', 48, 0, true);
    EXPECT_GT(bold.width, plain.width);
    EXPECT_NEAR(bold.left, plain.left, 1);
    EXPECT_GT(fonts.Measure(FontLibrary::kLatin, U'H', true).advance,
              fonts.Measure(FontLibrary::kLatin, U'H', false).advance);
}

// The pixels of a packed glyph that are at least half covered.
int InkedPixels(FontLibrary& fonts, const AtlasGlyph& glyph) {
    const AtlasPage& page = fonts.Atlas().Pages()[size_t(glyph.page)];
    const int x0 = int(std::lround(glyph.u0 * page.width)), y0 = int(std::lround(glyph.v0 * page.height));
    int inked = 0;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            inked += page.alpha[size_t(y0 + y) * page.width + size_t(x0 + x)] >= 128;
    return inked;
}

// Bold over the ideographs and Hangul at body size, as a phone's screen draws it, leaves the gaps
// between their strokes open: grown by a pixel on every side, 開始 and 종료 inked seven tenths more
// than their plain glyphs and read as blots; widened sideways they ink a tenth to three tenths more.
TEST(GlyphAtlas, BoldKeepsADenseGlyphsStrokesApartAtBodySize) {
    FontLibrary& fonts = testing::Fonts();
    constexpr int kBodyPx = 24;  // 48 units on a canvas drawn at half size
    constexpr double kMostInkOfPlain = 1.4;
    for (char32_t cp : {U'開', U'始', U'終', U'了', U'結', U'束', U'종', U'료', U'시', U'작'}) {
        int face = fonts.FaceFor(cp);
        const AtlasGlyph& plain = fonts.Glyph(face, cp, kBodyPx, 0, false);
        const AtlasGlyph& bold = fonts.Glyph(face, cp, kBodyPx, 0, true);
        ASSERT_GE(plain.page, 0);
        const int plainInk = InkedPixels(fonts, plain), boldInk = InkedPixels(fonts, bold);
        EXPECT_LE(boldInk, kMostInkOfPlain * plainInk) << uint32_t(cp);
        EXPECT_GT(boldInk, plainInk) << uint32_t(cp) << " is drawn bolder all the same";
        EXPECT_NEAR(bold.left, plain.left, 1) << uint32_t(cp);
    }
}

TEST(FontLibrary, AMissingFontFileLogsAndStillLaysOutBoxes) {
    FontLibrary broken({"/nonexistent/Quicksand-Bold.ttf", "/nonexistent/NotoSansCJK-Bold.ttc"});
    TextLayout layout = TextLayout::Build(broken, "Hi 한", {.size = 48});
    ASSERT_EQ(layout.glyphs.size(), 3u);
    for (const PlacedGlyph& g : layout.glyphs) EXPECT_EQ(g.face, FontLibrary::kMissingFace);
    EXPECT_GT(layout.lines[0].width, 48);
    EXPECT_GE(broken.Glyph(FontLibrary::kMissingFace, U'H', 48, 0, false).page, 0);
}

// A throw while glyphs are made ahead (a mesh's allocation, say) leaves the library packing and
// drawing glyphs, where a blank for every glyph not made yet would have blanked the game's texts.
TEST(FontLibrary, AGlyphAskedForAfterAThrowWhilePreparingIsPacked) {
    FontLibrary& fonts = testing::Fonts();
    const int face = fonts.FaceFor(U'q');
    constexpr int kSize = 71;  // a size that no other test draws
    try {
        const FontLibrary::PreparingGlyphs preparing(fonts);
        EXPECT_LT(fonts.Glyph(face, U'q', kSize, 0, false).page, 0) << "a glyph made ahead was packed";
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_GE(fonts.Glyph(face, U'q', kSize, 0, false).page, 0) << "the glyph was not packed after the throw";
}

}  // namespace
}  // namespace engine
