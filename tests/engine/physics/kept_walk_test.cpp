// Triggers that stand still over a crowd keep their walks between updates. Whatever the crowd and
// the triggers do, the listeners must hear exactly what they would hear if every walk were made
// anew: the same contacts, changes and stays, in the same order. Two worlds are given the same
// colliders and the same changes; in one of them every trigger is touched before each update
// (made a plain collider and a trigger again), which keeps no walk. Both must tell the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

#include "engine/physics/box_grid.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_world.h"
#include "support/printed_case_name.h"

using engine::Affine;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Shape;
using engine::TriggerContact;
using engine::Vec2;

namespace {

using engine::PhaseBit;
using engine::TriggerPhase;

// The phases a collider hears, by its tag: all of them, or some, or none (the most of a crowd's
// contacts then go on unheard on both sides).
engine::TriggerPhases HeardBy(uint64_t tag) {
    const engine::TriggerPhases enter = PhaseBit(TriggerPhase::Enter), stay = PhaseBit(TriggerPhase::Stay),
                                exit = PhaseBit(TriggerPhase::Exit);
    const engine::TriggerPhases heard[] = {engine::kAllPhases, enter | exit, exit, enter, stay | exit, 0};
    return heard[tag % 6];
}

// What a world tells, as (phase, the listener's tag, the other side's tag). From within the
// telling, a member of the crowd that hears it entered one of the triggers steps a little aside,
// another switches itself off (to be switched on again where it stands before the next update), and
// another makes a trigger (`gainer`) hear every phase, so that the changes left to tell are made
// whole again.
struct Heard final : engine::TriggerListener {
    PhysicsWorld* world = nullptr;
    std::vector<std::tuple<int, uint64_t, uint64_t>> told;
    float sidestep = 0;
    ColliderId gainer;
    void OnTriggerContact(const TriggerContact& c) override {
        const uint64_t self = world->Tag(c.self);
        told.emplace_back(static_cast<int>(c.phase), self, c.otherTag);
        if (c.phase != TriggerPhase::Enter || world->IsTrigger(c.self)) return;
        if (self % 13 == 5) {
            const Vec2 at = world->Bounds(c.self).Center();
            world->SetPose(c.self, Affine::Trs(at + Vec2{sidestep, 0}, 0, {1, 1}));
        }
        if (self % 23 == 4) world->SetEnabled(c.self, false);
        if (self % 17 == 3) world->SetListener(gainer, this);
    }
};

struct Twin {
    PhysicsWorld world;
    Heard heard;
    std::vector<ColliderId> ids;  // by tag
    Twin() { heard.world = &world; }
    ColliderId Add(const Shape& shape, const Affine& pose, int layer, bool trigger) {
        const uint64_t tag = ids.size();
        ids.push_back(world.CreateCollider({shape, pose, layer, trigger, true, tag, &heard, HeardBy(tag)}));
        return ids.back();
    }
};

// Where a case lays its world: about `origin`, every length times `scale`.
struct Place {
    const char* name;
    Vec2 origin;
    float scale;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class KeptWalks : public ::testing::TestWithParam<Place> {};

TEST_P(KeptWalks, TellExactlyWhatWalksMadeAnewTell) {
    const Place place = GetParam();
    const float s = place.scale;
    auto at = [&](Vec2 local) { return place.origin + local * s; };
    Twin kept, plain;
    Twin* twins[] = {&kept, &plain};
    auto both = [&](const std::function<void(Twin&)>& change) {
        for (Twin* t : twins) change(*t);
    };
    int crowdLayer = 0, aside = 0, shots = 0, zone = 0;
    const int field = engine::PhysicsLayers::kDefault;
    both([&](Twin& t) {
        crowdLayer = *t.world.Layers().Define("Crowd");
        aside = *t.world.Layers().Define("Aside");
        shots = *t.world.Layers().Define("Shots");
        zone = *t.world.Layers().Define("Zone");
        t.world.Layers().SetCollides(crowdLayer, crowdLayer, false);
        t.world.Layers().SetCollides(shots, shots, false);
        for (int layer : {field, crowdLayer, shots, zone, aside})
            t.world.Layers().SetCollides(aside, layer, false);
        t.heard.sidestep = 0.01f * s;
    });
    // The triggers that stand still: a wedge, a turned box, a capsule, a circle, an upright box
    // and another turned box.
    std::vector<uint64_t> still;
    both([&](Twin& t) {
        still.clear();
        auto add = [&](const Shape& shape, Vec2 where, float turn) {
            still.push_back(t.ids.size());
            t.Add(shape, Affine::Trs(at(where), turn, {s, s}), field, true);
        };
        add(*Shape::Polygon(std::vector<Vec2>{{0, -2}, {10, -6}, {10, 6}, {0, 2}}), {-9, -1}, 0.3f);
        add(Shape::Box({8, 5}), {4, 4}, 0.5f);
        add(Shape::Capsule({-4, 0}, {4, 0}, 2.5f), {1, -7}, 0);
        add(Shape::Circle(4), {7, -3}, 0);
        add(Shape::Box({9, 7}), {-5, 6}, 0);
        // Alone on a layer of its own, fewer than the triggers of the crowd's layer: its walk
        // takes its pairs with those triggers too.
        add(Shape::Box({7, 6}), {-3, -4}, 0.2f);
        t.world.SetLayer(t.ids.back(), zone);
    });
    // The crowd, on its own layer, the triggers' and the shots' (all triggers, and fewer than the
    // field's: their pairs with the field's triggers are the shots' walks' alone, until a member
    // made a plain collider or moved there changes that), some of them triggers.
    const float radius = 0.3f;
    std::mt19937 layout(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    struct Member {
        uint64_t tag;
        Vec2 drift;  // a few drift the same way at every step, by less than the tests' care near the origin
    };
    std::vector<Member> crowd;
    for (int i = 0; i < 700; ++i) {
        const Vec2 where{-12 + 0.85f * float(i % 28) + jitter(layout),
                         -12 + 0.85f * float(i / 28) + jitter(layout)};
        const int layer = i % 97 == 0 ? shots : i % 11 == 0 ? field : crowdLayer;
        const bool trigger = layer == shots || i % 7 == 0;
        crowd.push_back({kept.ids.size(), i % 5 == 0 ? Vec2{3e-5f, -2e-5f} * s : Vec2{}});
        both([&](Twin& t) {
            t.Add(Shape::Circle(radius * s), Affine::Trs(at(where), 0, {1, 1}), layer, trigger);
        });
    }
    // A small trigger in a dense huddle, about a cell and a half across: as the grid is built
    // about the crowd's bounds, it comes to stand in one cell alone or in several, which decides
    // which of two triggers tells their pair. Some of the huddle are triggers on its layer, in
    // lower slots and higher.
    for (int i = 0; i < 81; ++i) {
        if (i == 30) {
            still.push_back(kept.ids.size());
            both([&](Twin& t) {
                t.Add(Shape::Circle(0.9f * s), Affine::Trs(at({9, 9}), 0, {1, 1}), field, true);
            });
        }
        const Vec2 where = at(Vec2{8.2f + 0.2f * float(i % 9), 8.2f + 0.2f * float(i / 9)});
        const bool trigger = i % 6 == 0;
        crowd.push_back({kept.ids.size(), {}});
        both([&](Twin& t) {
            t.Add(Shape::Circle(radius * s), Affine::Trs(where, 0, {1, 1}), trigger ? field : crowdLayer,
                  trigger);
        });
    }
    // Swingers: circles about the triggers' edges that swing to and fro, nearer and farther, by
    // about a cell's width, in steps of a fraction of one.
    struct Swinger {
        uint64_t tag;
        Vec2 middle, way;
        float phase;
    };
    std::vector<Swinger> swingers;
    for (const uint64_t t : still) {
        const Vec2 middle = kept.world.Bounds(kept.ids[t]).Center();
        for (int k = 0; k < 16; ++k) {
            const Vec2 way = Vec2{1, 0}.Rotated(0.3927f * float(k));
            // Out from the middle until past the trigger's box, then a little further.
            float out = 0;
            while (engine::BoxGrid::Meet(kept.world.Bounds(kept.ids[t]),
                                         engine::Rect{middle.x + way.x * out, middle.y + way.y * out, 0, 0}))
                out += 0.05f * s;
            const Vec2 where = middle + way * (out + (radius + 0.1f * float(k % 8)) * s);
            swingers.push_back({kept.ids.size(), where, way * (0.55f * s), 0.37f * float(k)});
            both([&](Twin& tw) {
                tw.Add(Shape::Circle(radius * s), Affine::Trs(where, 0, {1, 1}), crowdLayer, false);
            });
        }
    }

    std::mt19937 random(place.origin.x == 0 ? 11 : 12);
    std::uniform_real_distribution<float> wander(-0.02f, 0.02f), unit(0, 1);
    std::uniform_int_distribution<size_t> pick(0, crowd.size() - 1);
    std::vector<ColliderId> found;
    size_t toldInAll = 0;
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(testing::Message() << place.name << ", step " << step);
        // Everyone wanders a little (the same draws for both worlds), a few drift.
        for (Member& m : crowd) {
            const Vec2 move = Vec2{wander(random), wander(random)} * (step % 3 == 0 ? s : 0.0f) + m.drift;
            both([&](Twin& t) {
                const ColliderId id = t.ids[m.tag];
                if (!t.world.IsAlive(id)) return;
                const Vec2 c = t.world.Bounds(id).Center();
                t.world.SetPose(id, Affine::Trs(c + move, 0, {1, 1}));
            });
        }
        // For a while the whole crowd is ten times its size, so that the grid is built with cells in
        // which the still triggers stand alone, and then as it was.
        if (step == 60 || step == 80)
            for (const Member& m : crowd)
                both([&](Twin& t) {
                    if (t.world.IsAlive(t.ids[m.tag]))
                        t.world.SetShape(t.ids[m.tag], Shape::Circle(radius * s * (step == 60 ? 10 : 1)));
                });
        for (const Swinger& w : swingers) {
            const Vec2 where = w.middle + w.way * std::sin(0.2618f * float(step) + w.phase);
            both([&](Twin& t) { t.world.SetPose(t.ids[w.tag], Affine::Trs(where, 0, {1, 1})); });
        }
        // A few members change in some other way.
        for (int k = 0; k < 5; ++k) {
            Member& m = crowd[pick(random)];
            const int change = static_cast<int>(unit(random) * 8);
            const Vec2 jump = Vec2{unit(random) - 0.5f, unit(random) - 0.5f} * (0.2f * s);
            const bool makeTrigger = unit(random) < 0.3f;
            const float resized = radius * s * (0.5f + unit(random));
            both([&](Twin& t) {
                const ColliderId id = t.ids[m.tag];
                if (!t.world.IsAlive(id)) return;
                PhysicsWorld& w = t.world;
                const Vec2 c = w.Bounds(id).Center();
                switch (change) {
                    case 0:  // grown by its pose, then shrunk back at some later change
                        w.SetPose(
                            id, Affine::Trs(
                                    c, 0,
                                    w.Bounds(id).w > 2 * radius * s * 1.05f ? Vec2{1, 1} : Vec2{1.2f, 1.2f}));
                        break;
                    case 1:  // its circle set off its centre: a move by its shape alone
                        w.SetShape(id, Shape::Circle(radius * s, jump));
                        break;
                    case 2:  // switched off, moved and switched on again, all between two updates
                        w.SetEnabled(id, false);
                        w.SetPose(id, Affine::Trs(c + jump, 0, {1, 1}));
                        w.SetEnabled(id, true);
                        break;
                    case 3:  // switched off or on for a while
                        w.SetEnabled(id, !w.IsEnabled(id));
                        break;
                    case 4: {  // destroyed, and its slot taken at once by a newcomer nearby
                        const int layer = w.Layer(id);
                        w.DestroyCollider(id);
                        t.ids[m.tag] = t.Add(Shape::Circle(radius * s), Affine::Trs(c + jump, 0, {1, 1}),
                                             layer, makeTrigger);
                        break;
                    }
                    case 5:
                        w.SetTrigger(id, !w.IsTrigger(id));
                        break;
                    case 6:
                        w.SetLayer(id, w.Layer(id) == aside ? crowdLayer : aside);
                        break;
                    default:  // its radius changed, within its shape
                        w.SetShape(id, Shape::Circle(resized));
                        break;
                }
            });
            // The newcomer's tag is its own, the same in both worlds.
            if (change == 4) m.tag = kept.ids.size() - 1;
        }
        // Just off a trigger's edge and touching nothing, destroyed, and its slot taken at once by
        // a newcomer a little way over the edge: within a move of where the old one stood.
        if (step >= 60 && step < 66) {
            const ColliderId trigger = kept.ids[still[static_cast<size_t>(step) % still.size()]];
            for (Member& m : crowd) {
                const ColliderId id = kept.ids[m.tag];
                if (!kept.world.IsAlive(id) || kept.world.IsTrigger(id) || !kept.world.IsEnabled(id))
                    continue;
                const engine::ShapeDistance d = kept.world.Distance(trigger, id);
                if (!(d.distance > 0.02f * s && d.distance < 0.15f * s)) continue;
                const Vec2 where = kept.world.Bounds(id).Center() + (d.pointA - d.pointB) * 1.5f;
                both([&](Twin& t) {
                    const int layer = t.world.Layer(t.ids[m.tag]);
                    t.world.DestroyCollider(t.ids[m.tag]);
                    t.ids[m.tag] =
                        t.Add(Shape::Circle(radius * s), Affine::Trs(where, 0, {1, 1}), layer, false);
                });
                m.tag = kept.ids.size() - 1;
                break;
            }
        }
        // The triggers: one starts to creep after standing still, one is moved once, the layer
        // matrix changes and changes back.
        both([&](Twin& t) {
            PhysicsWorld& w = t.world;
            if (step >= 50)
                w.SetPose(t.ids[still[3]], Affine::Trs(at({7 + 2e-5f * float(step - 49), -3}), 0, {s, s}));
            if (step == 70) w.SetPose(t.ids[still[1]], Affine::Trs(at({4.5f, 4}), 0.5f, {s, s}));
            if (step == 80) w.Layers().SetCollides(field, shots, false);
            if (step == 83) w.Layers().SetCollides(field, shots, true);
            // The zone's layer reads none for a while, its walk kept until then: the zone is moved,
            // switched off and on meanwhile, and reads again standing still (its walk may be kept
            // at once) and, once more, as it is moved.
            const ColliderId theZone = t.ids[still[5]];
            if (step == 90 || step == 100 || step == 104 || step == 106)
                for (int layer : {field, crowdLayer, shots, zone})
                    w.Layers().SetCollides(zone, layer, step == 100 || step == 106);
            if (step == 92 || step == 98 || step == 106)
                w.SetPose(theZone, Affine::Trs(at({-3 + 0.1f * float(step - 90), -4}), 0.2f, {s, s}));
            if (step == 94 || step == 96) w.SetEnabled(theZone, step == 96);
            // A query between updates brings the grid up to date before the update does.
            if (step % 4 == 1) w.OverlapCircle(at({0, 0}), 3 * s, {}, found);
        });
        // Those that switched themselves off are on again where they stand, and the trigger that
        // a listener makes hear every phase hears exits alone again.
        both([&](Twin& t) {
            for (const Member& m : crowd)
                if (m.tag % 23 == 4 && t.world.IsAlive(t.ids[m.tag])) t.world.SetEnabled(t.ids[m.tag], true);
            t.heard.gainer = t.ids[still[2]];
            t.world.SetListener(t.heard.gainer, &t.heard, PhaseBit(TriggerPhase::Exit));
        });
        // The plain world's triggers are touched, so that none of their walks is kept.
        for (size_t tag = 0; tag < plain.ids.size(); ++tag) {
            const ColliderId id = plain.ids[tag];
            if (plain.world.IsAlive(id) && plain.world.IsTrigger(id)) {
                plain.world.SetTrigger(id, false);
                plain.world.SetTrigger(id, true);
            }
        }
        both([&](Twin& t) {
            t.heard.told.clear();
            t.world.UpdateTriggers();
        });
        ASSERT_EQ(kept.heard.told, plain.heard.told);
        toldInAll += kept.heard.told.size();
    }
    // The crowd stands over the triggers throughout.
    EXPECT_GT(toldInAll, 120u * 300u);
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, KeptWalks,
                         ::testing::Values(Place{"near the origin", {0, 0}, 1},
                                           Place{"far from it", {6000, -9000}, 1},
                                           Place{"huge and far", {3e5f, 2e5f}, 50},
                                           Place{"tiny", {0.01f, 0}, 1e-3f}),
                         cb::testing::PrintedCaseName{});

}  // namespace
