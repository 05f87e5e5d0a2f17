// Atlas pages: packing without overlap, rasterising once per size step, grey entries, and which
// page goes when they are full.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"

namespace engine {
namespace {

TEST(AtlasPacker, PlacesWithoutOverlapUntilFullThenStartsOver) {
    AtlasPacker packer(256, 256);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(4, 60);
    std::vector<PixelRect> placed;
    for (int i = 0; i < 400; ++i) {
        auto at = packer.Insert(side(random), side(random));
        if (!at) continue;
        EXPECT_GE(at->x, 0);
        EXPECT_LE(at->x + at->w, 256);
        EXPECT_LE(at->y + at->h, 256);
        for (const PixelRect& other : placed) {
            bool apart = at->x >= other.x + other.w || other.x >= at->x + at->w ||
                         at->y >= other.y + other.h || other.y >= at->y + at->h;
            ASSERT_TRUE(apart) << i;
        }
        placed.push_back(*at);
    }
    EXPECT_GT(packer.Occupancy(), 0.6f);
    EXPECT_FALSE(packer.Insert(257, 1));
    EXPECT_FALSE(packer.Insert(256, 256));
    packer.Clear();
    EXPECT_EQ(packer.Insert(256, 256), (PixelRect{0, 0, 256, 256}));
}

TEST(SpriteAtlas, SizeStepsAreQuarterOctaves) {
    EXPECT_EQ(SpriteAtlas::SizeStep(1), 0);
    EXPECT_EQ(SpriteAtlas::SizeStep(1.1f), 1);
    EXPECT_EQ(SpriteAtlas::SizeStep(2), 4);
    EXPECT_EQ(SpriteAtlas::SizeStep(0.5f), -4);
    EXPECT_EQ(SpriteAtlas::SizeStep(0), SpriteAtlas::SizeStep(-1));
    EXPECT_GE(SpriteAtlas::StepScale(SpriteAtlas::SizeStep(1.3f)), 1.3f);
}

// The padding around every atlas entry: each pixel of the margin is the nearest one of the picture,
// read from rows that may be longer than the picture (a surface's pitch).
TEST(SpriteAtlas, PaddingRepeatsTheNearestEdgePixel) {
    Image rows(3, 2);
    const Color colours[] = {Color::Rgba8(255, 0, 0),     Color::Rgba8(0, 255, 0), Color::Rgba8(0, 0, 255),
                             Color::Rgba8(255, 255, 255), Color::Rgba8(9, 9, 9),   Color::Rgba8(7, 7, 7)};
    for (int i = 0; i < 6; ++i) rows.Set(i % 3, i / 3, colours[i]);
    const Image padded = Image::WithMargin(rows.Pixels().data(), 2, 2, rows.Pitch(), 2);
    ASSERT_EQ(padded.Width(), 6);
    ASSERT_EQ(padded.Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(padded.At(x, y), rows.At(std::clamp(x - 2, 0, 1), std::clamp(y - 2, 0, 1)))
                << x << "," << y;
}

// A 10 x 10 red square as SVG.
const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)";

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        options.width = 64;
        options.height = 64;
        platform = Platform::Start(options);
        ASSERT_TRUE(platform);
    }
    Renderer& R() { return platform->GetRenderer(); }
    // An atlas with `count` small pictures and one more to be made ahead; a frame draws the small
    // pictures it names at 23 px, four of which fill a 64 px page.
    struct PicturesAndOneAhead {
        PicturesAndOneAhead(Renderer& renderer, AtlasOptions options, int count) : atlas(renderer, options) {
            for (int i = 0; i < count; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
            ahead = atlas.AddSvg("ahead", kSquare);
        }
        void Frame(const std::vector<int>& drawn) {
            atlas.BeginFrame();
            for (int i : drawn) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23)) << i;
        }
        // Makes the picture ahead at `side` px, then fills its page.
        void PrepareAheadOnAFullPage(float side) {
            atlas.Prepare(ahead, side, side);
            Frame({0, 1, 2});
        }
        // With the first page full, fills the second and the third: a twelfth picture then needs
        // a page's room.
        void FillTheOtherPages() {
            Frame({3, 4, 5, 6});
            Frame({7, 8, 9, 10});
            ASSERT_EQ(atlas.PageCount(), 3u);
        }
        SpriteAtlas atlas;
        std::vector<SpriteId> ids;
        SpriteId ahead;
    };
    // The region drawn size units wide and tall from the window's corner, over black.
    Image Drawn(const TextureRegion& region, Vec2 size) {
        DrawList list;
        list.Begin({}, {0, 0, 64, 64}, {0, 0, 64, 64});
        SpriteDraw sprite;
        sprite.region = region;
        sprite.size = size;
        sprite.pivot = {0, 0};
        SpriteMesh::Write(list, sprite);
        list.Finish();
        R().Clear(Color::Black());
        R().Draw(list);
        return R().ReadPixels();
    }
    // A picture placed from one made ahead lies where the one rasterised then lies, drawn the same.
    void ExpectPlacedAsDrawn(const TextureRegion& placed, const TextureRegion& drawn, int frame) {
        EXPECT_EQ(std::tie(placed.u0, placed.v0, placed.u1, placed.v1, placed.pixelWidth),
                  std::tie(drawn.u0, drawn.v0, drawn.u1, drawn.v1, drawn.pixelWidth))
            << frame;
        const Vec2 size{placed.pixelWidth, placed.pixelHeight};
        EXPECT_TRUE(std::ranges::equal(Drawn(placed, size).Pixels(), Drawn(drawn, size).Pixels())) << frame;
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(AtlasTest, RasterisesOncePerStepAndReusesTheNextStepUp) {
    SpriteAtlas atlas(R());
    SpriteId square = atlas.AddSvg("square", kSquare);
    EXPECT_EQ(atlas.Find("square"), square);
    EXPECT_EQ(atlas.NaturalSize(square), (Vec2{10, 10}));
    auto first = atlas.Acquire(square, 20, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth, 20);
    atlas.Acquire(square, 20, 20);
    atlas.Acquire(square, 18, 18);  // a step down: the 20 px one is near enough
    EXPECT_EQ(atlas.RasterCount(), 1u);
    atlas.Acquire(square, 40, 40);
    atlas.Acquire(square, 20, 20, true);
    EXPECT_EQ(atlas.RasterCount(), 3u);
    EXPECT_EQ(atlas.EntryCount(), 3u);
    EXPECT_EQ(atlas.PageCount(), 1u);
}

// A picture with nothing finer than its largest size is rasterised no larger, in proportion or
// stretched, and drawn larger from that one picture; smaller, it steps as any other.
TEST_F(AtlasTest, APictureIsRasterisedNoLargerThanItsLargestSize) {
    SpriteAtlas atlas(R());
    SpriteId square = atlas.AddSvg("square", kSquare);
    atlas.SetLargest(square, 40);
    for (const auto& [width, height, rasterised] : {std::tuple{200.f, 200.f, PixelSize{40, 40}},
                                                    {60.f, 50.f, PixelSize{40, 40}},
                                                    {41.f, 41.f, PixelSize{40, 40}},
                                                    {20.f, 20.f, PixelSize{20, 20}},
                                                    {1000.f, 10.f, PixelSize{40, 10}}}) {
        auto region = atlas.Acquire(square, width, height);
        ASSERT_TRUE(region);
        EXPECT_EQ((PixelSize{int(region->pixelWidth), int(region->pixelHeight)}), rasterised)
            << width << " x " << height;
    }
    EXPECT_EQ(atlas.RasterCount(), 3u) << "40, 20, and 40 by 10";
    EXPECT_EQ(Drawn(*atlas.Acquire(square, 64, 64), {64, 64}).At(32, 32), Color::Rgba8(255, 0, 0));

    // A limit set again goes for the pictures held at the old one.
    atlas.SetLargest(square, 0);
    EXPECT_GE(atlas.Acquire(square, 200, 200)->pixelWidth, 200);
}

TEST_F(AtlasTest, APictureDrawnFarOutOfItsProportionsIsRasterisedStretched) {
    SpriteAtlas atlas(R());
    SpriteId square = atlas.AddSvg("square", kSquare);
    // Twice as wide as tall is near enough its shape: kept square, at the wider side's step.
    auto near = atlas.Acquire(square, 20, 10);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->pixelWidth, near->pixelHeight);
    // A shade across the screen: 40 times its height, rasterised as drawn rather than 400 square.
    auto shade = atlas.Acquire(square, 400, 10);
    ASSERT_TRUE(shade);
    EXPECT_GE(shade->pixelWidth, 400);
    EXPECT_LT(shade->pixelWidth, 480);
    EXPECT_EQ(shade->pixelHeight, 10);
    EXPECT_EQ(atlas.PageCount(), 1u) << "a shared page, not a texture of its own";
    EXPECT_EQ(Drawn(*shade, {64, 8}).At(32, 4), Color::Rgba8(255, 0, 0)) << "the whole picture, filled";
}

TEST_F(AtlasTest, GreyEntryDrawsInGrey) {
    SpriteAtlas atlas(R());
    SpriteId square = atlas.AddSvg("square", kSquare);
    auto grey = atlas.Acquire(square, 32, 32, true);
    ASSERT_TRUE(grey);
    Color c = Drawn(*grey, {32, 32}).At(16, 16);
    EXPECT_NEAR(c.r, 0.3f, 0.01f);  // red's luminance
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
}

// A picture whose upload to a shared page the device refused is not kept as placed: the next draw
// sends it again rather than showing a blank spot for good.
TEST_F(AtlasTest, APictureWhoseUploadFailedIsSentAgain) {
    SpriteAtlas atlas(R());
    SpriteId square = atlas.AddSvg("square", kSquare);
    atlas.failUploads = true;
    if (auto refused = atlas.Acquire(square, 20, 20))
        ASSERT_EQ(Drawn(*refused, {20, 20}).At(10, 10), Color::Black()) << "the refused upload";
    atlas.failUploads = false;
    auto sent = atlas.Acquire(square, 20, 20);
    ASSERT_TRUE(sent);
    EXPECT_EQ(Drawn(*sent, {20, 20}).At(10, 10), Color::Rgba8(255, 0, 0)) << "sent on the next draw";
}

TEST_F(AtlasTest, FullPagesEvictTheOneUsedLongestAgoButNeverThisFrames) {
    // 23 px asks for the 24 px step, padded to 28: four fit a 64 px page, and there is one page.
    SpriteAtlas atlas(R(), {64, 1, 2});
    std::vector<SpriteId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23));
    uint64_t generation = atlas.Generation();

    atlas.BeginFrame();
    ASSERT_TRUE(atlas.Acquire(ids[4], 23, 23));  // no room: last frame's page is emptied
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(atlas.EntryCount(), 1u);
    EXPECT_EQ(atlas.PageCount(), 1u);

    // Within one frame, nothing in use goes: the atlas grows past its budget instead.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23));
    generation = atlas.Generation();
    ASSERT_TRUE(atlas.Acquire(ids[5], 23, 23));
    EXPECT_EQ(atlas.Generation(), generation);
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_EQ(atlas.EntryCount(), 6u);

    // Short of memory: pages not drawn this frame go.
    atlas.BeginFrame();
    atlas.Acquire(ids[5], 23, 23);
    atlas.Trim();
    EXPECT_EQ(atlas.PageCount(), 1u);
}

// A change of scene gives back every page, also those the last frame drew, so that the new
// scene's pictures do not land between the old ones on every page; what is drawn next is made
// again, and a picture made off the pages waits on.
TEST_F(AtlasTest, StartingThePagesOverGivesEveryPageBackAndKeepsWhatWasMadeAhead) {
    SpriteAtlas atlas(R(), {64, 2, 2});
    std::vector<SpriteId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23));
    atlas.PrepareOffPages(ids[5], 23, 23);
    ASSERT_EQ(atlas.PageCount(), 2u);
    const uint64_t generation = atlas.Generation();

    atlas.StartPagesOver();
    EXPECT_EQ(atlas.PageCount(), 0u);
    EXPECT_EQ(atlas.EntryCount(), 0u);
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(atlas.OffPageCount(), 1u);

    atlas.BeginFrame();
    ASSERT_TRUE(atlas.Acquire(ids[0], 23, 23));
    ASSERT_TRUE(atlas.Acquire(ids[5], 23, 23));
    EXPECT_EQ(atlas.OffPageCount(), 0u);  // placed as it was made ahead
    EXPECT_EQ(atlas.EntryCount(), 2u);
    EXPECT_EQ(atlas.PageCount(), 1u);
}

// A screen gone leaves its large picture on a texture of its own that nothing draws: as the frame
// after the ask starts, that texture goes, and the shared pages, drawn then or not, stay.
TEST_F(AtlasTest, UndrawnPicturesOfTheirOwnGoAtTheFrameAfterTheAsk) {
    SpriteAtlas atlas(R(), {64, 4, 2});
    const SpriteId gone = atlas.AddSvg("gone", kSquare), drawn = atlas.AddSvg("drawn", kSquare);
    const SpriteId shared = atlas.AddSvg("shared", kSquare);
    atlas.BeginFrame();
    for (SpriteId id : {gone, drawn}) ASSERT_TRUE(atlas.Acquire(id, 40, 40));  // over half a page
    ASSERT_TRUE(atlas.Acquire(shared, 20, 20));
    ASSERT_EQ(atlas.PageCount(), 3u);

    atlas.BeginFrame();
    ASSERT_TRUE(atlas.Acquire(drawn, 40, 40));
    atlas.GiveBackUndrawnAloneAtNextFrame();
    EXPECT_EQ(atlas.PageCount(), 3u) << "gone within the frame that asked";
    atlas.BeginFrame();
    EXPECT_EQ(atlas.PageCount(), 2u);
    const uint64_t made = atlas.RasterCount();
    ASSERT_TRUE(atlas.Acquire(drawn, 40, 40));
    ASSERT_TRUE(atlas.Acquire(shared, 20, 20));
    EXPECT_EQ(atlas.RasterCount(), made) << "a picture held was made again";

    // Asked once, it is done once: a picture no longer drawn later stays until asked again.
    atlas.BeginFrame();
    atlas.BeginFrame();
    EXPECT_EQ(atlas.PageCount(), 2u);
}

// After a while every page holds some picture that each frame draws, so none is ever the oldest:
// the page added beyond the budget must still be given back.
TEST_F(AtlasTest, APageBeyondTheBudgetIsGivenBackAtTheNextFrame) {
    // Four pictures fill a page, as above; the budget is two pages.
    SpriteAtlas atlas(R(), {64, 2, 2});
    std::vector<SpriteId> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    auto frame = [&](std::vector<int> drawn) {
        atlas.BeginFrame();
        for (int i : drawn) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23)) << i;
    };
    frame({0, 1, 2, 3});
    frame({4, 5, 6, 7});
    EXPECT_EQ(atlas.PageCount(), 2u);
    // A picture from each page and a new one: nothing drawn may go, so a third page comes.
    frame({0, 4, 8});
    EXPECT_EQ(atlas.PageCount(), 3u);
    // The next frame gives back the page it drew least from; what that held is drawn again.
    const uint64_t rasterised = atlas.RasterCount();
    frame({0, 4, 8});
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_EQ(atlas.RasterCount(), rasterised + 1);
    auto again = atlas.Acquire(ids[0], 23, 23);
    ASSERT_TRUE(again);
    EXPECT_EQ(Drawn(*again, {23, 23}).At(11, 11), Color::Rgba8(255, 0, 0));

    // A frame that does draw three pages' worth keeps them.
    frame({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(atlas.PageCount(), 3u);
    frame({});
    EXPECT_EQ(atlas.PageCount(), 3u);
}

// The game's second shared page holds a few pictures that did not fit on the first: a quarter of a
// page, or as tall as a taller picture needs, never taller than a page.
TEST_F(AtlasTest, ASharedPageBesideTheFirstIsAsShortAsItsPictureAllows) {
    SpriteAtlas atlas(R(), {.pageSize = 64, .maxPages = 4, .padding = 2, .laterPageShare = 4});
    std::vector<SpriteId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    auto pageOf = [&](const TextureRegion& region) { return R().TextureSize(region.texture); };
    atlas.BeginFrame();
    // Four 23 px pictures (27 with their padding) fill the first, whole page.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23)) << i;
    auto first = atlas.Acquire(ids[0], 23, 23);
    ASSERT_TRUE(first);
    EXPECT_EQ(pageOf(*first), (PixelSize{64, 64}));
    // A small one goes on a new page a quarter page (16 px) tall; a larger one, too tall for that,
    // on one half a page tall.
    auto small = atlas.Acquire(ids[4], 9, 9);
    ASSERT_TRUE(small);
    EXPECT_EQ(pageOf(*small), (PixelSize{64, 16}));
    auto larger = atlas.Acquire(ids[5], 23, 23);
    ASSERT_TRUE(larger);
    EXPECT_EQ(pageOf(*larger), (PixelSize{64, 32}));
    EXPECT_EQ(Drawn(*larger, {23, 23}).At(11, 11), Color::Rgba8(255, 0, 0));
    EXPECT_EQ(atlas.PageCount(), 3u);
}

// A page given back whose pictures fit on no other would only come back in the next frame, and
// every frame would rasterise them again.
TEST_F(AtlasTest, APageWhosePicturesFitNowhereElseIsKept) {
    // Four 24 px pictures (28 with their padding) fill a 64 px page but for strips 8 px wide.
    SpriteAtlas atlas(R(), {64, 1, 2});
    std::vector<SpriteId> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    auto frame = [&] {
        atlas.BeginFrame();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Acquire(ids[i], 23, 23)) << i;
        ASSERT_TRUE(atlas.Acquire(ids[4], 15, 15));  // 17 px, 21 with its padding
    };
    frame();
    frame();
    const uint64_t rasterised = atlas.RasterCount();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(atlas.RasterCount(), rasterised);
    EXPECT_EQ(atlas.PageCount(), 2u);
}

// A green strip wider than a small page: too long for sharing, or made a band at a time.
const char* kStrip =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="4"><rect width="40" height="4" fill="#00ff00"/></svg>)";

// A strip too long for sharing gets a texture of its own, which counts by its pixels: two of them
// beside a full shared page stay within a budget of two pages, and nothing is rasterised again.
TEST_F(AtlasTest, TexturesOfTheirOwnCountByTheirSizeAgainstTheBudget) {
    SpriteAtlas atlas(R(), {64, 2, 2});
    std::vector<SpriteId> squares;
    for (int i = 0; i < 4; ++i) squares.push_back(atlas.AddSvg(fmt::format("s{}", i), kSquare));
    const SpriteId stripA = atlas.AddSvg("a", kStrip), stripB = atlas.AddSvg("b", kStrip);
    auto frame = [&](std::vector<SpriteId> drawn, Vec2 size) {
        atlas.BeginFrame();
        for (SpriteId id : drawn) ASSERT_TRUE(atlas.Acquire(id, size.x, size.y)) << id;
    };
    frame(squares, {23, 23});
    frame({stripA}, {40, 4});
    frame({stripB}, {40, 4});
    EXPECT_EQ(atlas.PageCount(), 3u);
    const uint64_t rasterised = atlas.RasterCount();
    frame(squares, {23, 23});
    frame({stripA, stripB}, {40, 4});
    EXPECT_EQ(atlas.RasterCount(), rasterised);
}

TEST_F(AtlasTest, LargePicturesGetTheirOwnTexture) {
    SpriteAtlas atlas(R(), {64, 2, 2});
    SpriteId square = atlas.AddSvg("square", kSquare);
    auto big = atlas.Acquire(square, 100, 100);
    ASSERT_TRUE(big);
    int side = static_cast<int>(std::ceil(10 * SpriteAtlas::StepScale(SpriteAtlas::SizeStep(10)))) + 4;
    EXPECT_EQ(R().TextureSize(big->texture), (PixelSize{side, side}));
    EXPECT_FLOAT_EQ(big->u0, 2.f / side);
    EXPECT_EQ(atlas.PageCount(), 1u);
}

// Stripes of four colours from top to bottom: a band in the wrong place shows.
const char* kStripes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8"><rect width="10" height="2" fill="#ff0000"/>)"
    R"(<rect y="2" width="10" height="2" fill="#00ff00"/><rect y="4" width="10" height="2" fill="#0000ff"/>)"
    R"(<rect y="6" width="10" height="2" fill="#ffffff"/></svg>)";

// A square and the stripes, in an atlas that defers what a frame cannot make.
void AddSquareAndStripesDeferring(SpriteAtlas& atlas) {
    atlas.AddSvg("square", kSquare);
    atlas.AddSvg("stripes", kStripes);
    atlas.SetDeferring(true);
}

// Rows of a picture rasterised a band at a time make the picture rasterised whole.
TEST(SpriteAtlas, APictureMadeInBandsIsThePictureMadeWhole) {
    for (auto [width, height, band] : {std::tuple{40, 32, 5}, {50, 9, 1}, {40, 400, 64}}) {
        auto whole = Image::RasterizeSvgStretched(kStripes, width, height);
        ASSERT_TRUE(whole);
        Image joined(width, height);
        for (int row = 0; row < height; row += band) {
            auto rows = Image::RasterizeSvgRows(kStripes, width, height, row, std::min(band, height - row));
            ASSERT_TRUE(rows) << row;
            for (int y = 0; y < rows->Height(); ++y)
                for (int x = 0; x < width; ++x) joined.Set(x, row + y, rows->At(x, y));
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color a = whole->At(x, y), b = joined.At(x, y);
                ASSERT_LE(std::abs(a.A8() - b.A8()) + std::abs(a.R8() - b.R8()) + std::abs(a.G8() - b.G8()) +
                              std::abs(a.B8() - b.B8()),
                          4)
                    << width << "x" << height << " in bands of " << band << " at " << x << "," << y;
            }
    }
    EXPECT_FALSE(Image::RasterizeSvgRows(kStripes, 40, 32, 30, 5)) << "rows past the picture";
}

// While deferring, a large picture comes whole a band of rows a frame: meanwhile the nearest size
// held stands in (or, with none, a small one made at once), and the whole one, once made, is the
// picture made at once.
TEST_F(AtlasTest, ALargePictureComesWholeABandAFrameWhileAnotherSizeStandsIn) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas atlas(R(), options);
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes);
    atlas.SetDeferring(true);
    auto standIn = atlas.Acquire(stripes, 40, 32);  // 1,280 pixels: four frames' worth
    ASSERT_TRUE(standIn);
    EXPECT_LT(standIn->pixelWidth, 40);
    EXPECT_EQ(atlas.PendingCount(), 1u);
    int frames = 0;
    std::optional<TextureRegion> whole;
    for (; frames < 10; ++frames) {
        atlas.BeginFrame();
        whole = atlas.Acquire(stripes, 40, 32);
        ASSERT_TRUE(whole);
        if (whole->pixelWidth == 40) break;
        EXPECT_EQ(whole->texture, standIn->texture) << "the same stand-in meanwhile";
    }
    EXPECT_EQ(frames, 3) << "32 rows, 10 a frame";
    EXPECT_EQ(atlas.PendingCount(), 0u);

    SpriteAtlas atOnce(R());
    const SpriteId same = atOnce.AddSvg("stripes", kStripes);
    auto made = atOnce.Acquire(same, 40, 32);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->pixelHeight, whole->pixelHeight);
    const Image a = Drawn(*whole, {40, 32}), b = Drawn(*made, {40, 32});
    for (int y = 1; y < 31; y += 2) EXPECT_EQ(a.At(20, y), b.At(20, y)) << y;

    // A larger size of a sprite that is held has that one stand in: nothing more is made at once.
    const uint64_t made_ = atlas.RasterCount();
    auto larger = atlas.Acquire(stripes, 80, 64);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->pixelWidth, 40);
    EXPECT_EQ(atlas.RasterCount(), made_);
}

// Each band goes to its own rows of the room, the padding above and below only with the first and
// the last: a band written a row off, or with its padding over the rows before it, shows as a seam
// in a picture whose every row is another grey.
TEST_F(AtlasTest, BandsOfALargePictureJoinWithoutASeam) {
    std::string shading = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="32">)";
    for (int row = 0; row < 32; ++row) {
        const std::string grey = std::to_string(row * 8);
        shading += "<rect y=\"" + std::to_string(row) + "\" width=\"40\" height=\"1\" fill=\"rgb(" + grey +
                   "," + grey + "," + grey + ")\"/>";
    }
    shading += "</svg>";
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;  // ten rows of 40 a frame
    SpriteAtlas atlas(R(), options);
    const SpriteId id = atlas.AddSvg("shading", shading);
    atlas.SetDeferring(true);
    std::optional<TextureRegion> banded = atlas.Acquire(id, 40, 32);
    for (int frame = 0; frame < 10 && atlas.PendingCount() > 0; ++frame) {
        atlas.BeginFrame();
        banded = atlas.Acquire(id, 40, 32);
    }
    ASSERT_TRUE(banded);
    ASSERT_EQ(banded->pixelWidth, 40);

    SpriteAtlas atOnce(R());
    auto whole = atOnce.Acquire(atOnce.AddSvg("shading", shading), 40, 32);
    ASSERT_TRUE(whole);
    const Image a = Drawn(*banded, {40, 32}), b = Drawn(*whole, {40, 32});
    for (int y = 0; y < 32; ++y)
        for (int x : {0, 20, 39}) EXPECT_NEAR(a.At(x, y).R8(), b.At(x, y).R8(), 2) << x << "," << y;
}

// Over the budget, the page given back is never the one a picture is being made into: it would
// start again every frame and never come whole.
TEST_F(AtlasTest, APictureBeingMadeComesWholeOverTheBudget) {
    AtlasOptions options{64, 1, 2, 400};
    SpriteAtlas atlas(R(), options);
    const SpriteId square = atlas.AddSvg("square", kSquare), stripes = atlas.AddSvg("stripes", kStripes);
    ASSERT_TRUE(atlas.Acquire(square, 60, 60));  // made at once, a page of its own: over the budget
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 96));  // eleven frames' worth, on a page of its own
    ASSERT_EQ(atlas.PendingCount(), 1u);
    for (int frame = 0; frame < 20 && atlas.PendingCount() > 0; ++frame) {
        atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(square, 60, 60));
        ASSERT_TRUE(atlas.Acquire(stripes, 40, 96));
    }
    EXPECT_EQ(atlas.PendingCount(), 0u);
}

// A picture that no camera asks for any more waits, and is dropped after a while. Made first as
// the oldest, it held back the ones still drawn; over the budget a canvas's picture of a new size
// each frame (a popup scaling in) took its page, so it started again every frame and the picture
// that was drawn never came whole.
TEST_F(AtlasTest, APictureNoLongerDrawnLeavesTheBandsToTheOnesDrawn) {
    SpriteAtlas atlas(R(), {64, 1, 2, 400});
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes), square = atlas.AddSvg("square", kSquare),
                   small = atlas.AddSvg("small", kSquare), band = atlas.AddSvg("strip", kStrip);
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // four frames' worth, then drawn no more
    std::optional<TextureRegion> drawn;
    int frame = 0;
    for (; frame < 60 && !(drawn && drawn->pixelWidth == 40); ++frame) {
        atlas.BeginFrame();
        atlas.SetDeferring(true);  // the cameras first, as a frame draws them
        drawn = atlas.Acquire(square, 40, 40);
        ASSERT_TRUE(drawn);
        atlas.SetDeferring(false);  // then a canvas: a full page, and a picture of a new size
        ASSERT_TRUE(atlas.Acquire(small, 15, 15));
        ASSERT_TRUE(atlas.Acquire(band, 40 + 8 * (frame % 6), 4));
    }
    EXPECT_EQ(drawn->pixelWidth, 40) << "a stand-in after " << frame << " frames";
    EXPECT_EQ(atlas.PendingCount(), 1u);
    for (int later = 0; later < 64; ++later) atlas.BeginFrame();
    EXPECT_EQ(atlas.PendingCount(), 0u) << "the picture drawn no more is dropped";
}

// A picture drawn only now and then (a fan blizzard's wedge passing through a size, one frame in
// eight) is made between its draws from the pixels the drawn ones leave. Made only after a frame
// that drew it, a band at each draw, it stood in for a long time, and with its draws further apart
// than a waiting picture is kept it started again at each, never whole.
TEST_F(AtlasTest, APictureDrawnNowAndThenComesWholeBetweenItsDraws) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas atlas(R(), options);
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes), square = atlas.AddSvg("square", kSquare);
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // four frames' worth
    ASSERT_TRUE(atlas.Acquire(square, 40, 40));   // drawn every frame, and made first
    for (int frame = 1; frame < 8; ++frame) {
        atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(square, 40, 40));
    }
    // Seven frames make 2,800 pixels: the two, 2,880 between them, can't both be whole yet. Had the
    // waiting one pixels of its own beside the drawn one's, a frame would make twice its budget.
    EXPECT_EQ(atlas.PendingCount(), 1u) << "a frame made more than its pixels";
    atlas.BeginFrame();
    auto again = atlas.Acquire(stripes, 40, 32);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth, 40) << "whole at its next draw, eight frames on";
    auto drawn = atlas.Acquire(square, 40, 40);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelWidth, 40);
    EXPECT_EQ(atlas.PendingCount(), 0u);
}

// A picture made ahead of its first draw (a fan's wedge while the battle loads) is whole when that
// draw comes, from the pixels the drawn pictures leave, however long those take them all: here a
// drawn one takes every pixel for 64 frames, as long as a picture not drawn is kept waiting. A small
// one is made at once.
TEST_F(AtlasTest, APicturePreparedAheadIsWholeAtItsFirstDrawHoweverLongTheDrawnOnesTakeThePixels) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas atlas(R(), options);
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes), square = atlas.AddSvg("square", kSquare);
    // 200 x 128 at eight times its size: two rows a frame, the frame's every pixel, for 64 frames.
    const SpriteId wide = atlas.AddSvg(
        "wide",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="25" height="16"><rect width="25" height="16" fill="#336699"/></svg>)");
    atlas.Prepare(square, 10, 10);
    EXPECT_EQ(atlas.RasterCount(), 1u) << "a small picture is made at once";
    atlas.Prepare(stripes, 40, 32);  // four frames' worth
    EXPECT_EQ(atlas.PendingCount(), 1u);
    atlas.SetDeferring(true);
    for (int frame = 0; frame < 70; ++frame) {
        atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(wide, 200, 128));
    }
    for (int frame = 0; frame < 4; ++frame) atlas.BeginFrame();
    const uint64_t made = atlas.RasterCount();
    auto first = atlas.Acquire(stripes, 40, 32);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth, 40) << "a stand-in at its first draw";
    EXPECT_EQ(atlas.RasterCount(), made);
    EXPECT_EQ(atlas.PendingCount(), 0u);

    SpriteAtlas atOnce(R());
    auto whole = atOnce.Acquire(atOnce.AddSvg("stripes", kStripes), 40, 32);
    ASSERT_TRUE(whole);
    const Image a = Drawn(*first, {40, 32}), b = Drawn(*whole, {40, 32});
    for (int y = 1; y < 31; y += 2) EXPECT_EQ(a.At(20, y), b.At(20, y)) << y;
}

// A picture asked for ahead that is held (or the one a step larger, which its draw would take) or
// being made, for an earlier ask or for its draws, is not made again: what it asks for is made once,
// and its first draw makes nothing more.
TEST_F(AtlasTest, APictureAskedForAheadIsMadeOnceWhateverIsHeldOrBeingMadeOfIt) {
    struct Row {
        const char* name;
        std::function<void(SpriteAtlas&, SpriteId)> before;
        bool large;     // made a band a frame (stripes at 40 x 32) or at once (the square at 10 x 10)
        int madeAfter;  // pictures made from the ask ahead to the first draw
    };
    const Row rows[] = {
        {"asked for ahead before", [](SpriteAtlas& a, SpriteId id) { a.Prepare(id, 40, 32); }, true, 1},
        {"drawn and held", [](SpriteAtlas& a, SpriteId id) { a.Acquire(id, 40, 32); }, true, 0},
        {"held a step larger", [](SpriteAtlas& a, SpriteId id) { a.Acquire(id, 47, 38); }, true, 0},
        {"being made for its draws",
         [](SpriteAtlas& a, SpriteId id) {
             a.SetDeferring(true);
             a.Acquire(id, 40, 32);
         },
         true, 1},
        {"small, asked for ahead before", [](SpriteAtlas& a, SpriteId id) { a.Prepare(id, 10, 10); }, false,
         0},
        {"small, drawn and held", [](SpriteAtlas& a, SpriteId id) { a.Acquire(id, 10, 10); }, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AtlasOptions options;
        options.rasterPixelsPerFrame = 400;  // the stripes at 40 x 32: four frames' worth
        SpriteAtlas atlas(R(), options);
        const SpriteId id = row.large ? atlas.AddSvg("stripes", kStripes) : atlas.AddSvg("square", kSquare);
        const float width = row.large ? 40 : 10, height = row.large ? 32 : 10;
        row.before(atlas, id);
        const uint64_t made = atlas.RasterCount();
        const size_t pending = atlas.PendingCount();
        atlas.Prepare(id, width, height);
        EXPECT_EQ(atlas.RasterCount(), made);
        EXPECT_EQ(atlas.PendingCount(), pending);
        for (int frame = 0; frame < 8; ++frame) atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(id, width, height));
        EXPECT_EQ(atlas.RasterCount(), made + static_cast<uint64_t>(row.madeAfter));
        EXPECT_EQ(atlas.PendingCount(), 0u);
    }
}

// A picture made ahead of its first draw is the last to go when the atlas is short of room. With
// nothing drawn from it yet its page counted as the oldest and went first: the picture was made
// again at its first draw, or, while still being made, lost its room and was dropped.
TEST_F(AtlasTest, APicturePreparedAheadOutlastsTheDrawnOnesWhenTheAtlasIsShortOfRoom) {
    struct Way {
        const char* name;
        const char* svg;
        Vec2 size;
    };
    // Each on a texture of its own: the strip made at once, the stripes in four frames' bands.
    const Way ways[] = {{"made at once", kStrip, {40, 4}}, {"made a band a frame", kStripes, {40, 32}}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The budget is a page of 64 px; a 40 px square takes a texture of its own, nearly half that.
        SpriteAtlas atlas(R(), {64, 1, 2, 400});
        const SpriteId ahead = atlas.AddSvg("ahead", way.svg), a = atlas.AddSvg("a", kSquare),
                       b = atlas.AddSvg("b", kSquare);
        atlas.Prepare(ahead, way.size.x, way.size.y);
        atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(a, 40, 40));
        atlas.BeginFrame();
        ASSERT_TRUE(atlas.Acquire(b, 40, 40));  // over the budget: a's texture goes
        for (int frame = 0; frame < 70; ++frame) atlas.BeginFrame();
        const uint64_t made = atlas.RasterCount();
        ASSERT_TRUE(atlas.Acquire(ahead, way.size.x, way.size.y));
        EXPECT_EQ(atlas.RasterCount(), made) << "made again at its first draw";
        EXPECT_EQ(atlas.PageCount(), 2u);
    }
}

// Over the budget, the page given back is not the one holding a picture made ahead of its first
// draw, though the last frame drew no more from it than from the others.
TEST_F(AtlasTest, APagesPicturePreparedAheadIsTheLastGivenBackOverTheBudget) {
    // Four 23 px pictures fill a 64 px page; the budget is two pages.
    PicturesAndOneAhead pictures(R(), {64, 2, 2}, 8);
    SpriteAtlas& atlas = pictures.atlas;
    pictures.PrepareAheadOnAFullPage(23);
    pictures.Frame({3, 4, 5, 6});
    pictures.Frame({0, 3, 7});  // one from each page and a new one: a third page comes
    ASSERT_EQ(atlas.PageCount(), 3u);
    pictures.Frame({});  // the next frame gives one back
    EXPECT_EQ(atlas.PageCount(), 2u);
    const uint64_t made = atlas.RasterCount();
    ASSERT_TRUE(atlas.Acquire(pictures.ahead, 23, 23));
    EXPECT_EQ(atlas.RasterCount(), made) << "made again at its first draw";
}

// Short of room, a page holding a picture made ahead and not drawn yet goes after the pages used
// since, whether the picture was made at once or in bands that have ended.
TEST_F(AtlasTest, APicturePreparedAheadAndWholeOutlastsThePagesUsedSince) {
    for (float side : {20.f, 30.f}) {
        SCOPED_TRACE(side);
        PicturesAndOneAhead pictures(R(), {64, 3, 2, 600}, 12);
        SpriteAtlas& atlas = pictures.atlas;
        pictures.PrepareAheadOnAFullPage(side);
        pictures.FillTheOtherPages();
        ASSERT_EQ(atlas.PendingCount(), 0u);
        pictures.Frame({11});  // a page makes room: the second, the one used longest ago after the first
        const uint64_t made = atlas.RasterCount();
        ASSERT_TRUE(atlas.Acquire(pictures.ahead, side, side));
        EXPECT_EQ(atlas.RasterCount(), made) << "made again at its first draw";
    }
}

// A picture made ahead is kept first only until its first draw: from then on its page ages as any
// other, and short of room the page used longest ago goes first, though it holds a picture that
// was once made ahead.
TEST_F(AtlasTest, APicturePreparedAheadAgesAsAnyOtherOnceDrawn) {
    // Made at once, or in two frames' bands and drawn, through a stand-in, as it is being made.
    for (float side : {20.f, 30.f}) {
        SCOPED_TRACE(side);
        // A 64 px page holds it and three 23 px pictures, which are made at once; the budget is
        // three pages.
        PicturesAndOneAhead pictures(R(), {64, 3, 2, 600}, 12);
        SpriteAtlas& atlas = pictures.atlas;
        pictures.PrepareAheadOnAFullPage(side);
        atlas.SetDeferring(true);  // drawn by a camera
        atlas.Acquire(pictures.ahead, side, side);
        atlas.SetDeferring(false);
        ASSERT_EQ(atlas.PendingCount(), side > 20 ? 1u : 0u);
        pictures.FillTheOtherPages();
        pictures.Frame({11});  // a page makes room: the first, used longest ago
        const uint64_t made = atlas.RasterCount();
        pictures.Frame({3, 4, 5, 6, 7, 8, 9, 10, 11});
        EXPECT_EQ(atlas.RasterCount(), made) << "a later page's pictures made again";
    }
}

// Over the budget, a picture waiting whose room a canvas's new picture took waits for its next draw
// to take another. Taken between frames, it pushed out the page the canvas drew from, so that every
// frame the canvas's pictures were made again and the waiting one started again, never whole.
TEST_F(AtlasTest, APictureWaitingWhoseRoomWentTakesNoneUntilDrawnAgain) {
    SpriteAtlas atlas(R(), {64, 1, 2, 400});
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes), square = atlas.AddSvg("square", kSquare),
                   band = atlas.AddSvg("strip", kStrip);
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // then drawn no more
    uint64_t made = 0;
    for (int frame = 0; frame < 30; ++frame) {
        atlas.BeginFrame();
        atlas.SetDeferring(true);
        ASSERT_TRUE(atlas.Acquire(square, 40, 40));
        atlas.SetDeferring(false);  // a canvas cycling through six sizes
        ASSERT_TRUE(atlas.Acquire(band, 40 + 8 * (frame % 6), 4));
        if (frame == 12) made = atlas.RasterCount();
    }
    EXPECT_EQ(atlas.RasterCount(), made) << "pictures held were made again";
}

// A picture being made whose room went takes another between frames when it was drawn; that room
// counts as drawn then. Counted as never drawn, it was the first to go when the next frame made a
// picture before drawing this one, which lost what it had made and started over.
TEST_F(AtlasTest, ARoomTakenAgainForAPictureDrawnIsNotTheFirstToGo) {
    SpriteAtlas atlas(R(), {64, 3, 2, 400});
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes), square = atlas.AddSvg("square", kSquare);
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // four frames' worth, on a page of its own
    atlas.BeginFrame();
    atlas.SetDeferring(false);  // two squares made at once, over the budget: the stripes' room goes
    ASSERT_TRUE(atlas.Acquire(square, 60, 60));
    ASSERT_TRUE(atlas.Acquire(square, 40, 40));
    int draws = 0;
    std::optional<TextureRegion> drawn;
    for (int frame = 0; frame < 10 && !(drawn && drawn->pixelWidth == 40); ++frame) {
        atlas.BeginFrame();  // from the second on, a band of the stripes in a room taken again
        atlas.SetDeferring(false);
        if (frame == 1) ASSERT_TRUE(atlas.Acquire(square, 30, 30));  // over the budget: a page goes
        atlas.SetDeferring(true);
        drawn = atlas.Acquire(stripes, 40, 32);
        ASSERT_TRUE(drawn);
        ++draws;
    }
    EXPECT_EQ(draws, 5) << "whole four frames after it was drawn again, had it kept its bands";
}

// A large picture given up while being made, or made at once and its upload refused, lets go of
// its texture of its own: drawn from by nothing, it was held until the atlas went over its budget.
TEST_F(AtlasTest, APictureGivenUpWhileBeingMadeLetsGoOfItsTexture) {
    struct Way {
        const char* name;
        std::function<void(SpriteAtlas&, SpriteId square)> giveUp;
        size_t texturesGone, stillBeingMade;
    };
    const Way ways[] = {
        {"drawn no more",
         [](SpriteAtlas& atlas, SpriteId square) {
             for (int frame = 0; frame < 70; ++frame) {
                 atlas.BeginFrame();
                 ASSERT_TRUE(atlas.Acquire(square, 40, 40));  // made first, a row a frame
             }
         },
         1, 0},
        {"its sprite replaced", [](SpriteAtlas& atlas, SpriteId) { atlas.AddSvg("stripes", kStripes); }, 1,
         1},
        {"short of memory: both are given up", [](SpriteAtlas& atlas, SpriteId) { atlas.Trim(); }, 2, 0},
        {"a band refused: the first given a band",
         [](SpriteAtlas& atlas, SpriteId) {
             atlas.failUploads = true;
             atlas.BeginFrame();
         },
         1, 1},
        {"made whole with its upload refused: no texture stays for it",
         [](SpriteAtlas& atlas, SpriteId square) {
             atlas.failUploads = true;
             atlas.SetDeferring(false);
             EXPECT_FALSE(atlas.Acquire(square, 40, 40));
         },
         1, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SpriteAtlas atlas(R(), {64, 4, 2, 33});
        const SpriteId square = atlas.AddSvg("square", kSquare), stripes = atlas.AddSvg("stripes", kStripes);
        atlas.SetDeferring(true);
        ASSERT_TRUE(atlas.Acquire(square, 40, 40));
        ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // then drawn no more
        ASSERT_EQ(atlas.PendingCount(), 2u);
        const size_t pages = atlas.PageCount();  // a texture of its own each, and the stand-ins' page
        way.giveUp(atlas, square);
        EXPECT_EQ(atlas.PendingCount(), way.stillBeingMade);
        EXPECT_EQ(atlas.PageCount(), pages - way.texturesGone);
    }
}

// A picture made off the pages takes no room until its first draw, and then the room that a
// picture rasterised there would take: a picture drawn meanwhile keeps the place it has without
// it, and both look as they would. One held or made a band a frame is not made off the pages.
TEST_F(AtlasTest, APicturePreparedOffThePagesIsPlacedAtItsFirstDrawWhereItWouldHaveGone) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    for (const bool grey : {false, true}) {
        SpriteAtlas plain(R(), options), ahead(R(), options);
        for (SpriteAtlas* atlas : {&plain, &ahead})
            for (const char* name : {"square", "other", "stripes"})
                atlas->AddSvg(name, name == std::string_view("stripes") ? kStripes : kSquare);
        const SpriteId square = ahead.Find("square"), other = ahead.Find("other");
        ahead.PrepareOffPages(square, 20, 20, grey);
        ahead.PrepareOffPages(ahead.Find("stripes"), 40, 32);  // two rows of ten a frame
        EXPECT_EQ(ahead.OffPageCount(), 1u);
        EXPECT_EQ(ahead.PageCount(), 0u);
        EXPECT_EQ(ahead.EntryCount(), 0u);
        for (SpriteAtlas* atlas : {&plain, &ahead}) {
            atlas->BeginFrame();
            ASSERT_TRUE(atlas->Acquire(other, 30, 30));
        }
        const auto drawn = plain.Acquire(square, 20, 20, grey), placed = ahead.Acquire(square, 20, 20, grey);
        ASSERT_TRUE(drawn && placed);
        EXPECT_EQ(ahead.OffPageCount(), 0u);
        EXPECT_EQ(std::tie(placed->u0, placed->v0, placed->u1, placed->v1),
                  std::tie(drawn->u0, drawn->v0, drawn->u1, drawn->v1))
            << grey;
        const Image fromAhead = Drawn(*placed, {20, 20}), fromPlain = Drawn(*drawn, {20, 20});
        EXPECT_TRUE(std::ranges::equal(fromAhead.Pixels(), fromPlain.Pixels())) << grey;
        ahead.PrepareOffPages(square, 20, 20, grey);
        EXPECT_EQ(ahead.OffPageCount(), 0u) << "held already";
    }
}

// Of a picture made a band a frame, what is made off the pages is the stand-in that its first draw
// makes at once and its bands as they are cut: that draw places the stand-in where the one
// rasterised then goes, and each band is sent in the frame that would have made it, so the picture
// comes whole in the same frame, drawn the same. With another size of the sprite held to stand in,
// no stand-in is made; a band cut elsewhere (the rest made at once) is rasterised.
TEST_F(AtlasTest, ABandedPicturesStandInAndBandsMadeOffThePagesAreSentAsItIsMade) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        SpriteAtlas plain(R(), options), ahead(R(), options);
        for (SpriteAtlas* atlas : {&plain, &ahead}) AddSquareAndStripesDeferring(*atlas);
        const SpriteId square = ahead.Find("square"), stripes = ahead.Find("stripes");
        ahead.PrepareOffPages(stripes, 40, 32, grey, SpriteAtlas::Large::WithBands);  // four frames' worth
        ASSERT_EQ(ahead.OffPageCount(), 5u) << "its stand-in and four bands";
        EXPECT_EQ(ahead.PageCount(), 0u);
        const uint64_t rasterised = ahead.RasterCount();
        std::optional<TextureRegion> drawn, placed;
        int frames = 0;
        for (; frames < 10; ++frames) {
            for (SpriteAtlas* atlas : {&plain, &ahead}) {
                atlas->BeginFrame();
                ASSERT_TRUE(atlas->Acquire(square, 16, 16));
            }
            drawn = plain.Acquire(stripes, 40, 32, grey), placed = ahead.Acquire(stripes, 40, 32, grey);
            ASSERT_TRUE(drawn && placed);
            ExpectPlacedAsDrawn(*placed, *drawn, frames);
            EXPECT_EQ(ahead.OffPageCount(), 4u - frames) << "the stand-in or a band was rasterised again";
            if (placed->pixelWidth == 40) break;
        }
        EXPECT_EQ(frames, 4) << "its first draw, then 32 rows, 10 a frame";
        EXPECT_EQ(ahead.RasterCount() - rasterised, plain.RasterCount()) << "placed as often as made";

        // At 80 x 64, with 40 held to stand in: only the bands, of five rows. Made whole at once in
        // its second frame (drawn where it must be whole), the rest is one band cut elsewhere.
        ahead.PrepareOffPages(stripes, 80, 64, grey, SpriteAtlas::Large::WithBands);
        plain.PrepareOffPages(stripes, 40, 32, grey, SpriteAtlas::Large::WithBands);  // nothing: held
        EXPECT_EQ(ahead.OffPageCount(), 13u) << "a stand-in made with a size held that stands in";
        for (SpriteAtlas* atlas : {&plain, &ahead}) {
            ASSERT_TRUE(atlas->Acquire(stripes, 80, 64, grey));
            atlas->BeginFrame();
            atlas->SetDeferring(false);
        }
        EXPECT_EQ(ahead.OffPageCount(), 12u) << "its first band was rasterised again";
        drawn = plain.Acquire(stripes, 80, 64, grey), placed = ahead.Acquire(stripes, 80, 64, grey);
        ASSERT_TRUE(drawn && placed);
        ASSERT_EQ(placed->pixelWidth, 80);
        EXPECT_TRUE(std::ranges::equal(Drawn(*placed, {80, 64}).Pixels(), Drawn(*drawn, {80, 64}).Pixels()));
        EXPECT_EQ(ahead.OffPageCount(), 0u) << "its bands held after it came whole";
    }
}

// The frame's pixels go to the pictures being made in the order they were first drawn, so one
// drawn after another that is finishing gets what that leaves: its band is cut short of those made
// ahead, and is rasterised, and so is every band after it, whose rows are no longer those held. The
// picture comes whole in the same frame, drawn the same. (A picture made at once in the frame
// takes nothing from these pixels.)
TEST_F(AtlasTest, ABandCutInAFrameWithLessToSpareIsRasterisedThoughItsBandsWereMadeAhead) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas plain(R(), options), ahead(R(), options);
    for (SpriteAtlas* atlas : {&plain, &ahead}) AddSquareAndStripesDeferring(*atlas);
    const SpriteId square = ahead.Find("square"), stripes = ahead.Find("stripes");
    ahead.PrepareOffPages(stripes, 80, 64, false, SpriteAtlas::Large::WithBands);  // bands of five rows
    size_t madeAhead = 0;
    int frames = 0;
    for (; frames < 30; ++frames) {
        for (SpriteAtlas* atlas : {&plain, &ahead}) {
            atlas->BeginFrame();
            // 32 rows of 40 first, the last two leaving 320 pixels; a small square made at once.
            ASSERT_TRUE(atlas->Acquire(stripes, 40, 32));
            ASSERT_TRUE(atlas->Acquire(square, 16, 16));
        }
        const auto drawn = plain.Acquire(stripes, 80, 64), placed = ahead.Acquire(stripes, 80, 64);
        ASSERT_TRUE(drawn && placed);
        ExpectPlacedAsDrawn(*placed, *drawn, frames);
        if (placed->pixelWidth == 80) break;
        if (frames == 0) madeAhead = ahead.OffPageCount();  // its stand-in placed: the bands are left
        EXPECT_EQ(ahead.OffPageCount(), madeAhead) << "a band made ahead was sent in frame " << frames;
    }
    EXPECT_EQ(madeAhead, 13u);
    EXPECT_EQ(frames, 16) << "four rows in the fourth frame, then 60 rows, five a frame";
    EXPECT_EQ(ahead.OffPageCount(), 0u) << "its bands held after it came whole";
}

// What a frame with a screenshot shows, a canvas draws or a camera drawn once keeps is whole at
// once: a stand-in there would stay in the picture.
TEST_F(AtlasTest, PicturesAreWholeAtOnceInAScreenshotsFrameAndWhenNotDeferring) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas atlas(R(), options);
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes);
    auto notDeferring = atlas.Acquire(stripes, 40, 32);
    ASSERT_TRUE(notDeferring);
    EXPECT_EQ(notDeferring->pixelWidth, 40);

    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 80, 64));
    ASSERT_EQ(atlas.PendingCount(), 1u);
    R().RequestScreenshot((std::filesystem::temp_directory_path() / "atlas_test_unused.png").string());
    atlas.BeginFrame();
    EXPECT_EQ(atlas.PendingCount(), 0u) << "made whole before the frame draws";
    auto shot = atlas.Acquire(stripes, 80, 64);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth, 80);
    auto another = atlas.Acquire(stripes, 160, 128);
    ASSERT_TRUE(another);
    EXPECT_EQ(another->pixelWidth, 160) << "asked for in the screenshot's frame";
    EXPECT_EQ(atlas.PendingCount(), 0u);
}

// A kept answer is the one a fresh look-up would give, whatever came or went since it was kept.
TEST_F(AtlasTest, AKeptAnswerIsWhatAFreshLookUpGivesAfterEveryChange) {
    AtlasOptions options;
    options.rasterPixelsPerFrame = 400;
    SpriteAtlas atlas(R(), options);
    const SpriteId square = atlas.AddSvg("square", kSquare);
    const SpriteId stripes = atlas.AddSvg("stripes", kStripes);
    SpriteAtlas::KeptRegion kept;
    // The kept answer against a fresh one; then asked again, so that it is kept for what follows.
    auto same = [&](SpriteId id, float w, float h, bool grey, const char* when) {
        const auto fromKept = atlas.Acquire(id, w, h, grey, kept);
        const auto fresh = atlas.Acquire(id, w, h, grey);
        atlas.Acquire(id, w, h, grey, kept);
        ASSERT_EQ(fromKept.has_value(), fresh.has_value()) << when;
        if (!fresh) return;
        EXPECT_EQ(fromKept->texture, fresh->texture) << when;
        EXPECT_EQ(fromKept->u0, fresh->u0) << when;
        EXPECT_EQ(fromKept->v0, fresh->v0) << when;
        EXPECT_EQ(fromKept->pixelWidth, fresh->pixelWidth) << when;
    };
    auto wipe = [&] {  // every page emptied, as a short memory or a full atlas does
        atlas.BeginFrame();
        atlas.Trim();
    };

    same(square, 18, 18, false, "first look");
    const uint64_t made = atlas.RasterCount();
    same(square, 18, 18, false, "asked again");
    EXPECT_EQ(atlas.RasterCount(), made);
    same(square, 18, 18, true, "grey");
    same(square, 40, 40, false, "another size");
    same(stripes, 40, 40, false, "another sprite");
    same(square, 18, 18, false, "back to the square");
    wipe();
    same(square, 18, 18, false, "its page emptied");
    atlas.AddSvg("square", kStripes);  // replaced under its name
    same(square, 18, 18, false, "the picture replaced");

    // Drawn through the kept answer, its page is in use this frame and stays.
    atlas.BeginFrame();
    atlas.Acquire(square, 18, 18, false, kept);
    const size_t entries = atlas.EntryCount();
    atlas.Trim();
    EXPECT_EQ(atlas.EntryCount(), entries);

    // Made in bands: the next size up is held and answers while the exact one is made, which then
    // answers once whole.
    wipe();
    atlas.SetDeferring(true);
    ASSERT_TRUE(atlas.Acquire(stripes, 40, 32));  // 40 x 32, four frames' worth
    ASSERT_TRUE(atlas.Acquire(stripes, 32, 26));  // a step smaller: 34 x 27, after it
    for (int frame = 0; frame < 4; ++frame) atlas.BeginFrame();
    ASSERT_EQ(atlas.PendingCount(), 1u);
    same(stripes, 32, 26, false, "the larger size standing in");
    EXPECT_EQ(atlas.Acquire(stripes, 32, 26, false, kept)->pixelWidth, 40);
    for (int frame = 0; frame < 4; ++frame) atlas.BeginFrame();
    ASSERT_EQ(atlas.PendingCount(), 0u);
    same(stripes, 32, 26, false, "its own size made");
    EXPECT_EQ(atlas.Acquire(stripes, 32, 26, false, kept)->pixelWidth, 34);

    // Each atlas answers for itself.
    SpriteAtlas other(R());
    other.AddSvg("square", kSquare);
    const SpriteId there = other.AddSvg("stripes", kStripes);
    ASSERT_EQ(there, stripes);
    const auto fromOther = other.Acquire(there, 32, 26, false, kept);
    ASSERT_TRUE(fromOther);
    EXPECT_EQ(fromOther->texture, other.PageTexture(0));
}

TEST_F(AtlasTest, BrokenAndUnknownSpritesDrawNothingAndSaySoOnce) {
    SpriteAtlas atlas(R());
    int errors = Log::ErrorCount();
    SpriteId broken = atlas.AddSvg("broken", "<svg");
    EXPECT_FALSE(atlas.Acquire(broken, 10, 10));
    EXPECT_FALSE(atlas.Acquire(broken, 10, 10));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(atlas.Find("nowhere"), 0u);
    EXPECT_FALSE(atlas.Acquire(0, 10, 10));

    atlas.SetLoader([](std::string_view name, SpriteAtlas& a) {
        if (name == "late") a.AddSvg(name, kSquare);
    });
    EXPECT_NE(atlas.Find("late"), 0u);
}

}  // namespace
}  // namespace engine
