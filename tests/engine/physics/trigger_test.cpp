#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_world.h"

using engine::Affine;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Shape;
using engine::TriggerContact;
using engine::TriggerPhase;
using engine::Vec2;

namespace {

Affine At(Vec2 p) { return Affine::Trs(p, 0, {1, 1}); }

// Writes every contact it hears as "self<phase>other", using the tags as names.
struct Recorder final : engine::TriggerListener {
    PhysicsWorld* world = nullptr;
    std::vector<std::string>* log = nullptr;
    std::function<void(const TriggerContact&)> then;

    void OnTriggerContact(const TriggerContact& c) override {
        const char* phase = c.phase == TriggerPhase::Enter ? "+" : c.phase == TriggerPhase::Stay ? "=" : "-";
        log->push_back(fmt::format("{}{}{}", char(world->Tag(c.self)), phase, char(c.otherTag)));
        if (then) then(c);
    }
};

class TriggerTest : public ::testing::Test {
protected:
    ColliderId Add(char name, Vec2 at, bool trigger, int layer = 0) {
        Recorder& r = recorders.emplace_back();
        r.world = &world;
        r.log = &log;
        return world.CreateCollider({Shape::Circle(0.5f), At(at), layer, trigger, true, uint64_t(name), &r});
    }
    std::vector<std::string> Step() {
        log.clear();
        world.UpdateTriggers();
        return log;
    }

    PhysicsWorld world;
    std::deque<Recorder> recorders;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TriggerTest, EnterStayExitOnBothSides) {
    ColliderId zone = Add('z', {0, 0}, true);
    ColliderId mover = Add('m', {3, 0}, false);
    EXPECT_EQ(Step(), Log{});
    world.SetPose(mover, At({0.8f, 0}));
    EXPECT_EQ(Step(), (Log{"z+m", "m+z"}));
    world.SetPose(mover, At({0.7f, 0}));
    EXPECT_EQ(Step(), (Log{"z=m", "m=z"}));
    // Still in neighbouring cells, but no longer touching.
    world.SetPose(mover, At({1.05f, 0}));
    EXPECT_EQ(Step(), (Log{"z-m", "m-z"}));
    world.SetPose(mover, At({9, 0}));
    EXPECT_EQ(Step(), Log{});
    EXPECT_EQ(Step(), Log{});
    (void)zone;
}

// A listener set for some phases hears those alone, and the contacts it does not hear still end
// with the exits it does.
TEST_F(TriggerTest, ListenersHearOnlyThePhasesTheyAskFor) {
    ColliderId zone = Add('z', {0, 0}, true);
    ColliderId mover = Add('m', {0.5f, 0}, false);
    world.SetListener(mover, &recorders[1], engine::PhaseBit(TriggerPhase::Exit));
    EXPECT_EQ(Step(), (Log{"z+m"}));
    EXPECT_EQ(Step(), (Log{"z=m"}));
    world.SetListener(zone, &recorders[0],
                      engine::PhaseBit(TriggerPhase::Enter) | engine::PhaseBit(TriggerPhase::Exit));
    EXPECT_EQ(Step(), Log{});
    world.SetPose(mover, At({5, 0}));
    EXPECT_EQ(Step(), (Log{"z-m", "m-z"}));
    world.SetPose(mover, At({0.5f, 0}));
    world.SetListener(mover, &recorders[1]);
    EXPECT_EQ(Step(), (Log{"z+m", "m+z"}));
    world.SetEnabled(zone, false);
    EXPECT_EQ(Step(), (Log{"z-m", "m-z"})) << "a disable's exits too";
}

// The phases are read as each contact is told: a listener that comes to hear more while an update
// is told hears it from its next contact on (the other side of the same pair included), also when
// it came to while the exits of a switched-off collider were told, before any change; each contact
// names the other side by the tag it had when the update began, however often it changed since.
// A pair made first stays in touch unheard throughout, so that the contacts listed again are found
// among changes that count a stay that nobody hears.
TEST_F(TriggerTest, APhaseAskedForWhileContactsAreToldIsHeardFromTheNextContactOn) {
    Recorder unheard;
    unheard.world = &world;
    unheard.log = &log;
    for (const bool trigger : {true, false}) {
        const ColliderId id =
            world.CreateCollider({Shape::Circle(0.5f), At({10, 0}), 0, trigger, true, 'p', &unheard});
        world.SetListener(id, &unheard, engine::PhaseBit(TriggerPhase::Exit));
    }
    ColliderId zone = Add('z', {0, 0}, true);
    std::vector<ColliderId> movers;
    for (Vec2 at : {Vec2{0.2f, 0}, Vec2{-0.2f, 0}, Vec2{0, 0.2f}, Vec2{0, -0.2f}}) {
        movers.push_back(Add(char('a' + movers.size()), at, false));
        world.SetListener(movers.back(), &recorders.back(), engine::PhaseBit(TriggerPhase::Exit));
    }
    EXPECT_EQ(Step(), (Log{"z+a", "z+b", "z+c", "z+d"}));
    recorders[0].then = [&](const TriggerContact& c) {
        if (c.other != movers[1]) return;
        world.SetListener(movers[1], &recorders[2]);
        world.SetListener(movers[2], &recorders[3]);
        world.SetTag(zone, 'Y');
        world.SetTag(zone, 'Z');
    };
    EXPECT_EQ(Step(), (Log{"z=a", "z=b", "b=z", "Z=c", "c=z", "Z=d"}));
    // On the exit, before any change is told, the others hear less and the last one more.
    recorders[0].then = [&](const TriggerContact& c) {
        if (c.phase != TriggerPhase::Exit) return;
        const auto exits = engine::PhaseBit(TriggerPhase::Exit);
        world.SetListener(zone, &recorders[0], engine::PhaseBit(TriggerPhase::Enter) | exits);
        world.SetListener(movers[1], &recorders[2], exits);
        world.SetListener(movers[2], &recorders[3], exits);
        world.SetListener(movers[3], &recorders[4]);
    };
    world.SetEnabled(movers[0], false);
    EXPECT_EQ(Step(), (Log{"a-Z", "Z-a", "d=Z"}));
}

// The same, after a listener destroyed a collider whose slot a new one took at once: the contacts
// listed again still name the slot's old collider as it was (its serial, its generation), so the
// newcomer hears nothing of them and the order of the pairs holds.
TEST_F(TriggerTest, ContactsListedAgainNameASlotsOldColliderAfterANewOneTookIt) {
    Add('z', {0, 0}, true);
    ColliderId a = Add('a', {0.2f, 0}, false);
    Add('b', {-0.2f, 0}, false);
    ColliderId c = Add('c', {0, 0.2f}, false);
    world.SetListener(c, &recorders[3], engine::PhaseBit(TriggerPhase::Exit));
    EXPECT_EQ(Step(), (Log{"z+a", "a+z", "z+b", "b+z", "z+c"}));
    world.SetPose(a, At({5, 0}));
    ColliderId made;
    recorders[0].then = [&](const TriggerContact& told) {
        if (told.other != a) return;
        world.DestroyCollider(a);
        made = Add('n', {5, 0}, false);  // a touches nothing now, so its slot is free at once
        world.SetListener(c, &recorders[3]);
    };
    EXPECT_EQ(Step(), (Log{"z-a", "z=b", "b=z", "z=c", "c=z"}));
    EXPECT_EQ(made.index, a.index);
}

TEST_F(TriggerTest, OnlyPairsWithATriggerOnLayersThatMeet) {
    int enemy = *world.Layers().Define("Enemy");
    int wall = *world.Layers().Define("Wall");
    world.Layers().SetCollides(enemy, wall, false);
    Add('a', {0, 0}, false);
    Add('b', {0.2f, 0}, false);
    Add('t', {0, 0.2f}, true, enemy);
    ColliderId w = Add('w', {0.1f, 0.1f}, false, wall);
    EXPECT_EQ(Step(), (Log{"a+t", "t+a", "b+t", "t+b"})) << "a and b are solid; the wall ignores enemies";
    // Moving the wall onto the default layer lets it meet the trigger.
    world.SetLayer(w, 0);
    EXPECT_EQ(Step(), (Log{"a=t", "t=a", "b=t", "t=b", "t+w", "w+t"}));
    world.SetLayer(w, wall);
    EXPECT_EQ(Step(), (Log{"a=t", "t=a", "b=t", "t=b", "t-w", "w-t"}));
}

TEST_F(TriggerTest, DisablingEndsContactsOnBothSidesAndEnablingStartsThemAgain) {
    Add('z', {0, 0}, true);
    ColliderId m = Add('m', {0.5f, 0}, false);
    Step();
    world.SetEnabled(m, false);
    EXPECT_EQ(Step(), (Log{"m-z", "z-m"}));
    EXPECT_EQ(Step(), Log{});
    world.SetEnabled(m, true);
    EXPECT_EQ(Step(), (Log{"z+m", "m+z"}));
    // Off and on again before the update: the contact ends and begins anew.
    world.SetEnabled(m, false);
    world.SetEnabled(m, true);
    EXPECT_EQ(Step(), (Log{"m-z", "z-m", "z+m", "m+z"}));
}

TEST_F(TriggerTest, DestroyingTellsTheSurvivorsBeforeTheSlotIsReused) {
    Add('z', {0, 0}, true);
    Add('y', {0.3f, 0}, true);
    ColliderId m = Add('m', {0.5f, 0}, false);
    Step();
    world.DestroyCollider(m);
    // A new collider at the same place before the update must not take the slot the exits name.
    ColliderId n = Add('n', {0.5f, 0}, false);
    EXPECT_NE(n.index, m.index);
    EXPECT_EQ(Step(), (Log{"z-m", "y-m", "z=y", "y=z", "z+n", "n+z", "y+n", "n+y"}));
    world.DestroyCollider(m);  // a stale id changes nothing
    EXPECT_EQ(Add('o', {9, 9}, false).index, m.index) << "free once the exits were told";
    EXPECT_EQ(Step(), (Log{"z=y", "y=z", "z=n", "n=z", "y=n", "n=y"}));
    // A component's end: disabled first, which tells the exits, then destroyed.
    world.SetEnabled(n, false);
    world.DestroyCollider(n);
    EXPECT_NE(Add('p', {9, 9}, false).index, n.index);
    EXPECT_EQ(Step(), (Log{"z-n", "y-n", "z=y", "y=z"}));
}

// A contact names both colliders by their living ids, also in a reused slot and for a listener set
// after the collider was made; a circle, an upright box and a turned box each find their contacts.
TEST_F(TriggerTest, AContactNamesBothCollidersByTheirLivingIds) {
    ColliderId gone = Add('g', {0, 0}, false);
    world.DestroyCollider(gone);
    std::vector<TriggerContact> heard;
    struct Keeper final : engine::TriggerListener {
        std::vector<TriggerContact>* heard;
        void OnTriggerContact(const TriggerContact& c) override { heard->push_back(c); }
    } keeper;
    keeper.heard = &heard;
    ColliderId box = world.CreateCollider({Shape::Box({1, 1}), At({0, 0}), 0, true, true, 'b', nullptr});
    ColliderId turned =
        world.CreateCollider({Shape::Box({1, 1}, {}, 0.5f), At({1.1f, 0}), 0, false, true, 't', nullptr});
    ASSERT_EQ(box.index, gone.index);
    ASSERT_NE(box.generation, gone.generation);
    world.SetListener(box, &keeper);
    world.SetListener(turned, &keeper);
    ColliderId ball =
        world.CreateCollider({Shape::Circle(0.3f), At({-0.7f, 0}), 0, false, true, 'c', &keeper});
    world.UpdateTriggers();
    using Pair = std::pair<ColliderId, ColliderId>;
    std::vector<Pair> pairs;
    for (const TriggerContact& c : heard) {
        EXPECT_TRUE(world.IsAlive(c.self) && world.IsAlive(c.other));
        pairs.push_back({c.self, c.other});
    }
    EXPECT_EQ(pairs, (std::vector<Pair>{{box, turned}, {turned, box}, {box, ball}, {ball, box}}));
}

TEST_F(TriggerTest, ListenersMayDestroyAndDisableDuringDispatch) {
    ColliderId z = Add('z', {0, 0}, true);
    ColliderId a = Add('a', {0.2f, 0}, false);
    ColliderId b = Add('b', {-0.2f, 0}, false);
    // On entering, the zone destroys itself and disables b; nothing may reach the dead zone.
    recorders[0].then = [&](const TriggerContact& c) {
        world.DestroyCollider(z);
        world.SetEnabled(b, false);
        world.UpdateTriggers();  // ignored while dispatching
    };
    EXPECT_EQ(Step(), (Log{"z+a", "a+z", "b+z"}));
    EXPECT_EQ(Step(), (Log{"a-z", "b-z"}));
    EXPECT_EQ(Step(), Log{});
    (void)a;
}

TEST_F(TriggerTest, ContactsComeInCreationOrderOfThePairs) {
    std::vector<ColliderId> movers;
    Add('z', {0, 0}, true);
    for (char c : std::string("abcde")) movers.push_back(Add(c, {5, 5}, false));
    // They arrive in the opposite order to their creation.
    for (int i = 4; i >= 0; --i) world.SetPose(movers[i], At({0.1f * i, 0}));
    EXPECT_EQ(Step(), (Log{"z+a", "a+z", "z+b", "b+z", "z+c", "c+z", "z+d", "d+z", "z+e", "e+z"}));
}

// A crowd's thousands of contacts a step, with slots reused so that slot order is not creation
// order: still told in creation order of the pairs, each pair once a side.
TEST(TriggerCrowdTest, ManyContactsComeInCreationOrderOfThePairs) {
    struct Pairs final : engine::TriggerListener {
        PhysicsWorld* world = nullptr;
        std::vector<std::pair<uint64_t, uint64_t>> told;
        void OnTriggerContact(const TriggerContact& c) override {
            uint64_t self = world->Tag(c.self);
            told.push_back({std::min(self, c.otherTag), std::max(self, c.otherTag)});
        }
    };
    PhysicsWorld world;
    Pairs pairs;
    pairs.world = &world;
    uint64_t made = 0;
    std::vector<ColliderId> colliders;
    auto add = [&](int i) {
        bool trigger = i % 3 == 0;
        Vec2 at{0.01f * static_cast<float>(i % 7), 0.01f * static_cast<float>(i % 5)};
        return world.CreateCollider({Shape::Circle(1), At(at), 0, trigger, true, ++made, &pairs});
    };
    for (int i = 0; i < 90; ++i) colliders.push_back(add(i));
    for (int i = 0; i < 90; i += 4) world.DestroyCollider(colliders[static_cast<size_t>(i)]);
    for (int i = 0; i < 90; i += 4) colliders[static_cast<size_t>(i)] = add(i + 1);
    world.UpdateTriggers();
    ASSERT_GT(pairs.told.size(), 2000u);
    // Both sides of a pair one after the other, the pairs strictly in order.
    ASSERT_EQ(pairs.told.size() % 2, 0u);
    for (size_t i = 0; i < pairs.told.size(); i += 2) {
        ASSERT_EQ(pairs.told[i], pairs.told[i + 1]) << i;
        if (i + 2 < pairs.told.size()) ASSERT_LT(pairs.told[i], pairs.told[i + 2]) << i;
    }
}

// Colliders made far apart in time, with thousands made and destroyed in between, so that one side
// of the pairs spans a few hundred creations and the other tens of thousands: the crowd made before
// the fields, then after them (the fields on the older side). Every pair is still told, in creation
// order of the pairs.
TEST(TriggerCrowdTest, PairsOfCollidersMadeFarApartInTimeComeInCreationOrder) {
    struct Told final : engine::TriggerListener {
        PhysicsWorld* world = nullptr;
        std::vector<std::pair<uint64_t, uint64_t>> sides;  // self, other (tags)
        void OnTriggerContact(const TriggerContact& c) override {
            EXPECT_EQ(c.phase, TriggerPhase::Enter);
            sides.push_back({world->Tag(c.self), c.otherTag});
        }
    };
    struct Made {
        ColliderId id;
        Vec2 at;
        float radius;
        bool trigger;
    };
    for (bool crowdFirst : {true, false}) {
        SCOPED_TRACE(crowdFirst ? "the crowd made first" : "the fields made first");
        PhysicsWorld world;
        Told told;
        told.world = &world;
        std::map<uint64_t, Made> made;  // by tag, which is the order of creation
        uint64_t tags = 0;
        // Made switched off, so that the updates that free the slots in between find nothing.
        auto add = [&](Vec2 at, float radius, bool trigger) {
            ColliderId id =
                world.CreateCollider({Shape::Circle(radius), At(at), 0, trigger, false, ++tags, &told});
            made[tags] = {id, at, radius, trigger};
        };
        auto passTime = [&] {
            for (int i = 0; i < 5000; ++i)
                world.DestroyCollider(world.CreateCollider({Shape::Circle(1), At({}), 0, false, false}));
            world.UpdateTriggers();  // their slots come back for the next ones
            world.UpdateTriggers();
        };
        // Fields far enough apart not to meet one another; the crowd closely packed under them.
        auto fields = [&](bool spread) {
            for (int k = 0; k < 12; ++k) {
                add({2.61f + 5.0f * float(k % 4), 2.43f + 5.0f * float(k / 4)}, 1.7f, true);
                if (spread) passTime();
            }
        };
        auto crowd = [&](bool spread) {
            for (int i = 0; i < 1200; ++i) {
                add({0.5f * float(i % 40) + 0.013f * float(i % 3),
                     0.5f * float(i / 40) + 0.007f * float(i % 5)},
                    0.3f, false);
                if (spread && i % 100 == 99) passTime();
            }
        };
        if (crowdFirst) {
            crowd(false);
            fields(true);
        } else {
            fields(false);
            crowd(true);
        }

        std::vector<std::pair<uint64_t, uint64_t>> expected;
        for (auto a = made.begin(); a != made.end(); ++a)
            for (auto b = std::next(a); b != made.end(); ++b) {
                const Made &x = a->second, &y = b->second;
                if (!x.trigger && !y.trigger) continue;
                const float gap = (x.at - y.at).Length() - (x.radius + y.radius);
                ASSERT_GT(std::abs(gap), 1e-3f) << a->first << " and " << b->first << " barely touch";
                if (gap > 0) continue;
                expected.push_back({a->first, b->first});
                expected.push_back({b->first, a->first});
            }
        for (const auto& [tag, m] : made) world.SetEnabled(m.id, true);
        world.UpdateTriggers();
        ASSERT_GT(expected.size(), 2 * 300u);
        EXPECT_EQ(told.sides, expected);
    }
}

// A crowd spread over many rows of the grid, made top row first (so the walk, which goes row by
// row from the bottom, meets the pairs nearly backwards), with slots reused, on a layer of its own
// and beside a few large shots: every update tells each pair's sides in creation order of the pairs,
// enters, stays and exits alike, as the pairs found by testing every two colliders give it.
TEST(TriggerCrowdTest, ACrowdOverManyRowsIsToldInCreationOrderOfThePairs) {
    using Event = std::tuple<TriggerPhase, uint64_t, uint64_t>;  // phase, self, other (tags)
    struct Told final : engine::TriggerListener {
        PhysicsWorld* world = nullptr;
        std::vector<Event> events;
        void OnTriggerContact(const TriggerContact& c) override {
            events.push_back({c.phase, world->Tag(c.self), c.otherTag});
        }
    };
    struct Made {
        ColliderId id;
        Vec2 at;
        float radius;
        int layer;
        bool trigger;
    };
    PhysicsWorld world;
    Told told;
    told.world = &world;
    int crowd = *world.Layers().Define("Crowd");
    int shots = *world.Layers().Define("Shots");
    std::map<uint64_t, Made> made;  // by tag, which is the order of creation
    uint64_t tags = 0;
    auto add = [&](Vec2 at, float radius, int layer, bool trigger) {
        uint64_t tag = ++tags;
        ColliderId id =
            world.CreateCollider({Shape::Circle(radius), At(at), layer, trigger, true, tag, &told});
        made[tag] = {id, at, radius, layer, trigger};
        return tag;
    };
    constexpr int kColumns = 16, kRows = 14;
    for (int row = kRows - 1; row >= 0; --row)
        for (int column = 0; column < kColumns; ++column)
            add({float(column), float(row)}, 0.6f, crowd, (row + column) % 3 != 0);
    for (Vec2 at : {Vec2{3.5f, 11.5f}, Vec2{12.5f, 2.5f}, Vec2{7.5f, 6.5f}}) add(at, 1.3f, shots, true);
    // Some of the crowd go and come back on the same slots, newer than everything else.
    for (uint64_t tag = 5; tag <= 200; tag += 9) {
        Made gone = made.at(tag);
        world.DestroyCollider(gone.id);
        made.erase(tag);
        add(gone.at, gone.radius, gone.layer, gone.trigger);
    }

    // The pairs in touch, by creation of the older side, then of the newer.
    auto touching = [&] {
        std::set<std::pair<uint64_t, uint64_t>> pairs;
        for (auto a = made.begin(); a != made.end(); ++a)
            for (auto b = std::next(a); b != made.end(); ++b) {
                const Made &x = a->second, &y = b->second;
                float reach = x.radius + y.radius;
                if ((x.trigger || y.trigger) && (x.at - y.at).LengthSquared() < reach * reach)
                    pairs.insert({a->first, b->first});
            }
        return pairs;
    };
    auto expected = [](const auto& before, const auto& now) {
        std::set<std::pair<uint64_t, uint64_t>> all = before;
        all.insert(now.begin(), now.end());
        std::vector<Event> events;
        for (auto [older, newer] : all) {
            TriggerPhase phase = !now.contains({older, newer})     ? TriggerPhase::Exit
                                 : before.contains({older, newer}) ? TriggerPhase::Stay
                                                                   : TriggerPhase::Enter;
            events.push_back({phase, older, newer});
            events.push_back({phase, newer, older});
        }
        return events;
    };
    auto before = touching();
    world.UpdateTriggers();
    ASSERT_GT(told.events.size(), 800u);
    EXPECT_EQ(told.events, expected(std::set<std::pair<uint64_t, uint64_t>>{}, before));
    // Every third column of the crowd moves up half a row: some pairs end, some begin, most stay.
    for (auto& [tag, m] : made) {
        if (m.layer != crowd || int(m.at.x) % 3 != 0) continue;
        m.at.y += 0.5f;
        world.SetPose(m.id, At(m.at));
    }
    auto now = touching();
    told.events.clear();
    world.UpdateTriggers();
    EXPECT_EQ(told.events, expected(before, now));
}

// A grid built from no enabled collider at all, after one that held many, is edited when a few
// come on again: the edit must read the empty grid, not what the last one left behind.
TEST_F(TriggerTest, CollidersSwitchedOnAfterAllWereOffAreFound) {
    std::vector<ColliderId> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(Add(char('A' + i), {float(i % 8) * 0.6f, float(i / 8) * 0.6f}, true));
    Step();
    for (ColliderId id : all) world.SetEnabled(id, false);
    Step();
    world.SetEnabled(all[0], true);
    world.SetEnabled(all[1], true);
    EXPECT_EQ(Step(), (Log{"A+B", "B+A"}));
}

// A wedge over a crowd of circles works its edges out once for all of them: moved, turned or
// given another outline between two updates, it touches exactly the circles that its new world
// shape overlaps, never those of the old one.
TEST_F(TriggerTest, AWedgeMovedTurnedOrReshapedTouchesWhatItsNewShapeOverlaps) {
    const Vec2 wedge[] = {{0, 0}, {4, -0.6f}, {4, 0.6f}};
    const Vec2 wide[] = {{0, 0}, {4, -2.5f}, {4, 2.5f}};
    Recorder& r = recorders.emplace_back();
    r.world = &world;
    r.log = &log;
    ColliderId field = world.CreateCollider({*Shape::Polygon(wedge), At({0, 0}), 0, true, true, 'w', &r});
    std::vector<ColliderId> crowd;  // named by one byte each, from 'A' on
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            crowd.push_back(world.CreateCollider({Shape::Circle(0.3f), At({x * 1.0f, y * 1.0f}), 0, false,
                                                  true, uint64_t('A' + crowd.size()), nullptr}));
    auto touched = [&] {
        std::set<char> names;
        for (const std::string& line : Step())
            if (line[1] != '-') names.insert(line[2]);
        return names;
    };
    auto overlapping = [&] {
        std::set<char> names;
        for (ColliderId c : crowd)
            if (engine::Overlaps(world.WorldShape(field), world.WorldShape(c)))
                names.insert(char(world.Tag(c)));
        return names;
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { world.SetPose(field, At({-3, 1})); },
        [&] { world.SetPose(field, Affine::Trs({-3, 1}, 1.6f, {1, 1})); },
        [&] { world.SetPose(field, Affine::Trs({-3, 1}, 3.1f, {1, 1})); },
        [&] { world.SetShape(field, *Shape::Polygon(wide)); },
        [&] { world.SetPose(field, Affine::Trs({1, -2}, -0.7f, {1, 1})); },
    };
    std::set<char> last;
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const std::set<char> now = touched();
        EXPECT_EQ(now, overlapping()) << i;
        if (i > 0) EXPECT_NE(now, last) << i;
        last = now;
    }
}

// Every kind of outline that a field over circles can have, under poses that mirror, stretch or
// flatten it, touches exactly the circles that its world shape meets: a capsule has one edge, a
// mirrored polygon turns the other way, and a flattened one has no inside.
TEST_F(TriggerTest, EveryFieldOutlineOverCirclesTouchesWhatItsShapeOverlaps) {
    const Vec2 wedge[] = {{0, 0}, {4, -0.6f}, {4, 0.6f}};
    Shape rounded = Shape::Box({2, 1}, {0.5f, 0}, 0.4f);
    rounded.radius = 0.35f;
    const std::pair<const char*, Shape> outlines[] = {
        {"capsule", Shape::Capsule({-2, -1}, {2, 1.5f}, 0.4f)},
        {"rounded turned box", rounded},
        {"wedge", *Shape::Polygon(wedge)},
    };
    const std::pair<const char*, Affine> poses[] = {
        {"moved", At({0.3f, -0.2f})},
        {"mirrored", Affine::Trs({0.5f, 0.5f}, 0.3f, {-1, 1})},
        {"stretched", Affine::Trs({-1, 0}, -0.5f, {1.7f, 0.6f})},
        {"flattened", Affine::Trs({0, 0.5f}, 0.2f, {1, 0})},
    };
    Recorder& r = recorders.emplace_back();
    r.world = &world;
    r.log = &log;
    std::vector<ColliderId> crowd;  // named by one byte each, from 'A' on
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            crowd.push_back(world.CreateCollider({Shape::Circle(0.3f), At({x * 0.9f, y * 0.9f}), 0, false,
                                                  true, uint64_t('A' + crowd.size()), nullptr}));
    size_t touches = 0;
    for (const auto& [outline, shape] : outlines)
        for (const auto& [poseName, pose] : poses) {
            ColliderId field = world.CreateCollider({shape, pose, 0, true, true, 'w', &r});
            std::set<char> touched, overlapping;
            for (const std::string& line : Step())
                if (line[1] != '-') touched.insert(line[2]);
            // Told apart by the distance alone, which the quick circle tests only stand in for.
            for (ColliderId c : crowd)
                if (engine::Distance(world.WorldShape(field), world.WorldShape(c)).distance == 0)
                    overlapping.insert(char(world.Tag(c)));
            EXPECT_EQ(touched, overlapping) << outline << ", " << poseName;
            touches += touched.size();
            world.DestroyCollider(field);
            Step();
        }
    EXPECT_GT(touches, 60u);
}

namespace {

// A crowd of circles that a script changes between updates at random (moves, some onto another's
// edge; switches; layers; destructions and new colliders in the freed slots), and whose listeners
// destroy colliders and make new ones while contacts are told. Beside the world it keeps what each
// update must tell, from every pair tested one by one and the rules of what is told when, and each
// listener checks what it hears against that.
class ChangingCrowd final : public engine::TriggerListener {
public:
    // `before` colliders are made and destroyed twice over first, so that the crowd's serials and
    // slots are far apart and its slots come in no order of creation.
    ChangingCrowd(uint32_t seed, int count, int before) : random_(seed) {
        for (const char* name : {"A", "B", "C"}) layers_.push_back(*world_.Layers().Define(name));
        world_.Layers().SetCollides(layers_[1], layers_[2], false);
        for (int round = 0; round < 2; ++round) {
            std::vector<ColliderId> passing;
            for (int i = 0; i < before; ++i)
                passing.push_back(world_.CreateCollider({Shape::Circle(1), At({}), 0, false, false}));
            for (ColliderId id : passing) world_.DestroyCollider(id);
        }
        for (int i = 0; i < count; ++i) Make();
    }

    // Changes about `share` of the crowd, updates and checks what was told; false on a difference.
    void Update(float share) {
        for (size_t n = Pick(static_cast<size_t>(share * static_cast<float>(made_.size()))); n > 0; --n)
            ChangeOne();
        told_.clear();
        expected_ = pending_;
        pending_.clear();
        const std::set<Pair> now = Touching();
        std::set<Pair> all = contacts_;
        all.insert(now.begin(), now.end());
        for (const Pair& pair : all) {
            const TriggerPhase phase = !now.contains(pair)        ? TriggerPhase::Exit
                                       : contacts_.contains(pair) ? TriggerPhase::Stay
                                                                  : TriggerPhase::Enter;
            expected_.push_back({phase, pair.first, pair.second});
            expected_.push_back({phase, pair.second, pair.first});
        }
        contacts_ = now;
        at_ = 0;
        world_.UpdateTriggers();
        // Whatever a destroyed listener would have heard after its end is passed over.
        for (; at_ < expected_.size(); ++at_) EXPECT_TRUE(gone_.contains(std::get<1>(expected_[at_])));
        told += told_.size();
    }
    size_t ContactsNow() const { return contacts_.size(); }
    size_t told = 0;  // in all updates

    void OnTriggerContact(const TriggerContact& c) override {
        const uint64_t self = world_.Tag(c.self);
        // Skip what destroyed colliders would have heard.
        while (at_ < expected_.size() && gone_.contains(std::get<1>(expected_[at_]))) ++at_;
        ASSERT_LT(at_, expected_.size()) << "told more than expected";
        EXPECT_EQ(Event(c.phase, self, c.otherTag), expected_[at_]) << "at " << at_;
        EXPECT_EQ(c.self, made_.at(self).id);
        EXPECT_EQ(c.other, (made_.contains(c.otherTag) ? made_.at(c.otherTag) : gone_.at(c.otherTag)).id);
        ++at_;
        told_.push_back(expected_[at_ - 1]);
        // Now and then a listener destroys the other side, or itself, and makes a new collider
        // (which may take the freed slot at once).
        if (Pick(40) == 0) {
            const uint64_t victim = Pick(2) ? self : c.otherTag;
            if (made_.contains(victim)) Destroy(victim);
            Make();
        }
    }

private:
    using Event = std::tuple<TriggerPhase, uint64_t, uint64_t>;  // phase, self, other (tags)
    using Pair = std::pair<uint64_t, uint64_t>;                  // older, newer (tags)
    struct Made {
        ColliderId id;
        Vec2 at;
        float radius;
        int layer;
        bool trigger, enabled;
    };

    size_t Pick(size_t below) {
        return below == 0 ? 0 : std::uniform_int_distribution<size_t>(0, below - 1)(random_);
    }
    // On eighths, so that circles put onto each other's edge touch exactly.
    Vec2 Somewhere() { return {float(Pick(96)) / 8, float(Pick(96)) / 8}; }
    uint64_t AnyMade() {
        return std::next(made_.begin(), static_cast<std::ptrdiff_t>(Pick(made_.size())))->first;
    }

    void Make() {
        const uint64_t tag = ++tags_;
        Made m{{}, Somewhere(), float(2 + Pick(4)) / 8, layers_[Pick(3)], Pick(3) == 0, true};
        m.id =
            world_.CreateCollider({Shape::Circle(m.radius), At(m.at), m.layer, m.trigger, true, tag, this});
        made_[tag] = m;
    }
    // The contacts of a collider switched off or destroyed end at once; their exits are told first
    // at the next update, the collider's own (when it is still there to hear them) before the other's.
    void End(uint64_t tag, bool tellSelf) {
        for (auto pair = contacts_.begin(); pair != contacts_.end();) {
            if (pair->first != tag && pair->second != tag) {
                ++pair;
                continue;
            }
            const uint64_t other = pair->first == tag ? pair->second : pair->first;
            if (tellSelf) pending_.push_back({TriggerPhase::Exit, tag, other});
            pending_.push_back({TriggerPhase::Exit, other, tag});
            pair = contacts_.erase(pair);
        }
    }
    void Destroy(uint64_t tag) {
        End(tag, false);
        world_.DestroyCollider(made_.at(tag).id);
        gone_[tag] = made_.at(tag);
        made_.erase(tag);
    }
    void ChangeOne() {
        const uint64_t tag = AnyMade();
        Made& m = made_.at(tag);
        switch (Pick(6)) {
            case 0:  // onto the edge of another
            case 1: {
                const Made& other = made_.at(AnyMade());
                m.at = Pick(2) ? other.at + Vec2{other.radius + m.radius, 0} : Somewhere();
                world_.SetPose(m.id, At(m.at));
                break;
            }
            case 2:
                m.enabled = !m.enabled;
                if (!m.enabled) End(tag, true);
                world_.SetEnabled(m.id, m.enabled);
                break;
            case 3:
                m.layer = layers_[Pick(3)];
                world_.SetLayer(m.id, m.layer);
                break;
            case 4:
                Destroy(tag);
                break;
            default:
                Make();
        }
    }
    std::set<Pair> Touching() const {
        std::set<Pair> pairs;
        for (auto a = made_.begin(); a != made_.end(); ++a)
            for (auto b = std::next(a); b != made_.end(); ++b) {
                const Made &x = a->second, &y = b->second;
                if (x.enabled && y.enabled && (x.trigger || y.trigger) &&
                    world_.Layers().Collides(x.layer, y.layer) &&
                    engine::CirclesOverlap(x.at, x.radius, y.at, y.radius))
                    pairs.insert({a->first, b->first});
            }
        return pairs;
    }

    PhysicsWorld world_;
    std::mt19937 random_;
    std::vector<int> layers_;
    uint64_t tags_ = 0;  // the tags are the order of creation
    std::map<uint64_t, Made> made_, gone_;
    std::set<Pair> contacts_;             // in touch at the last update, less those ended since
    std::vector<Event> pending_;          // exits of switches and destructions, to tell first
    std::vector<Event> expected_, told_;  // of the update being told
    size_t at_ = 0;                       // how far the listeners have heard of expected_
};

}  // namespace

// Crowds whose colliders are moved (some onto another's edge), switched, re-layered, destroyed and
// made anew between updates and while contacts are told, their slots reused: every update tells
// what testing every pair gives, in creation order of the pairs, naming each collider by its id.
// A crowd of few contacts (sorted by comparison), of many (by radix), and two made after so many
// colliders that their pairs and slots do not fit one number: the second's serials pass a power of
// two, so that a number cut short would put its pairs out of order.
TEST(TriggerCrowdTest, EveryUpdateOfAChangingCrowdIsToldAsTestingEveryPairGivesIt) {
    struct Case {
        uint32_t seed;
        int count, before;
        size_t fewest, most;  // contacts at the fullest update
    };
    for (const Case& c : {Case{7, 150, 0, 20, 255}, Case{11, 600, 300, 600, 100000},
                          Case{23, 450, 33000, 300, 100000}, Case{29, 450, 65436, 300, 100000}}) {
        SCOPED_TRACE(c.seed);
        ChangingCrowd crowd(c.seed, c.count, c.before);
        size_t fullest = 0;
        for (int update = 0; update < 30 && !testing::Test::HasFailure(); ++update) {
            crowd.Update(update % 5 == 0 ? 0.5f : 0.04f);
            fullest = std::max(fullest, crowd.ContactsNow());
        }
        EXPECT_GE(fullest, c.fewest);
        EXPECT_LE(fullest, c.most);
        EXPECT_GT(crowd.told, 30 * c.fewest);
    }
}
