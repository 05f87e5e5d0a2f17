/*
 * Checks how EventManager keeps and calls its listeners, then two payload helpers, the health
 * phase and the time event data. Recorder components append a line to a shared list when they are
 * called, so one comparison covers who was called, in which order and with what text. Listeners
 * are held per key and per payload type, and a dispatch reaches only those of its own form. The
 * lists belong to EventManager rather than to the fixture, so tests take off the listeners they
 * added before the recorders' list goes away.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/signals/signal.h"

namespace cb {
namespace {

using Calls = std::vector<std::string>;

struct Recorder : engine::Component {
    Calls* calls = nullptr;
    std::string name;
    void Bare() { calls->push_back(name); }
    void Typed(const SimpleEventData& data) { calls->push_back(name + ":" + data.Message); }
    void Base(const BaseEventData&) { calls->push_back(name + ":base"); }
    // Records the call before throwing, so the list shows that the failing listener did run.
    void Throw() {
        calls->push_back(name);
        throw std::runtime_error("listener failure");
    }
};

class EventManagerTest : public engine::testing::FrameTest {
protected:
    Recorder* Make(const std::string& name) {
        auto* r = engine::Node::Create(name)->AddComponent<Recorder>();
        r->calls = &calls;
        r->name = name;
        return r;
    }
    Calls calls;
    static constexpr GameEventType kKey = GameEventType::StageStarted;
};

TEST_F(EventManagerTest, SameOwnerAndOperationIsOneListener) {
    Recorder* a = Make("a");
    EventManager::Subscribe(kKey, a, &Recorder::Bare);
    // The same owner with the same operation is already listed, so this adds nothing: the dispatch
    // calls it once, and a single Unsubscribe is enough to remove it.
    EventManager::Subscribe(kKey, a, &Recorder::Bare);
    EventManager::Dispatch(kKey);
    EXPECT_EQ(calls, Calls{"a"});
    EventManager::Unsubscribe(kKey, a, &Recorder::Bare);
    EventManager::Dispatch(kKey);
    EXPECT_EQ(calls, Calls{"a"});
    EXPECT_EQ(EventManager::ListenerCount(kKey), 0u);
}

TEST_F(EventManagerTest, FormsAndPayloadTypesAreSeparate) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    EventManager::Subscribe(kKey, a, &Recorder::Bare);
    EventManager::Subscribe<SimpleEventData>(kKey, b, &Recorder::Typed);
    EventManager::Subscribe<BaseEventData>(kKey, b, &Recorder::Base);
    EventManager::Dispatch(kKey);
    EventManager::Dispatch(kKey, SimpleEventData("x"));
    // A payload of a derived class published as itself does not reach its base's listeners.
    EventShopUpdatedEventData derived;
    EventManager::Dispatch(kKey, derived);
    // A null payload reaches nobody, neither the typed listener nor the bare one, so the list
    // below stays at two calls.
    EventManager::Dispatch<SimpleEventData>(kKey, static_cast<const SimpleEventData*>(nullptr));
    EXPECT_EQ(calls, (Calls{"a", "b:x"}));
    EventManager::Unsubscribe(kKey, a, &Recorder::Bare);
    EventManager::Unsubscribe<SimpleEventData>(kKey, b, &Recorder::Typed);
    EventManager::Unsubscribe<BaseEventData>(kKey, b, &Recorder::Base);
}

// One list serves both ways: wired, every form is heard; unwired, none is.
TEST_F(EventManagerTest, WiringOnAndOffLeavesNoListener) {
    Recorder* a = Make("a");
    engine::Signal<> signal;
    // On and off go through the same three lines, so a listener added here cannot be forgotten on
    // the way out. The payload type follows from the method's parameter.
    const auto wire = [&](bool on) {
        WireEvent(on, kKey, a, &Recorder::Bare);
        WireEvent(on, kKey, a, &Recorder::Typed);
        WireSignal(on, signal, a, &Recorder::Bare);
    };
    wire(true);
    EventManager::Dispatch(kKey);
    EventManager::Dispatch(kKey, SimpleEventData("x"));
    signal.Emit();
    EXPECT_EQ(calls, (Calls{"a", "a:x", "a"}));
    wire(false);
    EventManager::Dispatch(kKey);
    EventManager::Dispatch(kKey, SimpleEventData("x"));
    signal.Emit();
    // Still the three calls from before: the second round of dispatches added none.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(EventManager::ListenerCount(kKey), 0u);
    EXPECT_EQ(EventManager::ListenerCount<SimpleEventData>(kKey), 0u);
}

TEST_F(EventManagerTest, AFailingListenerStopsNobody) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    EventManager::Subscribe(kKey, a, &Recorder::Bare);
    // The throwing listener sits between two others, so the "c" in the list proves that the
    // dispatch carried on after the exception.
    EventManager::Subscribe(kKey, b, &Recorder::Throw);
    EventManager::Subscribe(kKey, c, &Recorder::Bare);
    EXPECT_NO_THROW(EventManager::Dispatch(kKey));
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    EventManager::Unsubscribe(kKey, a, &Recorder::Bare);
    EventManager::Unsubscribe(kKey, b, &Recorder::Throw);
    EventManager::Unsubscribe(kKey, c, &Recorder::Bare);
}

// A changes the listeners while the dispatch runs: the running dispatch keeps its snapshot.
struct Changer : Recorder {
    Recorder* toRemove = nullptr;
    Recorder* toAdd = nullptr;
    void Change() {
        calls->push_back(name);
        EventManager::Unsubscribe(GameEventType::StageStarted, toRemove, &Recorder::Bare);
        EventManager::Subscribe(GameEventType::StageStarted, toAdd, &Recorder::Bare);
    }
};

TEST_F(EventManagerTest, ChangesDuringADispatchWaitForTheNext) {
    auto* a = engine::Node::Create("a")->AddComponent<Changer>();
    a->calls = &calls;
    a->name = "a";
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Recorder* d = Make("d");
    a->toRemove = c;
    a->toAdd = d;
    // Must be subscribed first: the changes then happen while b and c are still waiting for their
    // turn in the same dispatch.
    EventManager::Subscribe(kKey, a, &Changer::Change);
    EventManager::Subscribe(kKey, b, &Recorder::Bare);
    EventManager::Subscribe(kKey, c, &Recorder::Bare);
    EventManager::Dispatch(kKey);
    // c is called although it has just been removed, and d is not called although it has just been
    // added.
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    calls.clear();
    // Takes the changer off so that the second dispatch only shows the effect of the first. d
    // comes after b because new listeners join at the end.
    EventManager::Unsubscribe(kKey, a, &Changer::Change);
    EventManager::Dispatch(kKey);
    EXPECT_EQ(calls, (Calls{"b", "d"}));
    EventManager::Unsubscribe(kKey, b, &Recorder::Bare);
    EventManager::Unsubscribe(kKey, d, &Recorder::Bare);
}

TEST_F(EventManagerTest, AForgottenListenerOfADestroyedOwnerIsSkipped) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    EventManager::Subscribe(kKey, a, &Recorder::Bare);
    EventManager::Subscribe(kKey, b, &Recorder::Bare);
    // The owner goes without unsubscribing, and at once, so its entry is still listed when the
    // dispatch starts and has to be passed over.
    a->GetNode()->DestroyImmediate();
    EventManager::Dispatch(kKey);
    EXPECT_EQ(calls, Calls{"b"});
    EventManager::Unsubscribe(kKey, b, &Recorder::Bare);
}

TEST(HealthPhaseTest, TenthsOfTheBar) {
    struct Case {
        float ratio;
        int phase;
        float progress;
    };
    for (Case c : {Case{0.95f, 10, 0.5f}, Case{0.55f, 6, 0.5f}, Case{0.03f, 1, 0.3f}, Case{0.0f, 1, 0.0f},
                   Case{1.0f, 10, 1.0f}}) {
        // With a maximum of 200 each phase spans 20. A ratio of 0.55 is 110 health, which lies in
        // phase 6 (100 to 120) at 10 / 20 = 0.5. The ends are held inside the range: 0 is phase 1
        // with no progress, and a full bar is phase 10 at 1 rather than an eleventh phase.
        HealthPhase p = ComputeHealthPhase(c.ratio * 200.0f, 200.0f);
        EXPECT_EQ(p.phase, c.phase) << c.ratio;
        EXPECT_NEAR(p.progress, c.progress, 1e-4) << c.ratio;
    }
}

TEST(HealthPhaseTest, AHealthThatIsNoNumberShowsAnEmptyBar) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float current, max;
    };
    // Infinity divided by infinity is NaN too, so all three cases have a ratio that is no number.
    // NaN fails ordinary comparisons, so a range check alone may let it through.
    for (Case c : {Case{kNaN, 200.0f}, Case{kInf, kInf}, Case{100.0f, kNaN}}) {
        HealthPhase p = ComputeHealthPhase(c.current, c.max);
        EXPECT_EQ(p.phase, 1) << c.current << " of " << c.max;
        EXPECT_EQ(p.progress, 0.0f) << c.current << " of " << c.max;
    }
}

TEST(TimeEventDataTest, UpdateValuesSetsTheFourFields) {
    TimeEventData data;
    auto reset = engine::DateTime::Make(2025, 3, 1);
    // One month before 1 March is 1 February. The 28 days are passed in and stored as given, not
    // worked out from the two dates.
    data.UpdateValues(reset, reset.AddMonths(-1), "Monthly", 28);
    EXPECT_EQ(data.PreviousDateTime, engine::DateTime::Make(2025, 2, 1));
    EXPECT_EQ(data.ResetType, "Monthly");
    EXPECT_EQ(data.DaysSinceLastReset, 28);
}

}  // namespace
}  // namespace cb
