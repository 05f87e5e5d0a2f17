// Tasks begun again and again, each under a source of its own and stopped, and tweens made again and
// again: once their sizes have been used, nothing of it goes to the heap. This program counts every
// `operator new` (a sanitized build keeps the sanitizer's own, counts nothing and skips the counts),
// and every exception object the runtime makes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CB_SANITIZER_NEW 1
#endif
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_exceptions{0};
// The runtime's own maker of exception objects, looked up before any test counts the heap.
using AllocateException = void* (*)(std::size_t) noexcept;
const auto g_runtimeAllocate =
    reinterpret_cast<AllocateException>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
}  // namespace

// Counts each exception object made, thrown or only wrapped in an `exception_ptr`.
extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
    g_exceptions.fetch_add(1, std::memory_order_relaxed);
    return g_runtimeAllocate(size);
}

#ifndef CB_SANITIZER_NEW
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace engine {
namespace {

class FramePoolTest : public testing::FrameTest {
protected:
    static constexpr int kPlays = 200;

    void SetUp() override {
#ifdef CB_SANITIZER_NEW
        GTEST_SKIP() << "the sanitizer's operator new is not counted";
#endif
        sources_.reserve(kPlays);
    }

    static long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

    std::vector<CancelSource> sources_;
    std::shared_ptr<int> ended_ = std::make_shared<int>(0);
};

Task<> Nested(CancelToken token) { co_await Quietly(NextFrame(token)); }

Task<int> Answered() {
    CompletionSource<int> answer;
    Task<int> task = answer.GetTask();
    answer.TrySetResult(1);
    co_return co_await task;
}

// A play as an effect's: an answer at hand, a nested task, a long wait that a stop cuts short.
Task<> Play(CancelToken token, std::shared_ptr<int> ended) {
    co_await Answered();
    co_await Nested(token);
    if (!co_await Quietly(RealDelayMs(60'000, token))) ++*ended;
}

TEST_F(FramePoolTest, TasksBegunAgainAndAgainTakeNothingFromTheHeap) {
    auto round = [this] {
        for (int i = 0; i < kPlays; ++i) {
            sources_.emplace_back();
            Play(sources_.back().Token(), ended_).Forget();
        }
        for (CancelSource& source : sources_) source.Cancel();
        sources_.clear();
    };
    round();
    Frames(1);  // every play ends, and its frames and states go back
    ASSERT_EQ(*ended_, kPlays);

    const TaskCanceled first;  // makes the message that every cancellation shares
    const long before = Allocations();
    round();
    const TaskCanceled stopped;
    EXPECT_EQ(Allocations() - before, 0);
    EXPECT_STREQ(stopped.what(), first.what());
    Frames(1);
    EXPECT_EQ(*ended_, 2 * kPlays);
}

// A hit's flash and a word's pop, as the battle makes them on every hit: a punch, a colour through
// a setter, and a sequence of node and value tweens.
void FlashAndPop(Node* node, float* shade) {
    Tweens::PunchScale(node, {0.2f, 0.2f}, 0.1f, 1, 0.5f);
    Tweens::To<float>(node, [] { return 0.f; }, [shade](const float& k) { *shade = k; }, 1.f, 0.1f);
    Sequence* pop = Tweens::MakeSequence(node);
    pop->Insert(0, Tweens::ScaleTo(node, {1.5f, 1.5f}, 0.05f)->SetEase(Ease::OutBack));
    pop->Insert(0.05f, Tweens::ScaleTo(node, {1, 1}, 0.05f));
    pop->Insert(0.05f, Tweens::MoveLocal(node, {0, 30}, 0.1f));
    pop->Insert(0.05f, Tweens::MoveY(node, 40, 0.1f));
    pop->Insert(0.08f, Tweens::RotateTo(node, 0.1f, 0.02f));
}

TEST_F(FramePoolTest, TweensMadeAgainAndAgainTakeNothingFromTheHeap) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 20; ++i) nodes.push_back(Node::Create("Hit"));
    float shade = 0;
    constexpr int kFrames = 12;  // every tween ends and is freed
    auto round = [&] {
        for (Node* node : nodes) FlashAndPop(node, &shade);
        Frames(kFrames);
        EXPECT_EQ(Tweens::RunningCount(), 0);
    };
    round();
    long before = Allocations();
    Frames(kFrames);
    const long framesAlone = Allocations() - before;  // what the frames take of their own
    before = Allocations();
    round();
    EXPECT_EQ(Allocations() - before, framesAlone);
    EXPECT_EQ(shade, 1);
    EXPECT_EQ(nodes.front()->LocalScale(), (Vec2{1, 1}));
}

// A source is dropped at the end of every answer awaited; once it was set, its drop must not make
// the cancellation that only an unset source's waiter would see.
TEST(FramePool, ASetSourceIsDroppedWithoutMakingACancellation) {
    auto exceptions = [] { return g_exceptions.load(std::memory_order_relaxed); };
    long before = exceptions();
    {
        CompletionSource<int> answered;
        ASSERT_TRUE(answered.TrySetResult(1));
        EXPECT_FALSE(answered.TrySetCanceled());
    }
    EXPECT_EQ(exceptions() - before, 0);

    before = exceptions();
    Task<> waited;
    {
        CompletionSource<> unset;
        waited = unset.GetTask();
    }
    EXPECT_EQ(exceptions() - before, 1);  // the count sees the one an unset source's drop makes
    EXPECT_EQ(waited.Status(), TaskStatus::Canceled);
}

Task<int> Immediate(int value) { co_return value; }

// A thread's kept blocks go back to the heap when it ends (the leak checker of a sanitized build
// would report them otherwise), and frames freed on another thread than the one that made them
// are kept there.
TEST(FramePool, AThreadsKeptBlocksAreFreedWhenItEnds) {
    std::vector<Task<int>> made;
    for (int i = 0; i < 50; ++i) made.push_back(Immediate(i));
    std::thread([made = std::move(made)]() mutable {
        int sum = 0;
        for (const Task<int>& task : made) sum += task.Result();
        made.clear();
        for (int i = 0; i < 50; ++i) sum += Immediate(i).Result();
        EXPECT_EQ(sum, 2 * 1225);
    }).join();
}

}  // namespace
}  // namespace engine
