// The grid may only make the world faster: over a crowd of every kind of shape and size on several
// layers, each query (for all layers or some) and each update of the triggers must find what
// testing every collider one by one finds, after moves of a few colliders (looked at one by one)
// and of all of them (a new grid).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_world.h"

using engine::Affine;
using engine::CastHit;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Shape;
using engine::TriggerContact;
using engine::TriggerPhase;
using engine::Vec2;

namespace {

using Pair = std::pair<uint64_t, uint64_t>;  // the tags of the two sides, smaller first

// The pairs in contact, as both sides' listeners heard of them, and how often one side heard of
// the same pair twice in one update.
struct ContactSet final : engine::TriggerListener {
    PhysicsWorld* world = nullptr;
    std::set<Pair> touching;
    std::set<Pair> heardThisUpdate;  // (self, other)
    int heardTwice = 0;
    void OnTriggerContact(const TriggerContact& c) override {
        uint64_t self = world->Tag(c.self);
        if (!heardThisUpdate.insert({self, c.otherTag}).second) ++heardTwice;
        Pair pair = std::minmax(self, c.otherTag);
        if (c.phase == TriggerPhase::Exit) {
            touching.erase(pair);
        } else {
            touching.insert(pair);
        }
    }
};

// A world whose colliders are tagged in the order they were made, every contact heard by one listener.
struct TaggedWorld {
    PhysicsWorld world;
    ContactSet listener;
    std::vector<ColliderId> ids;

    TaggedWorld() { listener.world = &world; }
    ColliderId Add(Shape shape, Affine pose, int layer, bool trigger) {
        ids.push_back(world.CreateCollider({shape, pose, layer, trigger, true, ids.size(), &listener}));
        return ids.back();
    }
};

// What a chain of `length` triggers 0.5 apart gets wrong: the pairs that touch, or the links that
// a query over the whole chain finds; nothing when both are right.
std::string ChainFaults(int length) {
    PhysicsWorld world;
    ContactSet listener;
    listener.world = &world;
    std::vector<ColliderId> links;
    for (int i = 0; i < length; ++i)
        links.push_back(
            world.CreateCollider({Shape::Circle(0.3f), Affine::Trs({0.5f * float(i), 0}, 0, {1, 1}), 0, true,
                                  true, static_cast<uint64_t>(i), &listener}));
    world.UpdateTriggers();
    std::set<Pair> chain;
    for (int i = 0; i + 1 < length; ++i) chain.insert({i, i + 1});
    std::string faults;
    if (listener.touching != chain)
        faults += std::to_string(listener.touching.size()) + " pairs touch, not " +
                  std::to_string(chain.size()) + "; ";
    std::vector<ColliderId> found;
    world.OverlapShape(Shape::Box({0.5f * float(length) + 1, 1}, {0.25f * float(length), 0}), {}, found);
    if (found != links)
        faults += "the query finds " + std::to_string(found.size()) + " links, not " + std::to_string(length);
    return faults;
}

// One in this many colliders is a trigger (a few among many, or a crowd of triggers alone), and
// the layers that the colliders not on the enemy or wall layer spread over (the grid keeps cells
// for each layer, and makes them larger beyond eight layers).
class BroadPhase : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    BroadPhase() {
        world.Layers().Define("Unused");  // a layer that no collider stands on
        enemy = *world.Layers().Define("Enemy");
        wall = *world.Layers().Define("Wall");
        world.Layers().SetCollides(enemy, wall, false);
        // As in a battle: enemies' triggers ignore one another.
        world.Layers().SetCollides(enemy, enemy, false);
        others = {engine::PhysicsLayers::kDefault};
        while (static_cast<int>(others.size()) < std::get<1>(GetParam()))
            others.push_back(*world.Layers().Define("Other" + std::to_string(others.size())));
        listener.world = &world;
        std::uniform_real_distribution<float> across(-20, 20), unit(0, 1);
        for (uint64_t i = 0; i < 400; ++i) {
            float size = unit(random) < 0.1f ? 3 + 6 * unit(random) : 0.1f + 0.6f * unit(random);
            Shape shape = MakeShape(i, size);
            bool trigger = i % static_cast<uint64_t>(std::get<0>(GetParam())) == 0;
            int layer = i % 9 == 0 ? wall : i % 2 ? enemy : others[i / 2 % others.size()];
            ColliderId id =
                world.CreateCollider({shape, Affine::Trs({across(random), across(random)}, 0, {1, 1}), layer,
                                      trigger, true, i, &listener});
            ids.push_back(id);
        }
        // A wall across the whole field, and a point-sized sensor.
        ids.push_back(world.CreateCollider(
            {Shape::Box({60, 1}), Affine::Trs({0, 2}, 0.1f, {1, 1}), 0, false, true, ids.size(), &listener}));
        ids.push_back(world.CreateCollider(
            {Shape::Circle(0), Affine::Trs({1, 1}, 0, {1, 1}), 0, true, true, ids.size(), &listener}));
        world.SetEnabled(ids[7], false);
    }

    Shape MakeShape(uint64_t i, float size) {
        switch (i % 5) {
            case 0:
                return Shape::Circle(size * 0.5f);
            case 1:
                return Shape::Box({size, size * 0.7f});  // upright
            case 2:
                return Shape::Box({size, size * 0.4f}, {0.1f, 0}, 0.6f);  // turned, off centre
            case 3:
                return Shape::Capsule({-size * 0.5f, 0}, {size * 0.5f, 0}, size * 0.2f);
            default:
                return *Shape::Polygon(std::vector<Vec2>{{0, 0}, {size, 0}, {0, size}});
        }
    }

    void MoveSome(size_t every) {
        std::uniform_real_distribution<float> step(-1.5f, 1.5f);
        for (size_t i = 0; i < ids.size(); i += every) {
            Vec2 at = world.Bounds(ids[i]).Center();
            // Unevenly scaled too: a circle's radius grows with the larger scale.
            Vec2 scale{1 + 0.3f * std::abs(step(random)), 1};
            world.SetPose(ids[i], Affine::Trs(at + Vec2{step(random), step(random)}, step(random), scale));
        }
    }

    // Moves a few colliders to another layer (and so into other cells of the grid), without moving
    // them: queries and triggers must find them on their new layer alone.
    void ShiftLayers(size_t every) {
        std::vector<int> layers = others;
        layers.insert(layers.end(), {enemy, wall});
        for (size_t i = 3; i < ids.size(); i += every)
            world.SetLayer(ids[i], layers[(static_cast<size_t>(world.Layer(ids[i])) + i) % layers.size()]);
    }

    // What testing every pair finds.
    std::set<Pair> AllContacts() {
        std::set<Pair> all;
        for (size_t a = 0; a < ids.size(); ++a)
            for (size_t b = a + 1; b < ids.size(); ++b) {
                ColliderId x = ids[a], y = ids[b];
                if (!world.IsEnabled(x) || !world.IsEnabled(y)) continue;
                if (!world.IsTrigger(x) && !world.IsTrigger(y)) continue;
                if (!world.Layers().Collides(world.Layer(x), world.Layer(y))) continue;
                if (Overlaps(world.WorldShape(x), world.WorldShape(y))) all.insert({a, b});
            }
        return all;
    }

    // Every layer, the enemies alone, or the default and wall layers.
    engine::QueryFilter FilterFor(int q) const {
        switch (q % 3) {
            case 0:
                return {};
            case 1:
                return {engine::LayerMask::Of(enemy)};
            default:
                return {engine::LayerMask::Of(engine::PhysicsLayers::kDefault) | engine::LayerMask::Of(wall)};
        }
    }

    bool Passes(ColliderId id, engine::QueryFilter filter) const {
        return world.IsEnabled(id) && filter.mask.Has(world.Layer(id));
    }

    void ExpectQueriesMatch() {
        std::uniform_real_distribution<float> across(-25, 25), angle(0, 6.283f);
        std::vector<ColliderId> found;
        std::vector<CastHit> hits;
        for (int q = 0; q < 60; ++q) {
            Shape probe = q % 2 ? Shape::Circle(0.2f + q * 0.05f, {across(random), across(random)})
                                : Shape::Capsule({across(random), across(random)},
                                                 {across(random), across(random)}, 0.3f);
            engine::QueryFilter filter = FilterFor(q);
            world.OverlapShape(probe, filter, found);
            std::vector<ColliderId> expected;
            for (ColliderId id : ids)
                if (Passes(id, filter) && Overlaps(world.WorldShape(id), probe)) expected.push_back(id);
            EXPECT_EQ(found, expected) << "query " << q;

            Vec2 origin{across(random), across(random)};
            Vec2 direction = Vec2{1, 0}.Rotated(angle(random));
            float distance = q % 3 ? 15.0f : 1e9f;
            world.RayCastAll(origin, direction, distance, filter, hits);
            std::set<uint32_t> hitSet, expectedSet;
            for (const CastHit& h : hits) hitSet.insert(h.collider.index);
            EXPECT_EQ(hitSet.size(), hits.size()) << "a collider met twice by ray " << q;
            Vec2 translation = direction * std::min(distance, 1e6f);
            for (ColliderId id : ids)
                if (Passes(id, filter) &&
                    engine::Sweep(Shape::Circle(0, origin), translation, world.WorldShape(id)))
                    expectedSet.insert(id.index);
            EXPECT_EQ(hitSet, expectedSet) << "ray " << q;
            auto nearest = world.RayCast(origin, direction, distance, filter);
            ASSERT_EQ(nearest.has_value(), !hits.empty());
            if (nearest) EXPECT_EQ(nearest->collider, hits.front().collider) << "ray " << q;
            auto swept = world.CircleCast(origin, 0.4f, direction, 6, filter);
            std::vector<CastHit> all;
            world.CircleCastAll(origin, 0.4f, direction, 6, filter, all);
            ASSERT_EQ(swept.has_value(), !all.empty());
            std::set<uint32_t> sweptSet, expectedSwept;
            for (const CastHit& h : all) sweptSet.insert(h.collider.index);
            for (ColliderId id : ids)
                if (Passes(id, filter) &&
                    engine::Sweep(Shape::Circle(0.4f, origin), direction * 6, world.WorldShape(id)))
                    expectedSwept.insert(id.index);
            EXPECT_EQ(sweptSet, expectedSwept) << "circle cast " << q;
        }
    }

    PhysicsWorld world;
    ContactSet listener;
    std::vector<ColliderId> ids;
    std::mt19937 random{11};
    int enemy = 0, wall = 0;
    std::vector<int> others;  // the default layer and those that the parameter adds
};

}  // namespace

TEST_P(BroadPhase, FindsWhatTestingEveryColliderFinds) {
    for (size_t every : {0u, 37u, 1u, 5u, 1u}) {
        if (every) MoveSome(every);
        if (every == 5) world.SetEnabled(ids[7], true);
        if (every == 37) ShiftLayers(13);
        // The matrix changed while colliders stand on the layers it names.
        if (every == 5) world.Layers().SetCollides(enemy, wall, true);
        // Before the update the moved colliders are looked at one by one, or the grid is built
        // anew for them; after it the grid holds them all.
        ExpectQueriesMatch();
        listener.heardThisUpdate.clear();
        world.UpdateTriggers();
        EXPECT_EQ(listener.touching, AllContacts()) << "after moving one in " << every;
        EXPECT_EQ(listener.heardTwice, 0) << "after moving one in " << every;
        ExpectQueriesMatch();
    }
}

// Between builds the grid is edited where it stands for the few colliders that changed: each kind
// of change, a few at a time, step after step, must leave it finding what testing every collider
// finds (a collider moved within its cell or to another, made, destroyed, switched off and on,
// moved to another layer, made a trigger or not, given another shape).
TEST_P(BroadPhase, AGridEditedForAFewChangesFindsWhatTestingEveryColliderFinds) {
    world.UpdateTriggers();
    std::uniform_real_distribution<float> across(-20, 20), nudge(-0.05f, 0.05f), unit(0, 1);
    std::uniform_int_distribution<size_t> pick(0, 1u << 30);
    std::vector<int> layers = others;
    layers.insert(layers.end(), {enemy, wall});
    for (int step = 0; step < 30; ++step) {
        for (int i = 0; i < 12; ++i) {
            ColliderId id = ids[pick(random) % ids.size()];
            Vec2 at = world.Bounds(id).Center();
            Vec2 to = i % 3 ? at + Vec2{nudge(random), nudge(random)} : Vec2{across(random), across(random)};
            world.SetPose(id, Affine::Trs(to, 0, {1, 1}));
        }
        for (int i = 0; i < 3; ++i) {
            uint64_t tag = ids.size();
            bool trigger = tag % static_cast<uint64_t>(std::get<0>(GetParam())) == 0;
            ids.push_back(world.CreateCollider({MakeShape(tag, 0.1f + 0.6f * unit(random)),
                                                Affine::Trs({across(random), across(random)}, 0, {1, 1}),
                                                layers[tag % layers.size()], trigger, true, tag, &listener}));
            world.DestroyCollider(ids[pick(random) % ids.size()]);
            // Each a different one: switched off and on in one step, a contact exits and enters.
            ColliderId some = ids[(static_cast<size_t>(step) * 3 + static_cast<size_t>(i)) * 7 % ids.size()];
            world.SetEnabled(some, !world.IsEnabled(some));
            world.SetLayer(ids[pick(random) % ids.size()], layers[pick(random) % layers.size()]);
            ColliderId other = ids[pick(random) % ids.size()];
            world.SetTrigger(other, !world.IsTrigger(other));
            world.SetShape(ids[pick(random) % ids.size()],
                           MakeShape(pick(random), 0.1f + 0.6f * unit(random)));
        }
        listener.heardThisUpdate.clear();
        world.UpdateTriggers();
        EXPECT_EQ(listener.touching, AllContacts()) << "step " << step;
        EXPECT_EQ(listener.heardTwice, 0) << "step " << step;
        ExpectQueriesMatch();
    }
}

INSTANTIATE_TEST_SUITE_P(TriggerSharesAndLayers, BroadPhase,
                         ::testing::Combine(::testing::Values(4, 1), ::testing::Values(1, 12)));

// Long wedges turned over a packed crowd of circles, as a field of frost lies over the walkers: most
// of each wedge's box lies off the wedge, and many circles lie across its edges. Circles set just
// onto and just off each edge, one switched off under a wedge and a few on a layer that the wedges'
// does not meet: every update, as the wedges turn and move, finds what testing every pair finds.
TEST(BroadPhaseWedges, WedgesTurnedOverAPackedCrowdFindWhatTestingEveryPairFinds) {
    TaggedWorld tagged;
    auto& [world, listener, ids] = tagged;
    const int enemy = *world.Layers().Define("Enemy");
    const int field = *world.Layers().Define("Field");
    const int aside = *world.Layers().Define("Aside");
    world.Layers().SetCollides(enemy, enemy, false);
    for (int layer : {enemy, aside, field}) world.Layers().SetCollides(aside, layer, false);
    auto add = [&](Shape shape, Affine pose, int layer, bool trigger) {
        return tagged.Add(shape, pose, layer, trigger);
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
    const float radius = 0.42f;
    for (int i = 0; i < 1600; ++i) {
        const Vec2 at{-6 + 0.3f * float(i % 40) + jitter(random), -6 + 0.3f * float(i / 40) + jitter(random)};
        add(Shape::Circle(radius), Affine::Trs(at, 0, {1, 1}), i % 97 == 0 ? aside : enemy, true);
    }
    const std::vector<Vec2> outline{{0, -2}, {10, -6}, {10, 6}, {0, 2}};
    const Shape wedge = *Shape::Polygon(outline);
    auto wedgePose = [](int k, int step) {
        return Affine::Trs({-4.0f + 3.0f * float(k), -3.5f + 0.2f * float(step)},
                           0.7f + 1.9f * float(k) + 0.37f * float(step), {0.9f, 0.2f});
    };
    std::vector<ColliderId> wedges;
    for (int k = 0; k < 3; ++k) wedges.push_back(add(wedge, wedgePose(k, 0), field, true));
    // Circles whose edges lie a thousandth onto and off each edge of the first wedge, at a third of
    // its length, and past each corner.
    const Shape placed = world.WorldShape(wedges[0]);
    const auto& corner = placed.vertices;
    const float turn = (corner[1] - corner[0]).Cross(corner[2] - corner[0]) > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < placed.count; ++i) {
        const Vec2 from = corner[i], to = corner[(i + 1) % placed.count];
        const Vec2 along = (to - from).Normalized();
        const Vec2 outward = Vec2{along.y, -along.x} * turn;
        for (float gap : {-1e-3f, 1e-3f}) {
            add(Shape::Circle(radius),
                Affine::Trs(from + (to - from) * 0.33f + outward * (radius + gap), 0, {1, 1}), enemy, true);
            add(Shape::Circle(radius),
                Affine::Trs(to + (along + outward).Normalized() * (radius + gap), 0, {1, 1}), enemy, true);
        }
    }
    world.SetEnabled(ids[820], false);

    auto allContacts = [&] {
        std::set<Pair> all;
        for (ColliderId w : wedges)
            for (ColliderId id : ids)
                if (id != w && world.IsEnabled(id) && world.Layers().Collides(world.Layer(id), field) &&
                    engine::Distance(world.WorldShape(w), world.WorldShape(id)).distance == 0)
                    all.insert(std::minmax(world.Tag(w), world.Tag(id)));
        return all;
    };
    for (int step = 0; step < 12; ++step) {
        if (step > 0)
            for (int k = 0; k < 3; ++k) world.SetPose(wedges[k], wedgePose(k, step));
        if (step == 6) world.SetEnabled(ids[820], true);
        world.UpdateTriggers();
        const std::set<Pair> expected = allContacts();
        ASSERT_GT(expected.size(), 200u);
        EXPECT_EQ(listener.touching, expected) << "step " << step;
    }
}

// Between builds, colliders that the cells cannot hold stand aside: shots flying off the field step
// after step, over each other and a wall flying with them, and triggers and others on a layer that
// had no colliders at the build, in the middle of a crowd of triggers whose layer shares its pairs
// with theirs. Each update finds what testing every pair finds, each pair heard once, and a query
// finds them.
TEST(BroadPhaseAside, CollidersOffTheFieldOrOnALayerWithoutCellsMeetWhatTheyTouch) {
    TaggedWorld tagged;
    auto& [world, listener, ids] = tagged;
    const int crowd = engine::PhysicsLayers::kDefault;
    const int shots = *world.Layers().Define("Shots");
    const int fresh = *world.Layers().Define("Fresh");
    std::mt19937 random(17);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
    for (int i = 0; i < 900; ++i)
        tagged.Add(Shape::Circle(0.3f),
                   Affine::Trs({-10 + 0.67f * float(i % 30) + jitter(random), -10 + 0.67f * float(i / 30)}, 0,
                               {1, 1}),
                   crowd, i % 5 != 0);
    std::vector<ColliderId> flying;
    for (int i = 0; i < 5; ++i)
        flying.push_back(tagged.Add(Shape::Circle(0.4f), Affine::Trs({0.5f * float(i), 0}, 0, {1, 1}),
                                    i % 2 ? crowd : shots, i != 2));
    world.UpdateTriggers();
    auto allContacts = [&] {
        std::set<Pair> all;
        for (size_t a = 0; a < ids.size(); ++a)
            for (size_t b = a + 1; b < ids.size(); ++b)
                if ((world.IsTrigger(ids[a]) || world.IsTrigger(ids[b])) &&
                    Overlaps(world.WorldShape(ids[a]), world.WorldShape(ids[b])))
                    all.insert({a, b});
        return all;
    };
    std::vector<ColliderId> found;
    for (int step = 0; step < 6; ++step) {
        // Each step farther out than the last build's bounds reach.
        for (size_t i = 0; i < flying.size(); ++i)
            world.SetPose(flying[i], Affine::Trs({-14.0f - 3.0f * float(step) + 0.5f * float(i),
                                                  12.0f + 3.0f * float(step)},
                                                 0, {1, 1}));
        if (step < 3)
            for (int k = 0; k < 3; ++k)
                tagged.Add(
                    Shape::Box({0.9f, 0.5f}, {}, 0.4f),
                    Affine::Trs({-7.0f + 5.0f * float(k) + float(step), -6.0f + 4.0f * float(k)}, 0, {1, 1}),
                    fresh, k != 1);
        listener.heardThisUpdate.clear();
        world.UpdateTriggers();
        EXPECT_EQ(listener.touching, allContacts()) << "step " << step;
        EXPECT_EQ(listener.heardTwice, 0) << "step " << step;
        const Shape probe = Shape::Circle(1, world.Bounds(flying[0]).Center());
        std::vector<ColliderId> expected;
        for (ColliderId id : ids)
            if (Overlaps(world.WorldShape(id), probe)) expected.push_back(id);
        world.OverlapShape(probe, {}, found);
        EXPECT_EQ(found, expected) << "step " << step;
    }
}

// Lone triggers packed over the field share their pairs. Between builds, triggers come across
// the lower edge of the last build's bounds (in slots above the crowd's, below it in the cells'
// order), two of the crowd's lowest row step across it too, and then all of them go on down out of
// the bounds and back up into them: each pair is heard once, by one side, as testing every pair finds it.
TEST(BroadPhaseAside, TriggersAcrossTheBoundsEdgeAreHeardOnce) {
    TaggedWorld tagged;
    auto& [world, listener, ids] = tagged;
    const int crowd = engine::PhysicsLayers::kDefault;
    for (int i = 0; i < 600; ++i)
        tagged.Add(Shape::Circle(0.3f),
                   Affine::Trs({-7 + 0.5f * float(i % 30), -10 + 0.5f * float(i / 30)}, 0, {1, 1}), crowd,
                   true);
    world.UpdateTriggers();
    std::vector<ColliderId> movers = {ids[7], ids[18]};
    for (int k = 0; k < 3; ++k)
        movers.push_back(tagged.Add(Shape::Circle(0.3f),
                                    Affine::Trs({-5.1f + 4.3f * float(k), -10.25f}, 0, {1, 1}), crowd, true));
    world.SetPose(ids[7], Affine::Trs({-3.5f, -10.2f}, 0, {1, 1}));
    world.SetPose(ids[18], Affine::Trs({2.1f, -10.25f}, 0, {1, 1}));
    auto allContacts = [&] {
        std::set<Pair> all;
        for (size_t a = 0; a < ids.size(); ++a)
            for (size_t b = a + 1; b < ids.size(); ++b)
                if (Overlaps(world.WorldShape(ids[a]), world.WorldShape(ids[b]))) all.insert({a, b});
        return all;
    };
    const float downs[] = {0, -0.4f, 0.5f};
    for (size_t step = 0; step < std::size(downs); ++step) {
        for (ColliderId id : movers)
            world.SetPose(id, Affine::Trs(world.Bounds(id).Center() + Vec2{0.1f, downs[step]}, 0, {1, 1}));
        listener.heardThisUpdate.clear();
        world.UpdateTriggers();
        EXPECT_EQ(listener.touching, allContacts()) << "step " << step;
        EXPECT_EQ(listener.heardTwice, 0) << "step " << step;
    }
}

// A trigger that comes between builds onto a layer without cells stands aside, in the middle of a
// crowd of lone triggers whose layer shares its pairs with it (one of the comers is no trigger, so
// that the crowd's triggers walk to that layer too): whether the comers were made anew (in slots
// above the crowd's), moved there from the crowd or switched on there (in slots below many of their
// partners), each pair is heard once, by one side, as testing every pair finds it, also as they
// move on.
TEST(BroadPhaseAside, ATriggerThatComesOnALayerWithoutCellsIsHeardOnceWhateverItsSlot) {
    enum class Comes { MadeAnew, MovedFromTheCrowd, SwitchedOn };
    const std::pair<Comes, const char*> cases[] = {{Comes::MadeAnew, "made anew"},
                                                   {Comes::MovedFromTheCrowd, "moved from the crowd"},
                                                   {Comes::SwitchedOn, "switched on"}};
    for (const auto& [comes, name] : cases) {
        SCOPED_TRACE(name);
        TaggedWorld tagged;
        auto& [world, listener, ids] = tagged;
        const int crowd = engine::PhysicsLayers::kDefault;
        const int fresh = *world.Layers().Define("Fresh");
        const auto inTheCrowd = [](int k) {
            return Affine::Trs({-6.3f + 3.1f * float(k), -4.7f + 2.2f * float(k)}, 0, {1, 1});
        };
        const Shape comer = Shape::Box({0.9f, 0.6f}, {}, 0.3f);
        std::vector<ColliderId> comers;
        // Off at the build, so that their layer has no cells; made first, in the lowest slots.
        if (comes == Comes::SwitchedOn)
            for (int k = 0; k < 5; ++k) {
                comers.push_back(tagged.Add(comer, inTheCrowd(k), fresh, k != 2));
                world.SetEnabled(comers.back(), false);
            }
        for (int i = 0; i < 900; ++i)
            tagged.Add(Shape::Circle(0.3f),
                       Affine::Trs({-10 + 0.67f * float(i % 30), -10 + 0.67f * float(i / 30)}, 0, {1, 1}),
                       crowd, i % 7 != 0);
        world.UpdateTriggers();
        for (int k = 0; k < 5; ++k) {
            switch (comes) {
                case Comes::MadeAnew:
                    comers.push_back(tagged.Add(comer, inTheCrowd(k), fresh, k != 2));
                    break;
                case Comes::MovedFromTheCrowd:
                    comers.push_back(ids[static_cast<size_t>(40 + 151 * k)]);
                    world.SetLayer(comers.back(), fresh);
                    world.SetShape(comers.back(), comer);
                    break;
                case Comes::SwitchedOn:
                    world.SetEnabled(comers[static_cast<size_t>(k)], true);
                    break;
            }
        }
        auto allContacts = [&] {
            std::set<Pair> all;
            for (size_t a = 0; a < ids.size(); ++a)
                for (size_t b = a + 1; b < ids.size(); ++b)
                    if (world.IsEnabled(ids[a]) && world.IsEnabled(ids[b]) &&
                        (world.IsTrigger(ids[a]) || world.IsTrigger(ids[b])) &&
                        Overlaps(world.WorldShape(ids[a]), world.WorldShape(ids[b])))
                        all.insert({a, b});
            return all;
        };
        for (int step = 0; step < 3; ++step) {
            if (step > 0)
                for (ColliderId id : comers)
                    world.SetPose(id, Affine::Trs(world.Bounds(id).Center() + Vec2{0.4f, 0.3f},
                                                  0.2f * float(step), {1, 1}));
            listener.heardThisUpdate.clear();
            world.UpdateTriggers();
            EXPECT_EQ(listener.touching, allContacts()) << "step " << step;
            EXPECT_EQ(listener.heardTwice, 0) << "step " << step;
        }
    }
}

// Short rays from inside a packed crowd, asking for the few walls and the bunker alone, as a
// rupture's line does, or for the crowd: every ray must meet what testing each collider finds,
// each once, the nearest first, also with walls that span several cells, one moved, one gone and
// one made since the last build, and after the grid took those changes.
TEST(BroadPhaseRays, AShortRayAmongACrowdMeetsWhatTestingEachColliderOfItsLayersFinds) {
    PhysicsWorld world;
    const int enemy = *world.Layers().Define("Enemy");
    const int wall = *world.Layers().Define("Wall");
    const int base = *world.Layers().Define("Base");
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f), across(-6, 6), angle(0, 6.283f);
    std::vector<ColliderId> crowd, walls;
    for (int i = 0; i < 1600; ++i) {
        const Vec2 at{-6 + 0.3f * float(i % 40) + jitter(random), -6 + 0.3f * float(i / 40) + jitter(random)};
        crowd.push_back(world.CreateCollider({Shape::Circle(0.42f), Affine::Trs(at, 0, {1, 1}), enemy, false,
                                              true, static_cast<uint64_t>(i)}));
    }
    auto add = [&](Shape shape, Affine pose, int layer) {
        walls.push_back(world.CreateCollider({shape, pose, layer, false, true, 10000 + walls.size()}));
    };
    add(Shape::Box({3, 0.5f}), Affine::Trs({-3, 2}, 0, {1, 1}), wall);  // across several cells
    add(Shape::Box({0.5f, 4}), Affine::Trs({4, -1}, 0, {1, 1}), wall);
    add(Shape::Box({2, 0.4f}), Affine::Trs({0, -3}, 0.8f, {1, 1}), wall);
    add(*Shape::Polygon(std::vector<Vec2>{{0, 0}, {1.5f, 0}, {0, 1.5f}}), Affine::Trs({1, 3}, 0, {1, 1}),
        wall);
    add(Shape::Box({2.5f, 0.6f}), Affine::Trs({-1, 5}, 0, {1, 1}), base);
    auto expectRaysMatch = [&](engine::QueryFilter filter, const std::vector<ColliderId>& asked, int rays,
                               const char* when) {
        std::vector<CastHit> hits;
        int met = 0;
        for (int r = 0; r < rays; ++r) {
            const Vec2 origin{across(random), across(random)};
            const Vec2 direction = Vec2{1, 0}.Rotated(angle(random));
            world.RayCastAll(origin, direction, 4, filter, hits);
            std::set<uint32_t> hitSet, expected;
            for (const CastHit& h : hits) hitSet.insert(h.collider.index);
            EXPECT_EQ(hitSet.size(), hits.size()) << when << ": a collider met twice by ray " << r;
            std::optional<float> nearest;
            for (ColliderId id : asked)
                if (world.IsEnabled(id))
                    if (auto hit =
                            engine::Sweep(Shape::Circle(0, origin), direction * 4, world.WorldShape(id))) {
                        expected.insert(id.index);
                        nearest = std::min(nearest.value_or(1), hit->fraction);
                    }
            EXPECT_EQ(hitSet, expected) << when << ": ray " << r;
            const auto first = world.RayCast(origin, direction, 4, filter);
            ASSERT_EQ(first.has_value(), nearest.has_value()) << when << ": ray " << r;
            if (first) EXPECT_NEAR(first->fraction, *nearest, 1e-5f) << when << ": ray " << r;
            met += first.has_value();
        }
        EXPECT_GT(met, rays / 10) << when;
    };
    const engine::QueryFilter wallsAndBase{engine::LayerMask::Of(wall) | engine::LayerMask::Of(base)};
    auto expectBoth = [&](const char* when) {
        expectRaysMatch(wallsAndBase, walls, 400, when);
        expectRaysMatch({engine::LayerMask::Of(enemy)}, crowd, 60, when);
    };
    world.UpdateTriggers();
    expectBoth("built");
    world.SetPose(walls[1], Affine::Trs({3, 0}, 0.3f, {1, 1}));
    world.DestroyCollider(walls[2]);
    world.SetPose(crowd[500], Affine::Trs({0.2f, 0.1f}, 0, {1, 1}));
    add(Shape::Box({0.4f, 3}), Affine::Trs({-4, -2}, 0.2f, {1, 1}), base);
    expectBoth("moved, gone and made, not yet in the grid");
    world.UpdateTriggers();
    expectBoth("edited");
}

// A build counts each collider's cell a few colliders after finding it: a chain of triggers of any
// length, the first and the last collider made included, must touch along its whole length, and
// a query over the chain must find every link. A wrong count puts a collider beyond its cell, and
// the walks that read the cells then read past them: each chain is built in a process of its own,
// so that a crash too fails the test naming the chain.
TEST(BroadPhaseCounts, AChainOfAnyLengthIsFoundLinkByLink) {
    for (int length : {1, 2, 3, 15, 16, 17, 18, 33, 257})
        EXPECT_EXIT(
            {
                const std::string faults = ChainFaults(length);
                std::fputs(faults.c_str(), stderr);
                std::_Exit(faults.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "a chain of " << length << " links";
}

// Triggers that stand still over a crowd keep their walks from one update to the next, and test
// again only the partners that moved far enough to change their answer. A trigger of every shape
// (a wedge, a turned box, a capsule, a circle, an upright box) over a crowd that wanders and creeps
// across their edges by less than the tests' care a step, while each kind of change comes: a
// trigger moved, turned, resized, switched off and on (in two steps and in one), put on another
// layer and back, the layer matrix changed and changed back, runners coming in from afar, members
// of the crowd switched to
// another layer, made triggers, reshaped into boxes and back, destroyed with their slots taken by new
// colliders in the same step. Every update finds what testing every pair finds, each pair
// heard once.
TEST(BroadPhaseKeptWalks, StillTriggersOverACreepingCrowdFindWhatTestingEveryPairFinds) {
    TaggedWorld tagged;
    auto& [world, listener, ids] = tagged;
    const int crowdLayer = *world.Layers().Define("Crowd");
    const int aside = *world.Layers().Define("Aside");
    const int field = engine::PhysicsLayers::kDefault;
    world.Layers().SetCollides(crowdLayer, crowdLayer, false);
    for (int layer : {field, crowdLayer, aside}) world.Layers().SetCollides(aside, layer, false);
    auto add = [&](Shape shape, Affine pose, int layer, bool trigger) {
        return tagged.Add(shape, pose, layer, trigger);
    };
    const std::vector<ColliderId> still{
        add(*Shape::Polygon(std::vector<Vec2>{{0, -2}, {10, -6}, {10, 6}, {0, 2}}),
            Affine::Trs({-9, -1}, 0.3f, {1, 1}), field, true),
        add(Shape::Box({8, 5}), Affine::Trs({4, 4}, 0.5f, {1, 1}), field, true),
        add(Shape::Capsule({-4, 0}, {4, 0}, 2.5f), Affine::Trs({1, -7}, 0, {1, 1}), field, true),
        add(Shape::Circle(4), Affine::Trs({7, -3}, 0, {1, 1}), field, true),
        add(Shape::Box({9, 7}), Affine::Trs({-5, 6}, 0, {1, 1}), field, true),
    };
    const float radius = 0.3f;
    std::mt19937 random(29);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f), wander(-0.03f, 0.03f), unit(0, 1);
    std::vector<ColliderId> crowd;
    for (int i = 0; i < 900; ++i) {
        const Vec2 at{-10 + 0.67f * float(i % 30) + jitter(random),
                      -10 + 0.67f * float(i / 30) + jitter(random)};
        // Some of the crowd stand on the triggers' own layer, where two triggers share their pair.
        const int layer = i % 11 == 0 ? field : crowdLayer;
        crowd.push_back(add(Shape::Circle(radius), Affine::Trs(at, 0, {1, 1}), layer, i % 7 == 0));
    }
    // Creepers: circles a few thousandths off each still trigger's edges, or as far onto them,
    // crossing them a ten-thousandth and a half at a time.
    struct Creeper {
        ColliderId id;
        Vec2 at, step;
    };
    std::vector<Creeper> creepers;
    for (ColliderId t : still) {
        const Shape placed = world.WorldShape(t);
        const Vec2 middle = world.Bounds(t).Center();
        for (int k = 0; k < 24; ++k) {
            const Vec2 direction = Vec2{1, 0}.Rotated(0.2618f * float(k));
            // The surface point along the direction from the middle, found by bisection.
            float in = 0, out = 20;
            for (int i = 0; i < 40; ++i) {
                const float mid = (in + out) / 2;
                (engine::ClosestPoint(placed, middle + direction * mid) == middle + direction * mid ? in
                                                                                                    : out) =
                    mid;
            }
            const Vec2 surface = middle + direction * in;
            const float side = k % 2 ? 1.0f : -1.0f;  // starting off the edge, or onto it
            const Vec2 at = surface + direction * (radius + side * 0.004f);
            creepers.push_back(
                {add(Shape::Circle(radius), Affine::Trs(at, 0, {1, 1}), crowdLayer, k % 3 == 0), at,
                 direction * (-side * 1.5e-4f)});
        }
    }
    // Runners: circles that cross the field in straight lines, coming from beyond the triggers' reach.
    for (int k = 0; k < 40; ++k) {
        const Vec2 at{-12 + 24 * unit(random), -12 + 24 * unit(random)};
        creepers.push_back({add(Shape::Circle(radius), Affine::Trs(at, 0, {1, 1}), crowdLayer, k % 2 == 0),
                            at, Vec2{0.07f, 0}.Rotated(6.283f * unit(random))});
    }
    auto allContacts = [&] {
        std::set<Pair> all;
        for (size_t a = 0; a < ids.size(); ++a) {
            if (!world.IsAlive(ids[a]) || !world.IsEnabled(ids[a]) || !world.IsTrigger(ids[a])) continue;
            for (size_t b = 0; b < ids.size(); ++b) {
                ColliderId x = ids[a], y = ids[b];
                if (a == b || !world.IsAlive(y) || !world.IsEnabled(y)) continue;
                if (world.IsTrigger(y) && b < a) continue;  // met from its own side
                if (!world.Layers().Collides(world.Layer(x), world.Layer(y))) continue;
                if (Overlaps(world.WorldShape(x), world.WorldShape(y)))
                    all.insert(std::minmax(world.Tag(x), world.Tag(y)));
            }
        }
        return all;
    };
    std::uniform_int_distribution<size_t> pick(0, crowd.size() - 1);
    for (int step = 0; step < 90; ++step) {
        for (ColliderId id : crowd) {
            if (!world.IsAlive(id)) continue;
            const Vec2 at = world.Bounds(id).Center();
            world.SetPose(id, Affine::Trs(at + Vec2{wander(random), wander(random)}, 0, {1, 1}));
        }
        for (Creeper& c : creepers) {
            c.at = c.at + c.step;
            world.SetPose(c.id, Affine::Trs(c.at, 0, {1, 1}));
        }
        switch (step) {
            case 10:
                world.SetPose(still[1], Affine::Trs({4.5f, 4}, 0.5f, {1, 1}));
                break;  // moved
            case 14:
                world.SetPose(still[1], Affine::Trs({4.5f, 4}, 0.7f, {1, 1}));
                break;  // turned
            case 18:
                world.SetShape(still[2], Shape::Capsule({-4, 0}, {4, 0}, 2.8f));
                break;  // resized
            case 22:
                world.SetPose(still[3], Affine::Trs({7, -3}, 0, {1.1f, 1.1f}));
                break;  // scaled
            case 26:
                world.SetEnabled(still[0], false);
                break;
            case 27:
                world.SetEnabled(still[0], true);
                break;
            case 30:
                world.SetEnabled(still[4], false);
                world.SetEnabled(still[4], true);
                break;
            case 34:
                world.SetLayer(still[2], aside);
                break;
            case 36:
                world.SetLayer(still[2], field);
                break;
            case 40:
                world.Layers().SetCollides(field, crowdLayer, false);
                break;
            case 42:
                world.Layers().SetCollides(field, crowdLayer, true);
                break;
            default:
                break;
        }
        if (step >= 45 && step < 60) {
            // Members of the crowd: to a layer that meets nothing and back, made triggers or not,
            // reshaped into turned boxes and back.
            for (int i = 0; i < 6; ++i) {
                ColliderId id = crowd[pick(random)];
                if (!world.IsAlive(id)) continue;
                switch (i % 3) {
                    case 0:
                        world.SetLayer(id, world.Layer(id) == aside ? crowdLayer : aside);
                        break;
                    case 1:
                        world.SetTrigger(id, !world.IsTrigger(id));
                        break;
                    default:
                        world.SetShape(id, unit(random) < 0.5f ? Shape::Box({0.5f, 0.3f}, {}, 0.4f)
                                                               : Shape::Circle(radius));
                        break;
                }
            }
        }
        if (step >= 60 && step < 75) {
            // Destroyed, and the slot taken at once by a new collider somewhere else: near a still
            // trigger's edge, or inside it.
            for (int i = 0; i < 4; ++i) {
                const size_t at = pick(random);
                world.DestroyCollider(crowd[at]);
                const Vec2 middle = world.Bounds(still[static_cast<size_t>(i) % still.size()]).Center();
                const Vec2 to = middle + Vec2{jitter(random), jitter(random)} * (10 * unit(random));
                crowd[at] = add(i % 2 ? Shape::Circle(radius) : Shape::Box({0.4f, 0.4f}),
                                Affine::Trs(to, 0, {1, 1}), crowdLayer, i == 3);
            }
        }
        listener.heardThisUpdate.clear();
        listener.heardTwice = 0;
        world.UpdateTriggers();
        const std::set<Pair> expected = allContacts();
        ASSERT_GT(expected.size(), step == 40 || step == 41 ? 50u : 400u);
        EXPECT_EQ(listener.touching, expected) << "step " << step;
        // Switched off and on in one step, its contacts exit and enter.
        if (step != 30) EXPECT_EQ(listener.heardTwice, 0) << "step " << step;
    }
}

// A kept walk's partner may move as far as half the skin along each axis before it is listed
// anew, and along a diagonal that is farther than along an axis: a pair whose steady distance
// reaches past an axis's half skin must still be looked at. Walkers off a still trigger at gaps
// from a twentieth to four fifths each step once along a diagonal onto it.
TEST(BroadPhaseKeptWalks, WalkersThatStepAlongADiagonalOntoAStillTriggerTouchIt) {
    TaggedWorld tagged;
    auto& [world, listener, ids] = tagged;
    const int crowdLayer = *world.Layers().Define("Crowd");
    world.Layers().SetCollides(crowdLayer, crowdLayer, false);
    const float radius = 0.3f, triggerRadius = 4;
    const ColliderId trigger = tagged.Add(Shape::Circle(triggerRadius), Affine::Trs({}, 0, {1, 1}),
                                          engine::PhysicsLayers::kDefault, true);
    // Enough of a crowd under it that its walk is kept.
    for (int i = 0; i < 144; ++i)
        tagged.Add(Shape::Circle(radius), Affine::Trs({-6 + float(i % 12), -6 + float(i / 12)}, 0, {1, 1}),
                   crowdLayer, false);
    struct Walker {
        ColliderId id;
        Vec2 at, step;
    };
    std::vector<Walker> walkers;
    const Vec2 diagonals[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 40; ++k) {
        const Vec2 out = diagonals[k % 4] * (1 / std::sqrt(2.0f));
        const float gap = 0.05f + 0.02f * float(k);
        const Vec2 at = out * (triggerRadius + radius + gap);
        const Vec2 step = out * -(gap + 0.01f);
        walkers.push_back(
            {tagged.Add(Shape::Circle(radius), Affine::Trs(at, 0, {1, 1}), crowdLayer, false), at, step});
    }
    for (int update = 0; update < 4; ++update) world.UpdateTriggers();
    for (const Walker& w : walkers)
        ASSERT_FALSE(listener.touching.count({world.Tag(trigger), world.Tag(w.id)}));
    for (const Walker& w : walkers) world.SetPose(w.id, Affine::Trs(w.at + w.step, 0, {1, 1}));
    world.UpdateTriggers();
    for (const Walker& w : walkers)
        EXPECT_TRUE(listener.touching.count({world.Tag(trigger), world.Tag(w.id)}))
            << "a walker " << (w.step.Length() - 0.01f) << " off";
}
