// Lines and trails: joins, tiling breaks, loops, and how a trail ages.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/polyline.h"
#include "engine/render/trail.h"

namespace engine {
namespace {

struct Pass {
    DrawList list;
    Pass() { list.Begin({}, {-1000, -1000, 2000, 2000}, {0, 0, 100, 100}); }
    std::span<const Vertex> V() { return list.Vertices(); }
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(Polyline, StraightLineHasItsWidthAndStretchedUv) {
    Pass p;
    LineStyle style;
    style.width = 2;
    std::vector<Vec2> points{{0, 0}, {10, 0}};
    Polyline::Write(p.list, points, {}, style);
    ASSERT_EQ(p.V().size(), 4u);
    ExpectNear(p.V()[0].position, {0, 1});  // left of the direction of travel
    ExpectNear(p.V()[1].position, {0, -1});
    ExpectNear(p.V()[3].position, {10, -1});
    EXPECT_EQ(p.V()[2].uv.x, 1);
}

TEST(Polyline, CornersMitreWithinTheLimit) {
    LineStyle style;
    style.width = 2;
    {
        Pass p;  // a right angle: the outer corner sits on both edges
        std::vector<Vec2> points{{0, 0}, {10, 0}, {10, 10}};
        Polyline::Write(p.list, points, {}, style);
        ExpectNear(p.V()[3].position, {11, -1});
        ExpectNear(p.V()[2].position, {9, 1});
    }
    {
        Pass p;  // a hairpin: cut back to the limit instead of a spike
        std::vector<Vec2> points{{0, 0}, {10, 0}, {0, 0.5f}};
        Polyline::Write(p.list, points, {}, style);
        float reach = Vec2::Distance(p.V()[2].position, {10, 0});
        EXPECT_LE(reach, Polyline::kMiterLimit * 1 + 1e-4f);
    }
}

TEST(Polyline, TilingBreaksAtEveryRepeat) {
    Pass p;
    LineStyle style;
    style.textureMode = LineTextureMode::Tile;
    style.tileLength = 1;
    style.region = {TextureId{1, 1}, 0, 0, 1, 1, 8, 8};
    std::vector<Vec2> points{{0, 0}, {2.5f, 0}};
    Polyline::Write(p.list, points, {}, style);
    p.list.Finish();
    auto v = p.V();
    // Start, two breaks of two stations each, end: six stations, three quads.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(p.list.Indices().size(), 18u);
    std::vector<float> u;
    for (size_t i = 0; i < v.size(); i += 2) u.push_back(v[i].uv.x);
    EXPECT_EQ(u, (std::vector<float>{0, 1, 0, 1, 0, 0.5f}));
    ExpectNear(v[2].position, {1, 0.5f});
}

TEST(Polyline, LoopClosesOnItsFirstPoint) {
    Pass p;
    LineStyle style;
    style.loop = true;
    std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_FLOAT_EQ(Polyline::Length(square, true), 16);
    Polyline::Write(p.list, square, {}, style);
    p.list.Finish();
    ASSERT_EQ(p.V().size(), 10u);
    ExpectNear(p.V()[8].position, p.V()[0].position);
    EXPECT_EQ(p.list.Indices().size(), 24u);
}

TEST(Polyline, TooFewPointsDrawNothing) {
    Pass p;
    std::vector<Vec2> one{{1, 1}, {1, 1}};
    Polyline::Write(p.list, one, {}, LineStyle{});
    EXPECT_EQ(p.list.ItemCount(), 0u);
}

TEST(Trail, DropsPointsAsItMovesAndLetsThemAgeOut) {
    Trail trail;
    TrailStyle style;
    style.time = 2;
    style.minVertexDistance = 1;
    style.startWidth = 2;
    style.endWidth = 0;
    trail.SetStyle(style);
    float now = 0;
    for (int i = 0; i <= 10; ++i, now += 0.1f) trail.Update({i * 0.5f, 0}, now);
    // Moving half a unit a step with points a unit apart: about one point every other step.
    EXPECT_EQ(trail.PointCount(), 6u);
    EXPECT_EQ(trail.PointAt(1), (Vec2{1, 0}));

    Pass p;
    trail.Write(p.list);
    // The head is full width, the tail has narrowed.
    auto v = p.V();
    float head = Vec2::Distance(v[v.size() - 2].position, v[v.size() - 1].position);
    float tail = Vec2::Distance(v[0].position, v[1].position);
    EXPECT_NEAR(head, 2, 1e-3f);
    EXPECT_LT(tail, 1.2f);

    trail.SetEmitting(false);
    trail.Update({9, 9}, now + 3);
    EXPECT_EQ(trail.PointCount(), 0u);
}

}  // namespace
}  // namespace engine
