/*
 * Checks how signals call, drop and carry over their listeners, and how the message broker and
 * resettable state return to their starting point. Each Signal test connects callbacks owned by
 * heap-allocated Listener objects to a local signal, emits values, then compares what the owners
 * recorded in order. No frames run here, so owners are ended with DestroyImmediate, which takes
 * effect within the test body. The broker and the reset registry are reached through static calls,
 * so their state is shared across the whole test program rather than local to one test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/signals/message_broker.h"
#include "engine/signals/signal.h"

namespace engine {
namespace {

struct Listener : Object {
    std::vector<int> got;
    // Must be set before TakeAndLeave or TakeAndDropOther is connected and emitted to: both
    // dereference it unchecked.
    Signal<int>* signal = nullptr;
    uint64_t other = 0;
    void Take(int v) { got.push_back(v); }
    // Takes no argument although the signal carries an int. The -1 marks the call, and cannot be
    // mistaken for an emitted value because the tests emit only positive ones.
    void Ping() { got.push_back(-1); }
    void TakeAndLeave(int v) {
        got.push_back(v);
        signal->DisconnectOwner(this);
    }
    void TakeAndDropOther(int v) {
        got.push_back(v);
        signal->Disconnect(other);
    }
};

TEST(Signal, CallsListenersInOrderWithOrWithoutArguments) {
    auto* a = new Listener();
    Signal<int> changed;
    changed.Connect(a, &Listener::Take);
    changed.Connect(a, &Listener::Ping);
    // All three callbacks write to the same vector, so its contents show the call order as well as
    // the values: 4, then -1, then 4 * 10.
    changed.Connect(a, [a](int v) { a->got.push_back(v * 10); });
    changed.Emit(4);
    EXPECT_EQ(a->got, (std::vector<int>{4, -1, 40}));
    a->DestroyImmediate();
}

TEST(Signal, AListenerEndsWithItsOwner) {
    auto* a = new Listener();
    auto* b = new Listener();
    Signal<int> changed;
    changed.Connect(a, &Listener::Take);
    changed.Connect(b, &Listener::Take);
    // The owner goes without disconnecting. Its entry stood ahead of b's, so b receiving the value
    // also shows that the walk gets past the dead one.
    a->DestroyImmediate();
    changed.Emit(1);
    EXPECT_EQ(b->got, (std::vector<int>{1}));
    EXPECT_EQ(changed.ListenerCount(), 1u);
    b->DestroyImmediate();
}

// Outside a dispatch the list is compacted at once; the walk that found the listener must not go on
// over the moved list. Listeners of different kinds of callback never share an id.
TEST(Signal, DisconnectingOutsideADispatchLeavesTheOthers) {
    auto* a = new Listener();
    auto* b = new Listener();
    Signal<int> changed;
    uint64_t first = changed.Connect(a, &Listener::Take);
    changed.Connect(b, &Listener::Take);
    changed.Connect(a, &Listener::Ping);
    changed.Disconnect(first);
    changed.Emit(2);
    EXPECT_EQ(a->got, (std::vector<int>{-1}));
    changed.DisconnectOwner(a);
    changed.Emit(3);
    EXPECT_EQ(b->got, (std::vector<int>{2, 3}));
    changed.Clear();
    EXPECT_EQ(changed.ListenerCount(), 0u);
    a->DestroyImmediate();
    b->DestroyImmediate();
}

// In the first emit, self removes itself and dropper removes victim before its turn, so victim
// records nothing. The late lambda connects a Take, which hears only the second emit. That emit
// connects another Take, which again has to wait, so late holds a single 2. Dropper also
// disconnects the same id a second time, which must do no harm.
TEST(Signal, RemovingListenersDuringADispatchIsSafe) {
    Signal<int> changed;
    auto* self = new Listener();
    auto* dropper = new Listener();
    auto* victim = new Listener();
    auto* late = new Listener();
    self->signal = dropper->signal = &changed;
    changed.Connect(self, &Listener::TakeAndLeave);
    changed.Connect(dropper, &Listener::TakeAndDropOther);
    dropper->other = changed.Connect(victim, &Listener::Take);
    // Added during the dispatch: waits for the next one.
    changed.Connect(late, [&changed, late](int) { changed.Connect(late, &Listener::Take); });
    changed.Emit(1);
    changed.Emit(2);
    EXPECT_EQ(self->got, (std::vector<int>{1}));
    EXPECT_EQ(dropper->got, (std::vector<int>{1, 2}));
    EXPECT_TRUE(victim->got.empty());
    EXPECT_EQ(late->got, (std::vector<int>{2}));
    for (Object* o : {static_cast<Object*>(self), static_cast<Object*>(dropper), static_cast<Object*>(victim),
                      static_cast<Object*>(late)})
        o->DestroyImmediate();
}

TEST(Signal, OneFailingListenerDoesNotStopTheOthers) {
    auto* a = new Listener();
    Signal<int> changed;
    changed.Connect(a, [](int) { throw std::runtime_error("bad row"); });
    changed.Connect(a, &Listener::Take);
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    changed.Emit(3);
    // The sink captures the local errors vector by reference, so it is removed before the checks:
    // a failing ASSERT returns early and would leave it registered.
    Log::RemoveSink(sink);
    EXPECT_EQ(a->got, (std::vector<int>{3}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad row"), std::string::npos);
    a->DestroyImmediate();
}

// Counts the copies made of a callback: a moved signal makes none.
struct CopyCounter {
    int* copies;
    explicit CopyCounter(int* count) : copies(count) {}
    // Declaring this copy constructor suppresses the implicit move constructor, so moving a
    // CopyCounter lands here and is counted too.
    CopyCounter(const CopyCounter& other) : copies(other.copies) { ++*copies; }
    void operator()(int) const {}
};

// A list of signals that grows moves them: each keeps its listeners, their order, their ids and
// the ones already removed, without copying a callback, and the signal moved from calls nobody.
TEST(Signal, AMovedSignalTakesItsListenersAlongWithoutCopyingThem) {
    auto* a = new Listener();
    auto* gone = new Listener();
    int copies = 0;
    std::vector<Signal<int>> signals(1);
    signals[0].Connect(a, CopyCounter(&copies));
    const uint64_t take = signals[0].Connect(a, &Listener::Take);
    const uint64_t dropped = signals[0].Connect(a, &Listener::Ping);
    signals[0].Connect(gone, &Listener::Take);
    signals[0].Disconnect(dropped);
    gone->DestroyImmediate();
    // Connecting may itself copy the callback; zeroing here leaves only the copies made by the
    // moves below.
    copies = 0;
    Signal<int> moved(std::move(signals[0]));
    signals.reserve(signals.capacity() * 4);  // the left-behind signal moves too
    EXPECT_EQ(copies, 0);
    signals[0].Emit(1);
    EXPECT_TRUE(a->got.empty());
    EXPECT_EQ(signals[0].ListenerCount(), 0u);
    // Four were connected; Ping was disconnected and the owner of another destroyed, which leaves
    // the CopyCounter and a's Take.
    EXPECT_EQ(moved.ListenerCount(), 2u);
    moved.Emit(2);
    EXPECT_EQ(a->got, (std::vector<int>{2}));
    // The id was handed out by the signal moved from, and must still name the same listener here.
    moved.Disconnect(take);
    moved.Emit(3);
    EXPECT_EQ(a->got, (std::vector<int>{2}));
    EXPECT_EQ(moved.ListenerCount(), 1u);
    a->DestroyImmediate();
}

struct GoldChanged {
    int amount;
};
// Same layout as GoldChanged, so only the type can keep the 5 published below from reaching the
// gold subscriber.
struct GemsChanged {
    int amount;
};

TEST(MessageBroker, DeliversByTypeAndClearsOnReset) {
    auto* a = new Listener();
    MessageBroker::Subscribe<GoldChanged>(a, [a](const GoldChanged& m) { a->got.push_back(m.amount); });
    MessageBroker::Publish(GemsChanged{5});
    MessageBroker::Publish(GoldChanged{7});
    EXPECT_EQ(a->got, (std::vector<int>{7}));
    // The subscriber is still alive when 8 is published, so its silence comes from the reset and
    // not from its owner's end.
    ResetRegistry::ResetAll();
    MessageBroker::Publish(GoldChanged{8});
    EXPECT_EQ(a->got, (std::vector<int>{7}));
    a->DestroyImmediate();
}

TEST(ResetRegistry, PutsRegisteredStateBackAsAtLaunch) {
    static Resettable<int> openPopups("open popups", 0);
    *openPopups = 3;
    ResetRegistry::ResetAll();
    EXPECT_EQ(openPopups.Get(), 0);
}

}  // namespace
}  // namespace engine
