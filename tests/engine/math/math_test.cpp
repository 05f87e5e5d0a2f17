#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/squared_reach.h"

using engine::Affine;
using engine::Color;
using engine::Vec2;

TEST(Color, ParsesTheThreeHexForms) {
    EXPECT_EQ(Color::Parse("#141a33"), Color::Rgba8(0x14, 0x1a, 0x33));
    EXPECT_EQ(Color::Parse("#fff"), Color::White());
    EXPECT_EQ(Color::Parse("#00000080")->A8(), 0x80);
    for (const char* bad : {"", "141a33", "#12", "#12345g", "#1234567"})
        EXPECT_FALSE(Color::Parse(bad)) << bad;
}

TEST(Affine, InverseUndoesAComposedTransform) {
    Affine parent = Affine::Trs({100, 50}, 0.5f, {2, 3});
    Affine child = Affine::Trs({-7, 9}, -1.25f, {0.5f, 1});
    Affine world = parent * child;
    Vec2 p{13, -4};
    Vec2 back = world.Inverse().Apply(world.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    Affine degenerate{0, 0, 0, 0, 5, 5};
    EXPECT_EQ(degenerate.Inverse().Apply({1, 2}), (Vec2{1, 2}));
}

// The bound holds every square whose root is within the distance and none beyond: the root only
// grows with its argument, so the bound's root and the next float's root settle it. The rounded
// square of the distance falls short of it for a half, whose square's next float still has the
// root a half.
TEST(SquaredReach, HoldsExactlyTheSquaresWhoseRootIsWithinTheDistance) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (float distance : {0.0f, 1e-45f, 1e-20f, 0.25f, 0.5f, 0.6f, 1.0f, 1.5f, 3.0f, 7.3f, 1e19f, 1e30f}) {
        const float bound = engine::SquaredReach(distance);
        EXPECT_LE(std::sqrt(bound), distance) << distance;
        EXPECT_GT(std::sqrt(std::nextafter(bound, kInfinity)), distance) << distance;
    }
    EXPECT_GT(engine::SquaredReach(0.5f), 0.5f * 0.5f);
    EXPECT_EQ(engine::SquaredReach(kInfinity), kInfinity);
    for (float nothing : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(0.0f <= engine::SquaredReach(nothing)) << nothing;
}
