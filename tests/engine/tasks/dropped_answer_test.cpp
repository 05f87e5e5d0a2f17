// A wait on a callback's answer ends with the answer given, or as cancelled once every copy of the
// callback is dropped unanswered; either way the waiting coroutine gives back its frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/app/frame_fixture.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

using DroppedAnswerTest = testing::FrameTest;

// Shaped as an advert service: it keeps a success and a failure callback until it answers or goes.
struct Service {
    std::function<void()> onDone, onFailed;
    void Show(std::function<void()> done, std::function<void()> failed) {
        onDone = std::move(done);
        onFailed = std::move(failed);
    }
};

using Show = std::function<void(std::function<void()>, std::function<void()>)>;

// `held` stands for what a waiting coroutine holds: it is released with the frame.
Task<bool> WatchAsync(Show show, std::shared_ptr<int> held) {
    const bool watched = co_await AwaitAnswer<bool>(
        [&](Answer<bool> answer) { show([answer] { answer(true); }, [answer] { answer(false); }); });
    co_return watched&& held != nullptr;
}

TEST_F(DroppedAnswerTest, AnAnswerEndsTheWaitAndADroppedOneCancelsIt) {
    enum class Outcome { Done, Failed, Dropped, FailedThenDone };
    struct Case {
        Outcome outcome;
        std::optional<bool> result;  // none: cancelled
    };
    for (const Case& c : {Case{Outcome::Done, true}, Case{Outcome::Failed, false},
                          Case{Outcome::Dropped, std::nullopt}, Case{Outcome::FailedThenDone, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        auto held = std::make_shared<int>(0);
        auto service = std::make_unique<Service>();
        Service* shown = service.get();
        Task<bool> watching = WatchAsync(
            [shown](std::function<void()> done, std::function<void()> failed) {
                shown->Show(std::move(done), std::move(failed));
            },
            held);
        Frames(2);
        EXPECT_FALSE(watching.IsDone());
        switch (c.outcome) {
            case Outcome::Done:
                service->onDone();
                break;
            case Outcome::Failed:
                service->onFailed();
                break;
            case Outcome::Dropped:
                service.reset();
                break;
            case Outcome::FailedThenDone:
                service->onFailed();
                service->onDone();
                break;
        }
        Frames(2);
        ASSERT_TRUE(watching.IsDone());
        if (c.result)
            EXPECT_EQ(watching.Result(), *c.result);
        else
            EXPECT_EQ(watching.Status(), TaskStatus::Canceled);
        watching.Forget();
        EXPECT_EQ(held.use_count(), 1);  // nothing holds the finished coroutine's frame
    }
}

TEST_F(DroppedAnswerTest, AnAskThatThrowsReachesTheCaller) {
    EXPECT_THROW(AwaitAnswer([](Answer<>) { throw std::runtime_error("no service"); }).Forget(),
                 std::runtime_error);
    std::function<void()> closed;
    Task<> waiting = AwaitAnswer([&](Answer<> answer) { closed = answer; });
    closed();
    EXPECT_TRUE(waiting.Succeeded());
}

}  // namespace
}  // namespace engine
