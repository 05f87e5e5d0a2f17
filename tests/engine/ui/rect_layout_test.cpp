/*
 * Checks how a rectangle described by anchors, pivot, size and position resolves against a parent
 * rectangle, with expected numbers worked out by hand. Resolving yields a plain rectangle that can
 * itself serve as a parent, so nested layouts are followed one level at a time. The later tests
 * edit a description through its edge and placement setters, then resolve it again to see which
 * edges moved.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_layout.h"

using engine::Rect;
using engine::RectSpec;
using engine::Vec2;

namespace {
constexpr Rect kCanvas{0, 0, 1440, 3040};

// Only the first rectangle is printed on failure, so pass the computed one first. Floats near 3040
// lie about 0.00024 apart, so the tolerance allows a few rounding steps.
testing::AssertionResult Near(const Rect& a, const Rect& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    if (close(a.x, b.x) && close(a.y, b.y) && close(a.w, b.w) && close(a.h, b.h))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "{" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << "}";
}
}  // namespace

TEST(RectSpec, ResolvesAnchorsPivotAndSizeInTheParent) {
    struct Case {
        const char* what;
        RectSpec spec;
        Rect expected;
    };
    // Braced specs list lower anchor, upper anchor, pivot, size, position. Along a stretched axis
    // the size is added to the anchors' span: the bottom bar is 1440 - 96 = 1344 wide, and centred
    // on 720 it starts at 48.
    const Case cases[] = {
        {"centred box", RectSpec::Pinned({0.5f, 0.5f}, {200, 100}), {620, 1470, 200, 100}},
        {"top-left corner, moved in", RectSpec::Pinned({0, 1}, {300, 130}, {48, -48}), {48, 2862, 300, 130}},
        {"bottom bar stretched across",
         {{0, 0}, {1, 0}, {0.5f, 0}, {-96, 240}, {0, 48}},
         {48, 48, 1344, 240}},
        {"full stretch with insets",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
         {50, 100, 1340, 2840}},
        {"pivot off the corner", {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0}}, {1340, 2940, 100, 100}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.spec.Resolve(kCanvas), c.expected)) << c.what;
}

TEST(RectSpec, NestedRectanglesComposeThroughTheirParents) {
    // A panel in the upper half, a close button pinned in its top-right corner, an icon filling the
    // button with a margin.
    RectSpec panel{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-96, -96}, {0, 0}};
    RectSpec button{{1, 1}, {1, 1}, {1, 1}, {130, 130}, {-24, -24}};
    RectSpec icon{{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {10, 10}};
    Rect panelRect = panel.Resolve(kCanvas);
    EXPECT_TRUE(Near(panelRect, {48, 1568, 1344, 1424}));
    Rect buttonRect = button.Resolve(panelRect);
    EXPECT_TRUE(Near(buttonRect, {1238, 2838, 130, 130}));
    EXPECT_TRUE(Near(icon.Resolve(buttonRect), {1248, 2848, 110, 110}));
}

TEST(RectSpec, OffsetsRoundTripAndKeepTheOtherCorner) {
    RectSpec spec{{0.2f, 0.1f}, {0.8f, 0.4f}, {0.25f, 0.75f}, {10, 20}, {5, -7}};
    Rect before = spec.Resolve(kCanvas);
    // With the pivot a quarter across, widening by 30 to the left must also shift the position by
    // -22.5, or the right edge would move.
    spec.SetOffsetMin(spec.OffsetMin() + Vec2{-30, 12});
    Rect after = spec.Resolve(kCanvas);
    EXPECT_FLOAT_EQ(after.Right(), before.Right());
    EXPECT_FLOAT_EQ(after.Top(), before.Top());
    EXPECT_FLOAT_EQ(after.Left(), before.Left() - 30);
    EXPECT_FLOAT_EQ(after.Bottom(), before.Bottom() + 12);

    spec.SetOffsetMax({-4, -9});
    EXPECT_FLOAT_EQ(spec.Resolve(kCanvas).Right(), 0.8f * 1440 - 4);
    EXPECT_FLOAT_EQ(spec.Resolve(kCanvas).Top(), 0.4f * 3040 - 9);
}

TEST(RectSpec, LayoutPlacementMeasuresFromTheTopAndLeft) {
    Rect parent{0, 0, 1000, 800};
    RectSpec spec;
    spec.pivot = {0.3f, 0.6f};
    spec.PlaceFromStartEdge(0, 40, 200);
    spec.PlaceFromStartEdge(1, 100, 150);
    // Y grows upwards, so 100 down from the top at height 150 gives 800 - 100 - 150 = 550,
    // whatever the pivot.
    EXPECT_TRUE(Near(spec.Resolve(parent), {40, 550, 200, 150}));

    RectSpec stretched = RectSpec::Stretched();
    stretched.SetSizeAlong(0, 600, 1000);
    EXPECT_FLOAT_EQ(stretched.Resolve(parent).w, 600);
}
