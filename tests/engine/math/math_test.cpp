#include <gtest/gtest.h>

#include "engine/math/affine.h"
#include "engine/math/color.h"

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
