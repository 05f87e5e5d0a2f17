#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using engine::Affine;
using engine::CastHit;
using engine::ColliderDesc;
using engine::ColliderId;
using engine::LayerMask;
using engine::PhysicsWorld;
using engine::QueryFilter;
using engine::Shape;
using engine::Vec2;

namespace {

Affine At(Vec2 p, float radians = 0) { return Affine::Trs(p, radians, {1, 1}); }

class WorldTest : public ::testing::Test {
protected:
    ColliderId Add(Shape shape, Vec2 at, int layer = 0, bool trigger = false) {
        return world.CreateCollider({shape, At(at), layer, trigger});
    }

    PhysicsWorld world;
    std::vector<ColliderId> found;
    std::vector<CastHit> hits;
};

}  // namespace

TEST_F(WorldTest, OverlapsFilterByLayerAndTriggerAndShape) {
    int enemy = *world.Layers().Define("Enemy");
    int wall = *world.Layers().Define("Wall");
    ColliderId body = Add(Shape::Circle(0.5f), {0, 0}, enemy);
    ColliderId sensor = Add(Shape::Circle(0.5f), {0.4f, 0}, enemy, true);
    ColliderId side = Add(Shape::Box({1, 10}), {3, 0}, wall);

    EXPECT_EQ(world.OverlapPoint({0.2f, 0}, {}, found), 2);
    EXPECT_EQ(found, (std::vector{body, sensor}));
    EXPECT_EQ(world.OverlapPoint({0.2f, 0}, {LayerMask::All(), false}, found), 1);
    EXPECT_EQ(found.front(), body);
    EXPECT_EQ(world.OverlapCircle({2, 0}, 0.6f, {world.Layers().Mask({"Wall"})}, found), 1);
    EXPECT_EQ(found.front(), side);
    EXPECT_EQ(world.OverlapCircle({2, 0}, 0.4f, {}, found), 0);
    // A capsule from the sensor to the wall touches all three; a thin box between them none.
    EXPECT_EQ(world.OverlapCapsule({0, 0}, {2.4f, 0}, 0.2f, {}, found), 3);
    EXPECT_EQ(world.OverlapShape(Shape::Box({0.3f, 0.3f}, {1.7f, 0}), {}, found), 0);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 9, {LayerMask::None()}, found), 0);
}

TEST_F(WorldTest, ResultsComeInCreationOrderWhereverTheCollidersMoved) {
    std::vector<ColliderId> made;
    for (int i = 0; i < 40; ++i) made.push_back(Add(Shape::Circle(0.3f), {float(i % 7), float(i / 7)}));
    // Scatter them so that the grid's own order has nothing to do with creation.
    for (int i = 0; i < 40; ++i) world.SetPose(made[i], At({float((i * 17) % 40) * 0.05f, 0}));
    EXPECT_EQ(world.OverlapCircle({1, 0}, 5, {}, found), 40);
    EXPECT_EQ(found, made);
    EXPECT_EQ(world.RayCastAll({-1, 0}, {1, 0}, 10, {}, hits), 40);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(WorldTest, DisabledAndDestroyedCollidersLeaveEveryQuery) {
    ColliderId a = Add(Shape::Circle(1), {0, 0});
    ColliderId b = Add(Shape::Circle(1), {0, 0});
    world.SetEnabled(a, false);
    EXPECT_EQ(world.OverlapPoint({0, 0}, {}, found), 1);
    EXPECT_FALSE(world.RayCast({-5, 0}, {1, 0}, 10, {}).has_value() &&
                 world.RayCast({-5, 0}, {1, 0}, 10, {})->collider == a);
    world.DestroyCollider(b);
    EXPECT_EQ(world.OverlapPoint({0, 0}, {}, found), 0);
    EXPECT_FALSE(world.IsAlive(b));
    // The slot is reused, but the old id stays dead.
    ColliderId c = Add(Shape::Circle(1), {0, 0});
    EXPECT_EQ(c.index, b.index);
    EXPECT_FALSE(world.IsAlive(b));
    world.SetPose(b, At({50, 50}));
    EXPECT_EQ(world.OverlapPoint({0, 0}, {}, found), 1);
    EXPECT_EQ(found.front(), c);
    world.SetEnabled(a, true);
    EXPECT_EQ(world.OverlapPoint({0, 0}, {}, found), 2);
}

TEST_F(WorldTest, RayCastFindsTheNearestAndBreaksTiesByCreation) {
    ColliderId far = Add(Shape::Box({1, 1}), {8, 0});
    ColliderId nearOld = Add(Shape::Box({1, 1}), {4, 0});
    ColliderId nearNew = Add(Shape::Box({1, 1}), {4, 0.2f});
    auto hit = world.RayCast({0, 0}, {2, 0}, 20, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearOld);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 3.5f / 20, 1e-5f);
    EXPECT_EQ(world.RayCastAll({0, 0}, {1, 0}, 20, {}, hits), 3);
    EXPECT_EQ(hits[0].collider, nearOld);
    EXPECT_EQ(hits[1].collider, nearNew);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_EQ(world.RayCastAll({0, 0}, {1, 0}, 5, {}, hits), 2) << "stops at its distance";
    EXPECT_TRUE(world.RayCast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), {}));
    EXPECT_FALSE(world.RayCast({0, 0}, {0, 0}, 20, {})) << "no direction";
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 0, {})) << "no distance";
    EXPECT_FALSE(world.RayCast({0, 0}, {-1, 0}, 20, {})) << "wrong way";
}

TEST_F(WorldTest, CastsThatStartInsideHitAtTheStart) {
    ColliderId box = Add(Shape::Box({2, 2}), {0, 0});
    ColliderId ahead = Add(Shape::Circle(0.5f), {0, 4});
    auto ray = world.RayCast({0.5f, 0.5f}, {0, 1}, 10, {});
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider, box);
    EXPECT_EQ(ray->distance, 0);
    EXPECT_EQ(ray->point, (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(ray->normal.y, -1, 1e-6f);
    EXPECT_EQ(world.CircleCastAll({0, 1.2f}, 0.3f, {0, 1}, 10, {}, hits), 2);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider, ahead);
    EXPECT_NEAR(hits[1].distance, 4 - 0.5f - 0.3f - 1.2f, 1e-4f);
}

TEST_F(WorldTest, CircleCastHitsWhatARayWouldSlipPast) {
    int wall = *world.Layers().Define("Wall");
    ColliderId post = Add(Shape::Box({0.2f, 0.2f}, {}, 0.785398f), {5, 0.4f}, wall);
    EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 10, {}));
    auto hit = world.CircleCast({0, 0}, 0.3f, {1, 0}, 10, {world.Layers().Mask({"Wall"})});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, post);
    // The diamond's lowest corner sits at y = 0.4 - 0.1414; the circle meets that corner.
    float below = 0.4f - 0.14142f;
    float expected = 5 - std::sqrt(0.09f - below * below);
    EXPECT_NEAR(hit->distance, expected, 1e-3f);
    EXPECT_NEAR(hit->point.y, below, 1e-3f);
    EXPECT_FALSE(world.CircleCast({0, 0}, 0.3f, {1, 0}, 10, {LayerMask::Of(0)}));
}

TEST_F(WorldTest, ClosestPointDistanceAndBoundsFollowThePose) {
    ColliderId box =
        world.CreateCollider({Shape::Box({2, 1}, {1, 0}), Affine::Trs({10, 0}, 1.5707963f, {1, 1})});
    // The offset box turns with its pose: it now spans x 9.5..10.5, y 0..2.
    engine::Rect bounds = world.Bounds(box);
    EXPECT_NEAR(bounds.Left(), 9.5f, 1e-5f);
    EXPECT_NEAR(bounds.Top(), 2, 1e-5f);
    Vec2 p = world.ClosestPoint(box, {10, 5});
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_TRUE(world.OverlapsPoint(box, {10, 1}));
    ColliderId ball = Add(Shape::Circle(0.5f), {13, 1});
    EXPECT_NEAR(world.Distance(box, ball).distance, 2, 1e-5f);
    EXPECT_EQ(world.ClosestPoint(ColliderId{}, {3, 3}), (Vec2{3, 3}));
}

// An unturned box is placed from its corners alone, as a circle from its centre and radius: its
// bounds must be its world shape's to the bit, and it may skip the shape test only while that
// shape stays upright. Each box is checked under poses that turn, mirror, flatten and move it, and
// against a small trigger on the corner of its bounds, which a turned box does not cover.
TEST_F(WorldTest, ABoxIsPlacedAsItsWorldShapeWouldBe) {
    auto corners = [](Vec2 low, Vec2 high) {
        Shape box;
        box.kind = Shape::Kind::Polygon;
        box.count = 4;
        box.vertices = {low, Vec2{high.x, low.y}, high, Vec2{low.x, high.y}};
        return box;
    };
    Shape rounded = Shape::Box({1, 1});
    rounded.radius = 0.1f;
    Shape rewound = Shape::Box({1, 2});
    std::reverse(rewound.vertices.begin(), rewound.vertices.begin() + 4);
    const Shape trapezoid = corners({0, 0}, {2, 1});
    Shape leaning = trapezoid;
    leaning.vertices[2].x = 1.5f;
    const std::vector<std::pair<const char*, Shape>> shapes = {
        {"box", Shape::Box({1, 0.5f})},
        {"off centre", Shape::Box({1, 0.5f}, {0.3f, -0.2f})},
        {"a point", Shape::Box({0, 0})},
        // Flat, with a zero height of either sign: mirrored, its bounds keep the sign of the first
        // corner after the corners are put the other way round.
        {"flat", corners({-2, 0.0f}, {-1, -0.0f})},
        {"turned", Shape::Box({1, 0.5f}, {}, 0.5f)},
        {"wound the other way", rewound},
        {"rounded", rounded},
        {"not a box", leaning},
    };
    const std::vector<std::pair<const char*, Affine>> poses = {
        {"moved", Affine::Trs({3, 2}, 0, {1, 1})},
        {"quarter turn", Affine::Trs({3, 2}, 1.5707963f, {1, 1})},
        {"turned", Affine::Trs({3, 2}, 0.6f, {1, 1})},
        {"mirrored", Affine::Trs({-1, 0}, 0, {-1, 1})},
        {"upside down", Affine::Trs({0, -0.0f}, 0, {1, -1})},
        {"both", Affine::Trs({0, 0}, 0, {-1, -1})},
        {"stretched", Affine::Trs({5, -4}, 0, {2, 0.5f})},
        {"flattened", Affine::Trs({1, 1}, 0, {0, 1})},
    };
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    struct Heard final : engine::TriggerListener {
        int count = 0;
        void OnTriggerContact(const engine::TriggerContact&) override { ++count; }
    } heard;
    int enters = 0;
    for (const auto& [shapeName, shape] : shapes) {
        ColliderId box = world.CreateCollider({shape, At({})});
        for (const auto& [poseName, pose] : poses) {
            world.SetPose(box, pose);
            engine::Rect placed = world.Bounds(box), expected = shape.Transformed(pose).Bounds();
            EXPECT_TRUE(same(placed.x, expected.x) && same(placed.y, expected.y) &&
                        same(placed.w, expected.w) && same(placed.h, expected.h))
                << shapeName << ", " << poseName;
            float reach = 0.02f * std::max(expected.w, expected.h);
            ColliderId probe =
                world.CreateCollider({Shape::Box({reach, reach}), At({expected.Left(), expected.Bottom()}), 0,
                                      true, true, 0, &heard});
            heard.count = 0;
            world.UpdateTriggers();
            std::vector<ColliderId> touching;
            world.OverlapShape(world.WorldShape(probe), {}, touching);
            bool overlaps = engine::Overlaps(shape.Transformed(pose), world.WorldShape(probe));
            EXPECT_EQ(std::count(touching.begin(), touching.end(), box), overlaps)
                << shapeName << ", " << poseName;
            // The trigger's contact is found by the pair walk, which tests an upright box by its bounds.
            EXPECT_EQ(heard.count, overlaps ? 1 : 0) << shapeName << ", " << poseName;
            enters += overlaps;
            world.DestroyCollider(probe);
        }
        world.DestroyCollider(box);
        world.UpdateTriggers();
    }
    EXPECT_GT(enters, 10);
}

// A crowd placed at once lands as if placed one by one, in turn: a later pose of the same collider
// wins, and a dead id is passed over.
TEST_F(WorldTest, PosesSetTogetherLandAsOneAtATime) {
    PhysicsWorld oneByOne;
    std::vector<ColliderId> ids, twins;
    for (int i = 0; i < 40; ++i) {
        Shape shape = i % 3 ? Shape::Circle(0.2f, {0.1f, 0}) : Shape::Box({0.3f, 0.2f});
        ids.push_back(Add(shape, {0, 0}));
        twins.push_back(oneByOne.CreateCollider({shape, At({0, 0})}));
    }
    world.DestroyCollider(ids[5]);
    oneByOne.DestroyCollider(twins[5]);
    std::vector<engine::ColliderPose> poses;
    for (int i = 0; i < 40; ++i) poses.push_back({ids[i], At({static_cast<float>(i), 1}, 0.1f * i)});
    poses.push_back({ids[7], At({-3, 2}, 1)});
    world.SetPoses(poses);
    for (const engine::ColliderPose& pose : poses) {
        size_t i = static_cast<size_t>(std::find(ids.begin(), ids.end(), pose.id) - ids.begin());
        oneByOne.SetPose(twins[i], pose.pose);
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        engine::Rect placed = world.Bounds(ids[i]), expected = oneByOne.Bounds(twins[i]);
        EXPECT_EQ(placed.x, expected.x) << i;
        EXPECT_EQ(placed.y, expected.y) << i;
        EXPECT_EQ(placed.w, expected.w) << i;
        EXPECT_EQ(placed.h, expected.h) << i;
    }
    EXPECT_EQ(world.OverlapPoint({-3, 2}, {}, found), 1);
    EXPECT_EQ(found[0], ids[7]);
}

// A crowd as large as the benchmark's: every collider is still found where it stands, after the
// world's arrays grew many times, after a grid build over all of them and after half of them
// were replaced.
TEST_F(WorldTest, ALargeCrowdIsFoundWhereItStandsAsItGrowsAndChanges) {
    constexpr int kSide = 230;  // 52,900 colliders
    auto at = [](int i) { return Vec2{static_cast<float>(i % kSide), static_cast<float>(i / kSide)}; };
    std::vector<ColliderId> ids;
    for (int i = 0; i < kSide * kSide; ++i) ids.push_back(Add(Shape::Circle(0.3f), at(i), 0, i % 10 == 0));
    world.UpdateTriggers();
    auto expectOnly = [&](int i) {
        ASSERT_EQ(world.OverlapPoint(at(i), {}, found), 1) << i;
        EXPECT_EQ(found[0], ids[static_cast<size_t>(i)]) << i;
    };
    for (int i : {0, 1, kSide, 12345, kSide * kSide - 1}) expectOnly(i);
    EXPECT_EQ(world.OverlapCircle({100, 100}, 2.5f, {}, found), 21);  // the lattice points within 2.5 + 0.3

    for (int i = 0; i < kSide * kSide; i += 2) world.DestroyCollider(ids[static_cast<size_t>(i)]);
    for (int i = 0; i < kSide * kSide; i += 2) ids[static_cast<size_t>(i)] = Add(Shape::Circle(0.3f), at(i));
    world.UpdateTriggers();
    for (int i : {0, 1, kSide, 12345, 12346, kSide * kSide - 1}) expectOnly(i);
    EXPECT_EQ(world.OverlapCircle({100, 100}, 2.5f, {}, found), 21);
    EXPECT_EQ(world.ColliderCount(), kSide * kSide);
}
