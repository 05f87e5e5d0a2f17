#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

class TweenTest : public testing::FrameTest {
protected:
    ~TweenTest() override { Tweens::KillAll(); }

    // 60 frames make one second on the fixture's clock.
    void Seconds(float s) { Frames(int(std::lround(s * 60))); }
};

std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Makes a sequence test's callbacks by name: each logs its name, and the one named `actor` does
// `act` on its first run only, so that a form that runs it again shows in the log and ends.
auto LogsAndOnce(std::vector<std::string>& log, std::string actor, std::function<void()> act) {
    return [&log, actor, act](const char* name) {
        return [&log, actor, act, name, runs = 0]() mutable {
            log.push_back(name);
            if (++runs == 1 && name == actor) act();
        };
    };
}

// The sequence tests' usual item: `node` moved ten to the right over one second at an even pace,
// so that a callback at 0.5 lies halfway and the end is at 1.
Tween* MovesTenRight(Node* node) { return Tweens::MoveLocal(node, {10, 0}, 1)->SetEase(Ease::Linear); }

// A sequence of `node` that holds that move alone, for callbacks to be placed against.
Sequence* MovingSequence(Node* node) {
    Sequence* s = Tweens::MakeSequence(node);
    s->Append(MovesTenRight(node));
    return s;
}

// A sequence test's cast: two nodes, the log that its callbacks write, and a sequence of the first,
// held by a handle too, since a sequence that ended is freed and only the handle can be asked.
struct LoggedSequence {
    LoggedSequence(const char* firstName, const char* secondName)
        : first(Node::Create(firstName)),
          second(Node::Create(secondName)),
          s(Tweens::MakeSequence(first)),
          handle(s) {}
    Node* first;
    Node* second;
    std::vector<std::string> log;
    Sequence* s;
    Ref<Tween> handle;
};

// Records what happened to a tween, as a component so that its callbacks have an owner.
class Watcher : public Component {
public:
    int completed = 0, steps = 0;
    bool resumed = false;
    std::vector<int> ended;  // names of the tweens whose kill it heard, in order

    Task<> Await(Ref<Tween> tween) {
        co_await tween->AsTask();
        resumed = true;
    }
};

TEST_F(TweenTest, AMoveReachesItsEndOnceAndDies) {
    Node* node = Node::Create("Box");
    auto* watcher = node->AddComponent<Watcher>();
    Ref<Tween> tween =
        Tweens::MoveLocal(node, {100, 0}, 0.5f)->SetEase(Ease::InOutSine)->OnComplete(watcher, [watcher] {
            watcher->completed++;
        });
    Seconds(0.25f);
    EXPECT_NEAR(node->LocalPosition().x, 50, 2);  // half way by time is half way by value for InOutSine
    Seconds(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec2{100, 0}));
    EXPECT_EQ(watcher->completed, 1);
    EXPECT_FALSE(tween);
}

TEST_F(TweenTest, KillResumesTheWaiterWithoutTheCompletionAndCompleteRunsIt) {
    Node* node = Node::Create("Box");
    auto* watcher = node->AddComponent<Watcher>();
    Tween* killed =
        Tweens::MoveLocal(node, {100, 0}, 1)->OnComplete(watcher, [watcher] { watcher->completed++; });
    watcher->Await(Ref<Tween>(killed)).Forget();
    Seconds(0.5f);
    float where = node->LocalPosition().x;
    killed->Kill();
    Frames(2);
    EXPECT_TRUE(watcher->resumed);
    EXPECT_EQ(watcher->completed, 0);
    EXPECT_EQ(node->LocalPosition().x, where);  // stopped where it was

    watcher->resumed = false;
    Tween* completed =
        Tweens::MoveLocal(node, {0, 0}, 1)->OnComplete(watcher, [watcher] { watcher->completed++; });
    watcher->Await(Ref<Tween>(completed)).Forget();
    EXPECT_EQ(Tweens::Complete(node), 1);
    Frames(1);
    EXPECT_TRUE(watcher->resumed);
    EXPECT_EQ(watcher->completed, 1);
    EXPECT_EQ(node->LocalPosition(), (Vec2{0, 0}));
}

TEST_F(TweenTest, ATweenEndsQuietlyWithItsTargetAndItsWaiterGoesOn) {
    Node* waiterNode = Node::Create("Waiter");
    auto* watcher = waiterNode->AddComponent<Watcher>();
    Node* node = Node::Create("Box");
    Ref<Tween> tween = Tweens::ScaleTo(node, {2, 2}, 1);
    watcher->Await(tween).Forget();
    Seconds(0.2f);
    node->Destroy();
    Frames(3);
    EXPECT_FALSE(tween);
    EXPECT_TRUE(watcher->resumed);
}

TEST_F(TweenTest, UnscaledTweensKeepTheirPaceWhenTheGameStops) {
    Node* node = Node::Create("Box");
    Tweens::MoveLocal(node, {60, 0}, 1)->SetEase(Ease::Linear)->SetUnscaled();
    Node* other = Node::Create("Other");
    Tweens::MoveLocal(other, {60, 0}, 1)->SetEase(Ease::Linear);
    Time::SetScale(0);
    Seconds(0.5f);
    Time::SetScale(1);
    EXPECT_NEAR(node->LocalPosition().x, 30, 1.5f);
    EXPECT_EQ(other->LocalPosition().x, 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float expected;  // x after two whole loops of a move from 0 to 10
    };
    for (Case c : {Case{LoopType::Restart, 10}, Case{LoopType::Yoyo, 0}, Case{LoopType::Incremental, 20}}) {
        Node* node = Node::Create("Box");
        int steps = 0;
        Tweens::MoveLocal(node, {10, 0}, 0.5f)
            ->SetLoops(2, c.type)
            ->SetEase(Ease::Linear)
            ->OnStepComplete(node, [&steps] { steps++; });
        Seconds(1.2f);
        EXPECT_NEAR(node->LocalPosition().x, c.expected, 1e-3f) << int(c.type);
        EXPECT_EQ(steps, 2);
    }
}

// A glow that breathes for ever, by a tween or a sequence, is tweening but to no end: only a tween
// that will finish (an entrance, three loops of a move) counts, until it is killed or done.
TEST_F(TweenTest, AnEndlessLoopIsTweeningButNotToAnEnd) {
    Node* node = Node::Create("Glow");
    Tweens::ScaleTo(node, {1.1f, 1.1f}, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    Tweens::MakeSequence(node)->AppendInterval(0.5f)->SetLoops(-1);
    Frames(1);
    EXPECT_TRUE(Tweens::IsTweening(node));
    EXPECT_FALSE(Tweens::IsTweeningToAnEnd(node));
    Tween* entrance = Tweens::MoveLocal(node, {0, 50}, 0.5f);
    EXPECT_TRUE(Tweens::IsTweeningToAnEnd(node));
    entrance->Kill();
    EXPECT_FALSE(Tweens::IsTweeningToAnEnd(node));
    Tweens::MoveLocal(node, {0, 0}, 0.25f)->SetLoops(3);
    Seconds(1);
    EXPECT_FALSE(Tweens::IsTweeningToAnEnd(node));
    EXPECT_TRUE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, ASequencePlacesAppendJoinInsertIntervalsAndCallbacks) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(a);
    s->Append(Tweens::MoveLocal(a, {10, 0}, 0.5f));                          // 0.0 - 0.5
    s->Join(Tweens::MoveLocal(b, {0, 10}, 0.25f));                           // 0.0 - 0.25
    s->AppendInterval(0.25f);                                                // to 0.75
    s->AppendCallback(a, [&] { log.push_back("callback"); });                // at 0.75
    s->Append(Tweens::MoveLocal(a, {20, 0}, 0.25f)->SetEase(Ease::Linear));  // 0.75 - 1.0: from 10, not 0
    s->Insert(0.1f, Tweens::ScaleTo(b, {3, 3}, 0.1f));
    s->OnComplete(a, [&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
    Seconds(0.3f);
    EXPECT_EQ(b->LocalPosition(), (Vec2{0, 10}));
    EXPECT_EQ(b->LocalScale(), (Vec2{3, 3}));
    EXPECT_TRUE(log.empty());
    Seconds(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback"}));
    EXPECT_NEAR(a->LocalPosition().x, 16, 1);
    Seconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "done"}));
    EXPECT_EQ(a->LocalPosition(), (Vec2{20, 0}));
    EXPECT_EQ(Tweens::RunningCount(), 0);  // children die with their sequence
}

TEST_F(TweenTest, PunchesAndShakesComeBackToRest) {
    Node* node = Node::Create("Camera");
    node->SetLocalPosition({5, 5});
    Tweens::PunchPosition(node, {0, 40}, 0.5f, 6, 0.5f);
    float highest = 0, lowest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        highest = std::max(highest, node->LocalPosition().y - 5);
        lowest = std::min(lowest, node->LocalPosition().y - 5);
    }
    EXPECT_EQ(node->LocalPosition(), (Vec2{5, 5}));
    EXPECT_GT(highest, 20);
    EXPECT_LT(lowest, 0);
    EXPECT_GT(lowest, -highest);  // swings back less far than it went: elasticity 0.5

    Tweens::ShakePosition(node, 0.5f, {0, 3}, 20);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_EQ(node->LocalPosition().x, 5);  // a vertical shake stays vertical
        widest = std::max(widest, std::abs(node->LocalPosition().y - 5));
    }
    EXPECT_LE(widest, 3);
    EXPECT_GT(widest, 0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec2{5, 5}));
}

// Completions that start tweens while a kill walks the running ones: the new ones run on.
TEST_F(TweenTest, KillingATargetsTweensLeavesTheOnesTheirCompletionsStart) {
    Node* node = Node::Create("Box");
    auto* watcher = node->AddComponent<Watcher>();
    for (int i = 0; i < 3; ++i)
        Tweens::MoveLocal(node, {100, 0}, 1)->OnComplete(watcher, [node, watcher] {
            watcher->completed++;
            for (int k = 0; k < 100; ++k) Tweens::MoveLocal(node, {0, 0}, 1);  // the running list grows
        });
    EXPECT_EQ(Tweens::Kill(node, true), 3);
    EXPECT_EQ(watcher->completed, 3);
    EXPECT_EQ(Tweens::RunningCount(), 300);
    EXPECT_EQ(Tweens::Kill(node), 300);
    EXPECT_EQ(watcher->completed, 3);
}

// A completion that ends the target's later tweens while the walk is at the first: the walk passes
// them over, so each ends once and counts once.
TEST_F(TweenTest, TweensThatACompletionEndsDuringTheWalkAreNotEndedOrCountedAgain) {
    Node* node = Node::Create("Box");
    auto* watcher = node->AddComponent<Watcher>();
    Tween* later[2] = {};
    Tweens::MoveLocal(node, {100, 0}, 1)->OnComplete(watcher, [&later, watcher] {
        watcher->completed++;
        for (Tween* t : later) t->Kill();
    });
    for (Tween*& t : later)
        t = Tweens::MoveLocal(node, {0, 0}, 1)->OnComplete(watcher, [watcher] { watcher->completed++; });
    EXPECT_EQ(Tweens::Kill(node, true), 1);
    EXPECT_EQ(watcher->completed, 1);  // killed by the first one's completion, the others never complete
    EXPECT_EQ(Tweens::RunningCount(), 0);

    Tween* second = nullptr;
    Tweens::MoveLocal(node, {100, 0}, 1)->OnComplete(watcher, [&second] { second->Complete(); });
    second = Tweens::MoveLocal(node, {0, 0}, 1)->OnComplete(watcher, [watcher] { watcher->completed++; });
    EXPECT_EQ(Tweens::Complete(node), 1);
    EXPECT_EQ(watcher->completed, 2);
}

// Each target keeps its own list of running tweens; killing by target must end exactly the ones
// of that target that still run, oldest first, whatever left the list before.
TEST_F(TweenTest, KillingByTargetEndsThatTargetsRunningTweensInTheOrderMade) {
    Node* node = Node::Create("Box");
    Node* other = Node::Create("Other");
    auto* watcher = node->AddComponent<Watcher>();
    auto make = [watcher](Node* target, int name) {
        Tween* t = Tweens::MoveLocal(target, {100, 0}, 10);
        t->onKill.Connect(watcher, [watcher, name] { watcher->ended.push_back(name); });
        return t;
    };
    // Made in turns with another target's, some ended one by one, one taken into a sequence.
    Tween* mine[6];
    for (int i = 0; i < 6; ++i) {
        mine[i] = make(node, i);
        make(other, 100 + i);
    }
    mine[1]->Kill();
    Tweens::MakeSequence(other)->Append(mine[2]);
    Frames(1);
    mine[0]->Kill();  // the first, the last and one between leave over frames
    Frames(1);
    mine[5]->Kill();
    Frames(1);
    mine[3]->Kill();
    Frames(1);
    make(node, 6);
    watcher->ended.clear();
    EXPECT_EQ(Tweens::Kill(node), 2);
    EXPECT_EQ(watcher->ended, (std::vector<int>{4, 6}));
    EXPECT_FALSE(Tweens::IsTweening(node));
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_EQ(Tweens::RunningCount(), 7);  // the other's six and their sequence
    make(node, 7);
    Frames(1);
    EXPECT_EQ(Tweens::Complete(node), 1);
    EXPECT_EQ(Tweens::Kill(node), 0);
}

// A completion that lets a later tween of the same target be freed while the walk stands at the
// first: the walk goes on to the next one that still runs.
TEST_F(TweenTest, AWalkByTargetGoesOnPastTweensFreedDuringIt) {
    Node* node = Node::Create("Box");
    auto* watcher = node->AddComponent<Watcher>();
    Tween* second = nullptr;
    Tween* first = Tweens::MoveLocal(node, {100, 0}, 1);
    first->OnComplete(watcher, [&second, first] {
        first->Kill();
        second->Kill();
        Object::FlushDestroyed();  // as a scene switch would, in the middle of the walk
    });
    second = Tweens::MoveLocal(node, {0, 0}, 1);
    Tweens::MoveLocal(node, {0, 0}, 1)->OnComplete(watcher, [watcher] { watcher->completed++; });
    EXPECT_EQ(Tweens::Kill(node, true), 2);
    EXPECT_EQ(watcher->completed, 1);
    EXPECT_EQ(Tweens::RunningCount(), 0);
}

// A slot is handed out again once its object is gone, and its list may still hold the tweens of
// that earlier life (a paused one is not stepped, so nothing has ended it): they are not the new
// object's, to be asked about, completed or counted.
TEST_F(TweenTest, KillingByTargetLeavesTheTweensOfAnEarlierLifeOfItsSlot) {
    Node* keeper = Node::Create("Keeper");
    auto* watcher = keeper->AddComponent<Watcher>();
    Node* gone = Node::Create("Gone");
    const uint32_t slot = gone->Slot();
    Tween* stale = Tweens::MoveLocal(gone, {100, 0}, 1);
    stale->Pause();
    stale->onKill.Connect(watcher, [watcher] { watcher->ended.push_back(0); });
    gone->DestroyImmediate();
    Node* fresh = Node::Create("Fresh");
    ASSERT_EQ(fresh->Slot(), slot);  // the case this is about
    EXPECT_FALSE(Tweens::IsTweening(fresh));
    Tweens::MoveLocal(fresh, {0, 50}, 1)->onKill.Connect(watcher, [watcher] { watcher->ended.push_back(1); });
    EXPECT_EQ(Tweens::Kill(fresh, true), 1);
    EXPECT_EQ(watcher->ended, (std::vector<int>{1}));
}

// A sequence holds its first items inside itself and moves them all to a buffer past that: a
// kept one restarted plays every item again, callbacks of one moment in the order added.
TEST_F(TweenTest, ARestartedSequencePlaysEveryItemAgainInOrder) {
    Node* node = Node::Create("Flash");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(node);
    s->AppendCallback(node, [&] { log.push_back("first"); });
    s->AppendCallback(node, [&] { log.push_back("second"); });
    s->Append(Tweens::MoveLocal(node, {10, 0}, 0.1f)->SetEase(Ease::Linear));
    s->AppendCallback(node, [&] { log.push_back("third"); });
    s->SetAutoKill(false);
    const std::vector<std::string> run{"first", "second", "third"};
    Seconds(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    Seconds(0.1f);
    EXPECT_EQ(log, run);
    EXPECT_EQ(node->LocalPosition(), (Vec2{10, 0}));

    s->Restart();
    EXPECT_EQ(node->LocalPosition(), (Vec2{0, 0})) << "the move is put back before the start";
    log.clear();
    Seconds(0.15f);
    EXPECT_EQ(log, run);
    EXPECT_EQ(node->LocalPosition(), (Vec2{10, 0}));
    s->Kill();
}

// A sequence's callback ends with its owner, and one that throws is reported and leaves the walk
// going on, as a signal's listener does.
TEST_F(TweenTest, ASequencesCallbackRunsWhileItsOwnerLivesAndAThrowEndsOnlyItself) {
    Node* node = Node::Create("Box");
    Node* owner = Node::Create("Owner");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(node);
    s->AppendCallback(owner, [&] { log.push_back("owner's"); });
    s->AppendCallback(node, [&] {
        log.push_back("throws");
        throw std::runtime_error("a callback's fault");
    });
    s->AppendCallback(node, [&] { log.push_back("after"); });
    owner->DestroyImmediate();
    Seconds(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"throws", "after"}));
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"A listener failed: a callback's fault"}));
}

// A callback may restart its own sequence: the sequence then stands at its start and plays from
// there, without the rest of that step's walk, and without walking back over what it had shown.
// A callback it added at the start just before runs as the sequence plays again, not at the restart.
TEST_F(TweenTest, ACallbackThatRestartsItsSequencePlaysItAgainFromTheStart) {
    struct Case {
        const char* restarts;  // the callback that restarts the sequence on its first run
        bool addsStart;        // and first inserts "start" at 0
        std::vector<std::string> log;
    };
    const std::vector<Case> cases{
        {"mark", false, {"mark", "mark", "end"}},
        {"end", false, {"mark", "end", "mark", "end"}},
        {"mark", true, {"mark", "start", "mark", "end"}},
    };
    for (const Case& c : cases) {
        LoggedSequence cast("First", "Second");
        auto& [first, second, log, s, kept] = cast;
        auto logs = LogsAndOnce(log, c.restarts, [&log, &c, s] {
            if (c.addsStart) s->InsertCallback(0, s, [&log] { log.push_back("start"); });
            s->Restart();
        });
        s->Append(MovesTenRight(first));
        s->InsertCallback(0.5f, first, logs("mark"));
        s->Insert(0.5f, Tweens::MoveLocal(second, {10, 0}, 0.5f)->SetEase(Ease::Linear));
        s->AppendCallback(first, logs("end"));
        float x = 0;
        bool restarted = false;
        for (int frame = 0; frame < 150 && kept && kept->IsActive(); ++frame) {
            Frames(1);
            const float now = first->LocalPosition().x;
            if (now < x) {
                EXPECT_FALSE(restarted) << c.restarts << ": went back twice";
                EXPECT_LT(now, 0.5f) << c.restarts;
                EXPECT_LT(second->LocalPosition().x, 0.5f) << c.restarts;
                EXPECT_EQ(log.back(), c.restarts) << c.restarts << ": ran on past its restart";
                restarted = true;
            }
            x = now;
        }
        EXPECT_FALSE(kept && kept->IsActive()) << c.restarts;
        EXPECT_EQ(log, c.log) << c.restarts;
        EXPECT_EQ(second->LocalPosition().x, 10) << c.restarts;
    }
}

// A callback at the end of a loop that restarts its sequence leaves the start to the next step, in
// a loop before the last as in the last: a callback it inserted at the start first runs there.
TEST_F(TweenTest, ARestartAtALoopsEndShowsTheStartAtTheNextStep) {
    for (int loops : {1, 2}) {
        SCOPED_TRACE(loops);
        Node* node = Node::Create("Flash");
        std::vector<std::string> log;
        Sequence* s = MovingSequence(node);
        s->AppendCallback(node, LogsAndOnce(log, "end", [&log, s] {
                              s->InsertCallback(0, s, [&log] { log.push_back("start"); });
                              s->Restart();
                          })("end"));
        s->SetLoops(loops)->SetAutoKill(false);
        ASSERT_GE(FramesUntil([&log] { return !log.empty(); }, 120), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"end"}));
        EXPECT_EQ(node->LocalPosition().x, 0);
        Frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"end", "start"}));
        EXPECT_GT(node->LocalPosition().x, 0);
        s->Kill();
    }
}

// A tween killed by a callback reports nothing after its kill, its completion least of all: a
// sequence killed by its own callback in the middle or at the end of a loop, or as it is completed,
// runs none of what that callback added at a time reached, and a tween killed by its own update in
// its last step, or by the end of its last loop.
TEST_F(TweenTest, ATweenKilledByACallbackReportsNothingAfter) {
    enum class Own { None, Update, StepComplete };  // the move's own callback that kills it
    struct Case {
        const char* name;
        float killAt;  // the sequence's callback that kills it, unless the move's own does
        int loops;
        bool complete;  // completed at the start, not played
        Own own = Own::None;
        int loopEnds = 0;  // heard before the kill
    };
    const std::vector<Case> cases{
        {"a sequence's callback in the middle", 0.5f, 1, false},
        {"a sequence's callback at its end", 1, 1, false},
        {"a sequence's callback at the end of a loop", 1, 2, false},
        {"a sequence's callback as it is completed", 1, 1, true},
        {"a move's update in its last step", -1, 1, false, Own::Update},
        {"the end of a move's last loop", -1, 1, false, Own::StepComplete, 1},
    };
    for (const Case& c : cases) {
        Node* node = Node::Create("Flash");
        std::vector<std::string> log;
        Tween* move = MovesTenRight(node);
        Tween* watched = move;
        if (c.killAt >= 0) {
            Sequence* s = Tweens::MakeSequence(node);
            s->Append(move)->InsertCallback(c.killAt, node, [s, node, &log] {
                s->InsertCallback(0, node, [&log] { log.push_back("added"); });  // reached, due
                s->Kill();
            });
            watched = s;
        }
        watched->SetLoops(c.loops);
        watched->OnUpdate(node, [&log] { log.push_back("update"); });
        watched->OnStepComplete(node, [&log] { log.push_back("loop"); });
        watched->OnComplete(node, [&log] { log.push_back("complete"); });
        watched->onKill.Connect(node, [&log] { log.push_back("kill"); });
        if (c.own == Own::Update) {
            move->OnUpdate(node, [move] {
                if (move->Elapsed() >= move->Duration()) move->Kill();
            });
        }
        if (c.own == Own::StepComplete) move->OnStepComplete(node, [move] { move->Kill(); });
        if (c.complete) watched->Complete();
        Seconds(2.5f);
        ASSERT_FALSE(log.empty()) << c.name;
        EXPECT_EQ(log.back(), "kill") << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "kill"), 1) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 0) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "loop"), c.loopEnds) << c.name;
    }
}

// A callback that adds to its own sequence as it plays, past the room its list has, runs on to
// its end (the sanitized build saw the item being played, and the running callback's own closure,
// freed as the list moved), and what it added plays in its place.
TEST_F(TweenTest, ACallbackThatAddsToItsOwnSequencePlaysOnWithWhatItAdded) {
    Node* node = Node::Create("Flash");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(node);
    s->AppendCallback(node, [&log, node, s] {
        log.push_back("first");
        s->InsertCallback(0.05f, node, [&log] { log.push_back("added"); });
        s->Append(Tweens::MoveLocal(node, {10, 0}, 0.1f)->SetEase(Ease::Linear));
        s->AppendCallback(node, [&log] { log.push_back("last"); });
        log.push_back("first, after adding");
    });
    s->AppendInterval(0.1f);
    s->AppendCallback(node, [&log] { log.push_back("second"); });
    Seconds(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first, after adding", "added", "second", "last"}));
    EXPECT_EQ(node->LocalPosition(), (Vec2{10, 0}));
}

// A callback at a sequence's end that adds to it plays on: what it added extends the sequence,
// which finishes only once that has played.
TEST_F(TweenTest, ASequencesLastCallbackThatAddsToItPlaysWhatItAdded) {
    Node* node = Node::Create("Flash");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(node);
    s->Append(Tweens::MoveLocal(node, {10, 0}, 0.1f)->SetEase(Ease::Linear));
    s->AppendCallback(node, [&log, node, s] {
        log.push_back("end");
        s->Append(Tweens::MoveLocal(node, {10, 20}, 0.1f)->SetEase(Ease::Linear));
        s->AppendCallback(node, [&log] { log.push_back("added"); });
    });
    Seconds(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"end", "added"}));
    EXPECT_EQ(node->LocalPosition(), (Vec2{10, 20}));
}

// What a callback adds at a time its sequence has already reached shows at once, as the sequence
// stands there: a callback runs and a move catches up, even when the callback is the sequence's
// last and the sequence ends with that step.
TEST_F(TweenTest, AnItemAddedAtATimeTheSequenceHasReachedShowsAtOnce) {
    struct Case {
        const char* name;
        const char* adder;  // the callback that adds: "mid" at 0.1 or "end" at 0.2
        float at;           // where it adds its item
        bool move;          // a 0.05 s move of the second node, else a callback
        std::vector<std::string> log;
        float movedX;  // the second node's x once the sequence has ended
    };
    const std::vector<Case> cases{
        {"a callback added behind the end by the last", "end", 0.05f, false, {"mid", "end", "added"}, 0},
        {"a callback added at the end by the last", "end", 0.2f, false, {"mid", "end", "added"}, 0},
        {"a callback added behind by one in the middle", "mid", 0.05f, false, {"mid", "added", "end"}, 0},
        {"a move added behind the end by the last", "end", 0.05f, true, {"mid", "end"}, 10},
    };
    for (const Case& c : cases) {
        LoggedSequence cast("Flash", "Moved");
        auto& [node, moved, log, s, kept] = cast;
        auto adds = [&log, &c, node, moved, s](const char* name) {
            log.push_back(name);
            if (std::string(name) != c.adder) return;
            if (c.move)
                s->Insert(c.at, Tweens::MoveLocal(moved, {10, 0}, 0.05f)->SetEase(Ease::Linear));
            else
                s->InsertCallback(c.at, node, [&log] { log.push_back("added"); });
        };
        s->Append(Tweens::MoveLocal(node, {10, 0}, 0.2f)->SetEase(Ease::Linear));
        s->InsertCallback(0.1f, node, [adds] { adds("mid"); });
        s->AppendCallback(node, [adds] { adds("end"); });
        Seconds(0.4f);
        EXPECT_FALSE(kept) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(moved->LocalPosition().x, c.movedX) << c.name;
    }
}

// A sequence that a callback lengthens as it plays keeps what it has shown. A pass keeps its ease
// spread over the timeline it began with and plays what was added past it at the timeline's pace;
// a yoyo's pass walking back ends where it was going, and the next pass takes in what was added.
// The sequence: a second's move of the first node, "mark" at `markAt`, which on its `run`th run
// appends a second's move of the second node and "added".
TEST_F(TweenTest, ALengthenedSequenceKeepsWhatItShowedAndPlaysWhatWasAdded) {
    struct Case {
        const char* name;
        Ease ease;
        int loops;
        LoopType type;
        float markAt;
        int run;
        float sampleAt;  // seconds after the start, where the nodes' x are read
        float firstX, secondX;
        std::vector<std::string> log;
    };
    using enum LoopType;
    using enum Ease;
    const std::vector<Case> cases{
        {"ease in, at its end", InQuad, 1, Restart, 1, 1, 1.5f, 10, 5, {"mark", "added"}},
        {"ease out, half way", OutQuad, 1, Restart, 0.5f, 1, 1.5f, 10, 5, {"mark", "added"}},
        {"yoyo, walking back", Linear, 3, Yoyo, 0.5f, 2, 1.9f, 1, 0, {"mark", "mark", "mark", "added"}},
        {"restart, loop 1 ends", Linear, 2, Restart, 1, 1, 1.5f, 10, 5, {"mark", "added", "mark", "added"}},
    };
    for (const Case& c : cases) {
        Node* first = Node::Create("First");
        Node* second = Node::Create("Second");
        std::vector<std::string> log;
        int runs = 0;
        Sequence* s = Tweens::MakeSequence(first);
        const Ref<Tween> kept(s);
        s->Append(MovesTenRight(first));
        s->InsertCallback(c.markAt, first, [&log, &runs, &c, first, second, s] {
            log.push_back("mark");
            if (++runs != c.run) return;
            s->Append(MovesTenRight(second));
            s->AppendCallback(first, [&log] { log.push_back("added"); });
        });
        s->SetEase(c.ease)->SetLoops(c.loops, c.type);
        Seconds(c.sampleAt);
        EXPECT_NEAR(first->LocalPosition().x, c.firstX, 0.25f) << c.name;
        EXPECT_NEAR(second->LocalPosition().x, c.secondX, 0.25f) << c.name;
        Seconds(5 - c.sampleAt);
        EXPECT_FALSE(kept) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        Tweens::KillAll();
    }
}

// A yoyo's pass walking back holds the length a callback gave it: a restart then begins again over
// the whole timeline, and a completion shows the whole timeline's end.
TEST_F(TweenTest, ARestartOrACompletionTakesInTheLengthThatAPassWalkingBackHeld) {
    for (bool restart : {true, false}) {
        Node* first = Node::Create("First");
        Node* second = Node::Create("Second");
        int runs = 0;
        Sequence* s = MovingSequence(first);
        s->InsertCallback(0.5f, first, [&runs, second, s] {
            if (++runs == 2) s->Append(MovesTenRight(second));
        });
        s->SetLoops(3, LoopType::Yoyo)->SetAutoKill(false);
        Seconds(1.7f);
        EXPECT_FLOAT_EQ(s->Duration(), 1);
        if (restart) {
            s->Restart();
            EXPECT_FLOAT_EQ(s->Duration(), 2);
            Seconds(1.5f);
            EXPECT_NEAR(second->LocalPosition().x, 5, 0.25f);
        } else {
            s->Complete();
            EXPECT_EQ(first->LocalPosition().x, 10);
            EXPECT_EQ(second->LocalPosition().x, 10);
        }
        s->Kill();
    }
}

// What is added while a yoyo's pass walks back, from a callback or from outside between steps,
// takes its place on the whole timeline: appended items go one after another past the held end,
// and a callback at a time the pass has walked back past runs at once, one it has yet to reach
// when it gets there. The sequence: a second's move of the first node and "mark" at 0.5, which as
// the pass walks back adds "early" at 0.2 and "late" at 0.7, appends a second's move of each other
// node, half a second and "end"; between steps, still walking back, "outside" comes at 0.9.
TEST_F(TweenTest, WhatIsAddedAsAYoyoWalksBackTakesItsPlaceOnTheWholeTimeline) {
    Node* first = Node::Create("First");
    Node* second = Node::Create("Second");
    Node* third = Node::Create("Third");
    std::vector<std::string> log;
    int runs = 0;
    Sequence* s = Tweens::MakeSequence(first);
    const Ref<Tween> kept(s);  // a sequence that ended is freed: ask the handle
    auto logs = [&log](const char* name) { return [&log, name] { log.push_back(name); }; };
    s->Append(MovesTenRight(first));
    s->InsertCallback(0.5f, first, [&, s] {
        log.push_back("mark");
        if (++runs != 2) return;
        s->InsertCallback(0.2f, first, logs("early"));
        s->InsertCallback(0.7f, first, logs("late"));
        s->Append(MovesTenRight(second));
        s->Append(MovesTenRight(third));
        s->AppendInterval(0.5f)->AppendCallback(first, logs("end"));
    });
    s->SetLoops(3, LoopType::Yoyo);
    Seconds(1.6f);
    const std::vector<std::string> walkingBack{"mark", "mark", "late"};
    EXPECT_EQ(log, walkingBack);
    s->InsertCallback(0.9f, first, logs("outside"));
    Seconds(0.1f);
    EXPECT_EQ(log.back(), "outside");
    Seconds(2.8f);  // 2.5 s into the last pass, which walks forward over the whole timeline
    EXPECT_FLOAT_EQ(s->Duration(), 3.5f);
    EXPECT_NEAR(second->LocalPosition().x, 10, 0.25f);
    EXPECT_NEAR(third->LocalPosition().x, 5, 0.25f);
    Seconds(1.5f);
    EXPECT_FALSE(kept);
    const std::vector<std::string> all{"mark",  "mark", "late", "outside", "early",
                                       "early", "mark", "late", "outside", "end"};
    EXPECT_EQ(log, all);
}

// A yoyo's pass walking back holds the length a callback gave it, and the next pass takes it in
// even when one step, or a completion, goes past the held pass's end: a completion shows the whole
// timeline's end, and a step shows where it stands on the whole and plays on from there, never
// showing the end first and then walking back to it, which ran the callbacks there again.
TEST_F(TweenTest, AStepOrACompletionPastAHeldPassShowsTheWholeTimeline) {
    struct Case {
        const char* name;
        int loops;
        float step;             // seconds of one step; 0 for a completion
        float secondX;          // the second node's x just after it
        int added, addedAtEnd;  // runs of "added" just after it, and once the sequence has ended
    };
    const std::vector<Case> cases{
        {"a completion", 3, 0, 10, 1, 1},
        {"a step into the last pass", 3, 1.5f, 0, 0, 1},
        {"a step into a pass with more after", 5, 1.5f, 2, 0, 3},
    };
    for (const Case& c : cases) {
        Node* first = Node::Create("First");
        Node* second = Node::Create("Second");
        int runs = 0, added = 0;
        Sequence* s = Tweens::MakeSequence(first);
        const Ref<Tween> kept(s);  // a sequence that ended is freed: ask the handle
        s->Append(MovesTenRight(first));
        s->InsertCallback(0.5f, first, [&runs, &added, first, second, s] {
            if (++runs != 2) return;
            s->Append(MovesTenRight(second));
            s->AppendCallback(first, [&added] { ++added; });
        });
        s->SetLoops(c.loops, LoopType::Yoyo);
        Seconds(1.7f);  // walking back, at 0.3 of the held second
        if (c.step > 0)
            s->Step(c.step);
        else
            s->Complete();
        EXPECT_NEAR(second->LocalPosition().x, c.secondX, 0.01f) << c.name;
        EXPECT_EQ(added, c.added) << c.name;
        const float shown = second->LocalPosition().x;
        Frames(1);
        if (kept && kept->IsActive()) EXPECT_GE(second->LocalPosition().x, shown) << c.name;
        Seconds(8);
        EXPECT_FALSE(kept) << c.name;
        EXPECT_EQ(first->LocalPosition().x, 10) << c.name;
        EXPECT_EQ(second->LocalPosition().x, 10) << c.name;
        EXPECT_EQ(added, c.addedAtEnd) << c.name;
    }
}

// A completion jumps to the end of what the sequence's last callback appends as it runs there,
// also when what it appends ends in a callback that appends again, and that one again.
TEST_F(TweenTest, ACompletionShowsTheEndOfWhatTheLastCallbackAppends) {
    for (size_t appends : {1u, 3u}) {
        SCOPED_TRACE(appends);
        Node* first = Node::Create("First");
        std::vector<Node*> added;
        Sequence* s = MovingSequence(first);
        std::function<void()> append = [&] {
            added.push_back(Node::Create("Added"));
            s->Append(Tweens::MoveLocal(added.back(), {10, 0}, 1));
            if (added.size() < appends) s->AppendCallback(first, append);
        };
        s->AppendCallback(first, append);
        Seconds(0.5f);
        s->Complete();
        EXPECT_FALSE(s->IsActive());
        EXPECT_EQ(first->LocalPosition().x, 10);
        ASSERT_EQ(added.size(), appends);
        for (Node* node : added) EXPECT_EQ(node->LocalPosition().x, 10);
    }
}

// A completion runs each callback it passes once, also one that restarts the sequence: the
// completion ends there, the sequence at its start, and is not played through again, though the
// restarting callback first appended a move.
TEST_F(TweenTest, ACompletionThatACallbackRestartsRunsEachCallbackOnce) {
    for (bool appends : {false, true}) {
        SCOPED_TRACE(appends ? "appending, then restarting" : "restarting");
        Node* node = Node::Create("Flash");
        Node* second = Node::Create("Second");
        std::vector<std::string> log;
        Sequence* s = MovingSequence(node);
        s->InsertCallback(0.5f, node, [&log] { log.push_back("mark"); });
        s->AppendCallback(node, [&log, s, second, appends, runs = 0]() mutable {
            log.push_back("end");
            if (++runs != 1) return;
            if (appends) s->Append(MovesTenRight(second));
            s->Restart();
        });
        Seconds(0.2f);
        s->Complete();
        EXPECT_FALSE(s->IsActive());
        EXPECT_EQ(log, (std::vector<std::string>{"mark", "end"}));
        EXPECT_EQ(node->LocalPosition().x, 0);  // where the restart left it
        EXPECT_EQ(second->LocalPosition().x, 0);
    }
}

// A callback may complete or kill its own sequence as it plays, a tween's of it too. A completion
// shows the end from where the step's walk stands, running each callback it passes once (the
// completing one ran already) and reporting the end once, a kept sequence too; completed in the
// first of two loops, it plays the last one through; started over first, it passes every callback
// again. A kill ends the walk: nothing after the killing callback runs. The sequence: a second's
// move, a half second's "short" move beside it that tells its completion, "mark" and "beside" at
// 0.5, and "end" at 1.
TEST_F(TweenTest, ACallbackThatEndsItsOwnSequenceEndsItThere) {
    enum class End { Complete, KillCompleting, Kill, RestartAndComplete };
    struct Case {
        const char* name;
        const char* ender;  // the callback that ends the sequence, on its first run
        End end;
        bool kept;  // auto-kill off
        std::vector<std::string> log;
        bool atEnd;  // the moves shown at their end
        int loops = 1;
        bool completedFirst = false;  // completed before it plays
    };
    using Log = std::vector<std::string>;
    const Log once{"short", "mark", "beside", "end"};
    const Log kept = once + Log{"complete"}, ended = once + Log{"complete", "kill"};
    const Log lastLoop = Log{"short", "mark"} + ended, bothLoops = once + kept;
    const std::vector<Case> cases{
        {"a completion in the middle", "mark", End::Complete, false, ended, true},
        {"a kept one's completion in the middle", "mark", End::Complete, true, kept, true},
        {"a completion at the end", "end", End::Complete, false, ended, true},
        {"a kept one's completion at the end", "end", End::Complete, true, kept, true},
        {"a move's completion that completes it", "short", End::Complete, false, ended, true},
        {"a completing kill in the middle", "mark", End::KillCompleting, false, ended, true},
        {"a kill in the middle", "mark", End::Kill, false, {"short", "mark", "kill"}, false},
        {"a completion in the first of two loops", "mark", End::Complete, false, lastLoop, true, 2},
        {"a kept one's at the end of a first loop", "end", End::Complete, true, bothLoops, true, 2},
        {"a kept one completed, and again by its callback", "mark", End::Complete, true, kept, true, 1, true},
        {"a start over, then a completion", "mark", End::RestartAndComplete, false, lastLoop, true},
    };
    for (const Case& c : cases) {
        LoggedSequence cast("Flash", "Other");
        auto& [node, other, log, s, handle] = cast;
        auto logs = LogsAndOnce(log, c.ender, [&c, s] {
            if (c.end == End::RestartAndComplete) s->Restart();
            if (c.end == End::Complete || c.end == End::RestartAndComplete)
                s->Complete();
            else
                s->Kill(c.end == End::KillCompleting);
        });
        s->Append(MovesTenRight(node));
        s->Join(
            Tweens::MoveLocal(other, {10, 0}, 0.5f)->SetEase(Ease::Linear)->OnComplete(node, logs("short")));
        s->InsertCallback(0.5f, node, logs("mark"));
        s->InsertCallback(0.5f, node, logs("beside"));
        s->AppendCallback(node, logs("end"));
        s->SetAutoKill(!c.kept)->SetLoops(c.loops);
        s->OnComplete(node, [&log] { log.push_back("complete"); });
        s->OnStepComplete(node, [&log] { log.push_back("loop"); });  // never: it ends in a loop
        s->onKill.Connect(node, [&log] { log.push_back("kill"); });
        if (c.completedFirst) s->Complete();
        Seconds(1.5f);
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(node->LocalPosition().x == 10, c.atEnd) << c.name;
        EXPECT_EQ(other->LocalPosition().x, 10) << c.name;
        EXPECT_EQ(handle && handle->IsActive(), c.kept) << c.name;
        if (handle) handle->Kill();
    }
}

// A callback that steps its own sequence on, where a callback of that step steps it on again: the
// innermost step reads each callback where the walk that last passed it left it, two walks out for
// one that only the step's own walk has passed. "far" at 0.7 stands first in the list, "near" at
// 0.5 after it, so that the middle walk has passed only "far" when it steps on.
TEST_F(TweenTest, AStepTakenInAStepTakenByACallbackRunsEachCallbackOnce) {
    Node* node = Node::Create("Flash");
    std::vector<std::string> log;
    Sequence* s = Tweens::MakeSequence(node);
    const Ref<Tween> handle(s);
    s->Append(MovesTenRight(node));
    const auto stepsOn = [&log, s](const char* name, float seconds) {
        return [&log, s, name, seconds, runs = 0]() mutable {
            log.push_back(name);
            if (++runs == 1) s->Step(seconds);
        };
    };
    s->InsertCallback(0.7f, node, stepsOn("far", 0.1f));
    s->InsertCallback(0.5f, node, stepsOn("near", 0.3f));
    s->InsertCallback(0.85f, node, [&log] { log.push_back("late"); });
    Seconds(1.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"near", "far", "late"}));
    EXPECT_EQ(node->LocalPosition().x, 10);
    EXPECT_FALSE(handle);
}

// A completion jumps from where a yoyo sequence stands to the end of its last pass, the whole
// timeline's, passing each callback in between once: a last pass walking back ends at the start.
// Here it is completed 0.3 s into the held second as it walks back, where "mark" at 0.5 has just
// appended a move and "added"; "early" at 0.2 lies between there and the start.
TEST_F(TweenTest, ACompletionFromAHeldPassJumpsToTheEndOfTheLastPass) {
    struct Case {
        const char* name;
        int loops;
        std::vector<std::string> log;  // once completed
        float x;                       // of both nodes
    };
    const std::vector<Case> cases{
        {"a last pass walking forward", 3, {"early", "mark", "mark", "mark", "added"}, 10},
        {"a last pass walking back", 4, {"early", "mark", "mark", "early"}, 0},
    };
    for (const Case& c : cases) {
        Node* first = Node::Create("First");
        Node* second = Node::Create("Second");
        std::vector<std::string> log;
        Sequence* s = MovingSequence(first);
        s->InsertCallback(0.2f, first, [&log] { log.push_back("early"); });
        int marks = 0;
        s->InsertCallback(0.5f, first, [&log, &marks, first, second, s] {
            log.push_back("mark");
            if (++marks != 2) return;
            s->Append(MovesTenRight(second));
            s->AppendCallback(first, [&log] { log.push_back("added"); });
        });
        s->SetLoops(c.loops, LoopType::Yoyo);
        Seconds(1.7f);
        ASSERT_EQ(marks, 2) << c.name;
        s->Complete();
        EXPECT_FALSE(s->IsActive()) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(first->LocalPosition().x, c.x) << c.name;
        EXPECT_EQ(second->LocalPosition().x, c.x) << c.name;
    }
}

// A sequence's list of items moves them as it grows: the callbacks it holds are not copied.
TEST_F(TweenTest, ASequenceGrowingItsListMovesItsCallbacksWithoutCopyingThem) {
    struct CountsCopies {
        int* copies;
        CountsCopies(const CountsCopies& other) : copies(other.copies) { ++*copies; }
        CountsCopies(CountsCopies&&) noexcept = default;
        explicit CountsCopies(int* count) : copies(count) {}
        void operator()() const {}
    };
    Node* node = Node::Create("Flash");
    int copies = 0;
    Sequence* s = Tweens::MakeSequence(node);
    s->AppendCallback(node, CountsCopies(&copies));
    for (int i = 0; i < 40; ++i) s->AppendCallback(node, [] {});
    EXPECT_EQ(copies, 0);
    s->Kill();
}

// The first items lie in the sequence itself: each callback lives exactly as long as its
// sequence, whether the list outgrew that room or not, and the sequence cannot be copied or moved
// away from it.
static_assert(!std::is_copy_constructible_v<Sequence> && !std::is_move_constructible_v<Sequence>);
TEST_F(TweenTest, ASequencesCallbacksLiveAsLongAsItWhetherItsListOutgrewItsRoomOrNot) {
    for (int count : {2, 3, 4, 9}) {
        Node* node = Node::Create("Flash");
        auto held = std::make_shared<int>(0);
        Sequence* s = Tweens::MakeSequence(node);
        s->SetAutoKill(false);  // kept to be played again
        for (int i = 0; i < count; ++i) s->AppendCallback(node, [held] { ++*held; });
        Seconds(0.05f);
        EXPECT_EQ(*held, count) << count;
        s->Restart();
        Seconds(0.05f);
        EXPECT_EQ(*held, 2 * count) << count;
        EXPECT_EQ(held.use_count(), count + 1) << count;
        s->Kill();
        Frames(2);
        EXPECT_EQ(held.use_count(), 1) << count;
    }
}

// A restart walks a sequence's children back, and a nested sequence walked back past a callback
// runs it: what that callback adds to the restarted sequence, past the room its list has, joins
// once the rewind has ended (the sanitized build saw the list move under the rewind's walk) and
// plays in the next run.
TEST_F(TweenTest, WhatANestedSequenceAddsAsItsParentRestartsPlaysInTheNextRun) {
    Node* node = Node::Create("Flash");
    std::vector<std::string> log;
    bool restarting = false;
    Sequence* outer = Tweens::MakeSequence(node);
    Sequence* inner = Tweens::MakeSequence(node);
    inner->AppendInterval(0.05f);
    inner->AppendCallback(node, [&log, &restarting, node, outer] {
        log.push_back("inner");
        if (!restarting) return;
        for (int i = 0; i < 8; ++i) outer->AppendCallback(node, [&log] { log.push_back("added"); });
    });
    inner->AppendInterval(0.05f);
    outer->Append(inner)->SetAutoKill(false);
    Seconds(0.2f);
    restarting = true;
    outer->Restart();
    restarting = false;
    Seconds(0.2f);
    std::vector<std::string> expected{"inner", "inner", "inner"};
    expected.resize(expected.size() + 8, "added");
    EXPECT_EQ(log, expected);
    outer->Kill();
}

// The kill of one of a sequence's tweens may add another to the sequence as it dies, and the list
// then grows under the walk that kills the rest: the one added dies with them.
TEST_F(TweenTest, ATweenAddedToADyingSequenceByOneOfItsOwnDiesWithIt) {
    Node* node = Node::Create("Flash");
    Sequence* s = Tweens::MakeSequence(node);
    s->AppendCallback(node, [] {})->AppendCallback(node, [] {});
    Ref<Tween> added;
    Tween* first = Tweens::MoveLocal(node, {10, 0}, 1);
    first->onKill.Connect(node, [&added, node, s] {
        added = Ref<Tween>(Tweens::MoveLocal(node, {0, 50}, 0.1f));
        s->Append(added.Get());
    });
    s->Append(first)->Append(Tweens::MoveLocal(node, {20, 0}, 1));
    Frames(1);
    s->Kill();
    Frames(2);
    EXPECT_TRUE(added.Get() == nullptr || !added->IsActive());
    Seconds(0.2f);
    EXPECT_EQ(node->LocalPosition().y, 0);
}

TEST_F(TweenTest, KillingASequenceWithCompleteJumpsEveryChildToItsEnd) {
    Node* node = Node::Create("Camera");
    Sequence* s = Tweens::MakeSequence(node);
    for (int i = 0; i < 4; ++i) {
        s->Append(Tweens::MoveY(node, float(i + 1), 0.1f));
        s->Append(Tweens::MoveY(node, 0, 0.1f));
    }
    s->Append(Tweens::MoveY(node, 9, 0.1f));
    Seconds(0.15f);
    s->Kill(true);
    Frames(1);
    EXPECT_EQ(node->Position().y, 9);
    EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneAndReadsByName) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(e, 0), 0) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1), 1) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 0.999f), 1, 0.05f) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    EXPECT_NEAR(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0);  // it winds back first
    EXPECT_FALSE(ParseEase("OutWobble"));
}

TEST(Curve, HermiteSegmentsHoldTheirEnds) {
    Curve line = Curve::Linear({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(line.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(9), 0);
    Curve flat = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(flat.Evaluate(0.1f), 0.1f);  // slow out of the start
    EXPECT_EQ(Curve().Evaluate(0.3f), 0);
}

}  // namespace
}  // namespace engine
