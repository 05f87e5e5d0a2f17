// Sprite geometry: where the corners of plain, sliced and filled sprites land, and their uvs.
#include "engine/render/sprite_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.h"

namespace engine {
namespace {

// An identity pass, so vertices come back in the sprite's own units.
struct Pass {
    DrawList list;
    Pass() { list.Begin({}, {-1000, -1000, 2000, 2000}, {0, 0, 100, 100}); }
    std::span<const Vertex> Vertices() { return list.Vertices(); }
};

SpriteDraw Sprite(Vec2 size) {
    SpriteDraw s;
    s.region = {TextureId{1, 1}, 0, 0, 1, 1, 100, 100};
    s.size = size;
    s.pivot = {0, 0};
    return s;
}

TEST(SpriteMesh, SimpleQuadHonoursPivotFlipAndTransform) {
    Pass p;
    SpriteDraw s = Sprite({10, 20});
    s.pivot = {0.5f, 0.5f};
    s.flipX = true;
    s.transform = Affine::Trs({100, 0}, 0, {2, 1});
    ASSERT_TRUE(SpriteMesh::Write(p.list, s));
    auto v = p.Vertices();
    EXPECT_EQ(v[0].position, (Vec2{90, 10}));  // top left
    EXPECT_EQ(v[2].position, (Vec2{110, -10}));
    EXPECT_EQ(v[0].uv, (Vec2{1, 0}));  // mirrored: the left edge shows the image's right
    EXPECT_EQ(SpriteMesh::Bounds(s.transform, s.size, s.pivot), (Rect{90, -10, 20, 20}));
}

TEST(SpriteMesh, SlicedKeepsCornersAndShrinksThemWhenTooSmall) {
    struct Case {
        Vec2 size;
        float expectInnerX;  // the second grid column, in local units
        float expectInnerY;
    };
    // Border 10 px at 2 units a pixel: 20 units per edge, unless the sprite can't hold two.
    for (Case c : {Case{{200, 100}, 20, 20}, Case{{30, 100}, 15, 20}}) {
        Pass p;
        SpriteDraw s = Sprite(c.size);
        s.mode = SpriteMode::Sliced;
        s.border = {10, 10, 10, 10};
        s.borderScale = 2;
        SpriteMesh::Write(p.list, s);
        p.list.Finish();
        auto v = p.Vertices();
        ASSERT_EQ(v.size(), 16u);
        EXPECT_FLOAT_EQ(v[1].position.x, c.expectInnerX) << c.size.x;
        EXPECT_FLOAT_EQ(v[4].position.y, c.expectInnerY) << c.size.x;
        EXPECT_FLOAT_EQ(v[2].position.x, c.size.x - c.expectInnerX);
        // The corner's uv always spans its 10 of 100 pixels; v counts from the top.
        EXPECT_FLOAT_EQ(v[1].uv.x, 0.1f);
        EXPECT_FLOAT_EQ(v[4].uv.y, 0.9f);
        EXPECT_EQ(p.list.Indices().size(), 54u);
    }
}

TEST(SpriteMesh, BarFillsCutTheQuadFromTheirOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Rect expect;
    };
    for (Case c : {Case{FillMethod::Horizontal, FillOrigin::Left, {0, 0, 25, 10}},
                   Case{FillMethod::Horizontal, FillOrigin::Right, {75, 0, 25, 10}},
                   Case{FillMethod::Vertical, FillOrigin::Bottom, {0, 0, 100, 2.5f}},
                   Case{FillMethod::Vertical, FillOrigin::Top, {0, 7.5f, 100, 2.5f}}}) {
        Pass p;
        SpriteDraw s = Sprite({100, 10});
        s.mode = SpriteMode::Filled;
        s.fillMethod = c.method;
        s.fillOrigin = c.origin;
        s.fillAmount = 0.25f;
        SpriteMesh::Write(p.list, s);
        auto v = p.Vertices();
        EXPECT_EQ(Rect::FromMinMax(v[3].position, v[1].position), c.expect) << int(c.origin);
        // uvs follow the cut, so the bar shows its own first quarter rather than a squeeze.
        EXPECT_FLOAT_EQ(v[1].uv.x - v[0].uv.x, c.method == FillMethod::Horizontal ? 0.25f : 1.f);

        // A sliced picture (a rounded bar) is drawn sliced at the filled length instead, so both
        // of its ends keep their shape over the same box.
        Pass sliced;
        s.border = {2, 2, 2, 2};
        SpriteMesh::Write(sliced.list, s);
        auto w = sliced.Vertices();
        ASSERT_EQ(w.size(), 16u);
        EXPECT_EQ(Rect::FromMinMax(w[0].position, w[15].position), c.expect) << int(c.origin);
        EXPECT_FLOAT_EQ(w[3].uv.x - w[0].uv.x, 1.f) << "the whole picture, ends included";
    }
}

// Twice the area of the fan, by the shoelace formula over its outline (after the centre).
float FanArea(std::span<const Vertex> v) {
    float area = 0;
    Vec2 c = v[0].position;
    for (size_t i = 1; i + 1 < v.size(); ++i) area += (v[i].position - c).Cross(v[i + 1].position - c);
    return std::abs(area) / 2;
}

TEST(SpriteMesh, RadialFillSweepsTheRightShare) {
    for (bool clockwise : {true, false}) {
        for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
            Pass p;
            SpriteDraw s = Sprite({10, 10});
            s.mode = SpriteMode::Filled;
            s.fillMethod = FillMethod::Radial;
            s.fillOrigin = FillOrigin::Top;
            s.fillClockwise = clockwise;
            s.fillAmount = amount;
            SpriteMesh::Write(p.list, s);
            auto v = p.Vertices();
            // Quarter turns cover a quarter of the square exactly; others are near it.
            if (amount == 0.25f || amount == 0.5f) EXPECT_NEAR(FanArea(v), 100 * amount, 1e-3);
            // Starts at the middle of the top edge.
            EXPECT_NEAR(v[1].position.x, 5, 1e-4);
            EXPECT_NEAR(v[1].position.y, 10, 1e-4);
            // The first step goes right when clockwise, left when not.
            EXPECT_EQ(v[2].position.x > 5.01f, clockwise) << amount;
        }
    }
    Pass empty;
    SpriteDraw s = Sprite({10, 10});
    s.mode = SpriteMode::Filled;
    s.fillAmount = 0;
    EXPECT_FALSE(SpriteMesh::Write(empty.list, s));
}

}  // namespace
}  // namespace engine
