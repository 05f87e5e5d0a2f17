/*
 * Runs the server clock and the daily, weekly and monthly resets on 60 Hz frames against a
 * scripted server. StandIn has to come before StartClock, which creates the clock and sends the
 * first request; a TimeManager is created after that and takes its time from the clock. Events
 * raised on the way land in the fixture's Heard record, where the tests check their order and
 * contents.
 */
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "core/time/server_time_request.h"
#include "core/time/time_manager.h"
#include "core_fixture.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "server/network_prompts.h"
#include "server/server_dialogs.h"

namespace cb {
namespace {

using engine::DateTime;

// The keys list every event in order, while the resets hold only events with a payload. After a
// date change the positions differ: keys[1] and resets[0] are the same daily reset.
struct Heard {
    std::vector<std::string> keys;
    std::vector<TimeEventData> resets;
};
// The handlers are plain functions and cannot capture the fixture, so they reach its record
// through this pointer. It is set for the lifetime of one TimeTest, and no event may be raised
// once the destructor has cleared it.
Heard* g_heard = nullptr;
void OnDate() { g_heard->keys.push_back("date"); }
void OnReset(const TimeEventData& data) {
    g_heard->keys.push_back(data.ResetType);
    g_heard->resets.push_back(data);
}

class TimeTest : public testing::CoreTest {
protected:
    // Subscribes before any clock exists, so even the first event is recorded.
    TimeTest() {
        g_heard = &heard;
        EventManager::Subscribe(GameEventType::DateChanged, &OnDate);
        for (auto key : {GameEventType::DailyReset, GameEventType::WeeklyReset, GameEventType::MonthlyReset})
            EventManager::Subscribe<TimeEventData>(key, &OnReset);
        static const std::vector<ManagerDefinition> none;
        Managers::UseDefinitionsForNextRoot(&none);
        root = engine::Node::Create("Managers")->AddComponent<Managers>();
    }
    ~TimeTest() override { g_heard = nullptr; }

    // The server answers `answers` in turn; the player answers `retry`.
    void StandIn(std::vector<std::optional<DateTime>> answers, bool retry = true) {
        // The callbacks outlive this call and may be copied, so the answers are shared: every copy
        // takes from the same queue.
        auto queue = std::make_shared<std::vector<std::optional<DateTime>>>(std::move(answers));
        // Copied to a local so that the callback holds the counter itself and not the fixture.
        auto asked = askedToRetry;
        ServerTimeRequest::StandInForTesting(ServerTimeRequest::Stand{
            .fetch =
                [queue] {
                    // Once the answers are used up every further request fails, so an empty list
                    // stands for a server that never answers.
                    if (queue->empty()) return std::optional<DateTime>();
                    auto next = queue->front();
                    queue->erase(queue->begin());
                    return next;
                },
            .askToRetry =
                [asked, retry] {
                    ++*asked;
                    return retry;
                },
        });
    }
    // One frame is enough for a first good answer to arrive, so a test can expect a synced clock
    // as soon as this returns.
    ServerTimeManager* StartClock() {
        clock = root->CreateManager<ServerTimeManager>(173, false);
        clock->InitializeAsync().Forget();
        Frames(1);
        return clock;
    }

    Heard heard;
    Managers* root = nullptr;
    ServerTimeManager* clock = nullptr;
    std::shared_ptr<int> askedToRetry = std::make_shared<int>(0);
};

TEST(ServerTimeReplyTest, AnUnreadableTextFallsBackToUnixSecondsOrFails) {
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(false, "2025-06-01T15:00:00Z", 0),
              DateTime::Make(2025, 6, 1, 15));
    // 17:00 at an offset of two hours is 15:00 UTC; the result is always compared in UTC.
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(false, "2025-06-01T17:00:00+02:00", 0),
              DateTime::Make(2025, 6, 1, 15));
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(false, "soon", 1748790000),
              DateTime::FromUnixSeconds(1748790000));
    // Zero seconds means that no number was sent, not the start of 1970.
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(false, "soon", 0), std::nullopt);
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(false, "", 0), std::nullopt);
    // A reply marked as failed gives nothing, even with a readable text and a number beside it.
    EXPECT_EQ(ServerTimeRequest::TimeOfReply(true, "2025-06-01T15:00:00Z", 5), std::nullopt);
}

TEST_F(TimeTest, TheClockAdvancesAtFullPrecisionAndTheScaledCopyStopsWhenPaused) {
    StandIn({DateTime::Make(2025, 6, 1, 12)});
    StartClock();
    ASSERT_TRUE(clock->IsServerTimeSynced());
    DateTime start = clock->NowUnscaled();
    // 3600 frames of 1/60 second must add up to 60 seconds to the tick. Summing rounded floats
    // would drift and fail this comparison.
    Frames(60 * 60);  // one minute of 60 Hz frames
    EXPECT_EQ((clock->NowUnscaled() - start).Ticks(), engine::TimeSpan::FromSeconds(60).Ticks());
    engine::Time::SetScale(0);
    DateTime scaled = clock->Now();
    Frames(60);
    EXPECT_EQ(clock->Now(), scaled);
    EXPECT_GT(clock->NowUnscaled(), start + engine::TimeSpan::FromSeconds(60));
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetScale(1);
}

TEST_F(TimeTest, AFailingServerRetriesThreeTimesThenAsksThePlayer) {
    // The three failures use up one cycle and lead to one question; the yes starts a new cycle,
    // which gets the fourth answer. Three seconds of frames cover the waits in between.
    StandIn({std::nullopt, std::nullopt, std::nullopt, DateTime::Make(2025, 6, 1)}, true);
    StartClock();
    Frames(60 * 3);
    EXPECT_EQ(*askedToRetry, 1);
    EXPECT_TRUE(clock->IsServerTimeSynced());
}

// Records what the player was asked, and retries.
class AskingDialogs : public ServerDialogs {
public:
    explicit AskingDialogs(std::vector<std::string>* asked) : asked_(asked) {}
    bool CanShowPopups() override { return true; }
    engine::Task<bool> AskRetryOrExit(std::string message, std::string, std::string) override {
        asked_->push_back(message);
        return engine::Task<bool>::FromResult(true);
    }

private:
    // Not owned: it points at a local of the test, so these dialogs must be removed before that
    // local goes.
    std::vector<std::string>* asked_;
};

// Online, a server that keeps failing must not be retried for ever without the player's say.
TEST_F(TimeTest, AFailedCycleOnlineAsksTheTimeOutQuestion) {
    std::vector<std::string> asked;
    ServerDialogs::Install(std::make_unique<AskingDialogs>(&asked));
    NetworkPrompts::Reset();
    engine::Task<bool> retry = ServerTimeRequest::AskToRetryAsync();
    Frames(1);
    ASSERT_TRUE(retry.IsDone());
    EXPECT_TRUE(retry.Result());
    EXPECT_EQ(asked, std::vector<std::string>{"network_timeout_message"});
    ServerDialogs::Install(nullptr);
    NetworkPrompts::Reset();
}

// No answers and a player who declines: the app is asked to quit and the clock stays unsynced.
// Five seconds leave time for a second question, so a count of 1 shows that none follows.
TEST_F(TimeTest, GivingUpQuitsTheApp) {
    StandIn({}, false);
    StartClock();
    Frames(60 * 5);
    EXPECT_EQ(*askedToRetry, 1);
    EXPECT_FALSE(clock->IsServerTimeSynced());
    EXPECT_TRUE(app_->QuitRequested());
}

TEST_F(TimeTest, RelativeTimeLabels) {
    StandIn({DateTime::Make(2025, 6, 1, 12)});
    StartClock();
    ServerTimeManager::RelativeTime label;
    // Sets the clock to noon again, as the frame in StartClock has already moved it on. From
    // 10:57:55 to 12:00:00 is 1 hour, 2 minutes and 5 seconds, and the seconds are dropped.
    clock->ApplyServerTime(DateTime::Make(2025, 6, 1, 12));
    EXPECT_TRUE(clock->GetRelativeTime("2025-06-01T10:57:55Z", label));
    EXPECT_EQ(label.key, "time_ago_hours_minutes");
    EXPECT_EQ(label.args, (std::vector<int>{1, 2}));
    // A time in the future counts as 0 seconds ago, not as a negative age. This form without T and
    // Z is read as well.
    EXPECT_TRUE(clock->GetRelativeTime("2025-06-02 00:00:00", label));
    EXPECT_EQ(label.key, "time_ago_seconds");
    EXPECT_EQ(label.args, std::vector<int>{0});
    // A false result still fills the label: blank text gets the dash and unreadable text a key of
    // its own.
    EXPECT_FALSE(clock->GetRelativeTime("  ", label));
    EXPECT_EQ(label.key, "time_ago_dash");
    EXPECT_FALSE(clock->GetRelativeTime("yesterday", label));
    EXPECT_EQ(label.key, "time_ago_parse_failed");
}

TEST_F(TimeTest, MondayMidnightFiresEachResetOnceAlsoWhilePaused) {
    StandIn({DateTime::Make(2025, 6, 1, 23, 59, 57)});  // a Sunday
    StartClock();
    auto* time = root->CreateManager<TimeManager>(174, false);
    time->InitializeAsync().Forget();
    Frames(1);
    // Weeks begin on Monday, so this Sunday still belongs to the week of 26 May. Three seconds
    // remain, less the few frames already run, hence 2 or 3 below.
    EXPECT_EQ(time->CurrentWeekStartDate(), DateTime::Make(2025, 5, 26));
    EXPECT_GE(time->WeekRemainTime(), 2);
    EXPECT_LE(time->WeekRemainTime(), 3);
    int thrown = 0;
    // The address of the counter serves as the handler's owner. Throwing on every call checks that
    // one bad handler does not end the loop that also raises the resets.
    time->RegisterHandlerOnTimeChanged(&thrown, [&thrown](int32_t) {
        ++thrown;
        throw std::runtime_error("a careless handler");
    });
    // With the scale at 0 only the unscaled clock moves, so the resets must follow that one. Six
    // seconds carry it about three past midnight.
    engine::Time::SetScale(0);
    Frames(60 * 6);
    engine::Time::SetScale(1);
    // There is no monthly reset, because 1 and 2 June lie in the same month.
    EXPECT_EQ(heard.keys, (std::vector<std::string>{"date", "Daily", "Weekly"}));
    EXPECT_EQ(heard.resets[1].PreviousDateTime, DateTime::Make(2025, 5, 26));
    EXPECT_EQ(time->CurrentDay(), DateTime::Make(2025, 6, 2));
    EXPECT_GE(thrown, 5);  // the loop outlived the handler's errors
    // Three more seconds in the new week must not raise any reset again.
    Frames(60 * 3);
    EXPECT_EQ(heard.keys.size(), 3u);
}

// The week and month countdowns follow the server clock, not the number of waits: a clock that
// moves ahead (a wait that took longer, a new reading) moves them and their resets with it.
TEST_F(TimeTest, TheWeekAndMonthCountdownsFollowTheClock) {
    StandIn({DateTime::Make(2025, 6, 30, 20)});  // a Monday evening, the last day of the month
    StartClock();
    auto* time = root->CreateManager<TimeManager>(174, false);
    time->InitializeAsync().Forget();
    // Slightly more than a second, so the countdowns are refreshed at least once. The week then
    // has a little over 6 days left and the month just under 4 hours.
    Frames(61);
    EXPECT_GT(time->WeekRemainTime(), 5 * 86400);
    EXPECT_GT(time->MonthRemainTime(), 3 * 3600);
    // Jumps almost four hours without running their frames. A countdown that subtracted one per
    // wait would still show hours here.
    clock->ApplyServerTime(DateTime::Make(2025, 6, 30, 23, 59, 58));
    Frames(61);
    EXPECT_LE(time->MonthRemainTime(), 2);
    Frames(60 * 3);
    EXPECT_EQ(time->CurrentMonthStartDate(), DateTime::Make(2025, 7, 1));
    ASSERT_EQ(heard.resets.size(), 2u);  // the day and the month; the week goes on
    EXPECT_EQ(heard.resets[1].ResetType, "Monthly");
    // Counted from the previous month start: 1 June to 1 July is 30 days.
    EXPECT_EQ(heard.resets[1].DaysSinceLastReset, 30);
    clock->ApplyServerTime(DateTime::Make(2025, 7, 6, 23, 59, 59));
    Frames(61);
    EXPECT_LE(time->WeekRemainTime(), 1);
}

TEST_F(TimeTest, AWeekStartsOnItsMondayAMonthOnItsFirstAndTheNextFridayIsAlwaysAhead) {
    // Midnight on a Monday is its own week start, while a Friday below is followed by the Friday
    // after it, the 6th by the 13th. Thursday 23:00 is one hour, or 3600 seconds, before the next
    // one.
    EXPECT_EQ(TimeManager::GetStartOfWeekUtc(DateTime::Make(2025, 6, 2)), DateTime::Make(2025, 6, 2));
    EXPECT_EQ(TimeManager::GetStartOfNextMonthUtc(DateTime::Make(2024, 2, 10)), DateTime::Make(2024, 3, 1));
    EXPECT_EQ(DateTimeUtils::GetNextFridayUtc(DateTime::Make(2025, 6, 6)), DateTime::Make(2025, 6, 13));
    EXPECT_EQ(DateTimeUtils::GetNextFridayUtc(DateTime::Make(2025, 6, 5, 23)), DateTime::Make(2025, 6, 6));
    EXPECT_EQ(DateTimeUtils::GetSecondsUntilNextFriday(DateTime::Make(2025, 6, 5, 23)), 3600);
}

TEST_F(TimeTest, OneShotTimersFireOnceAndStop) {
    StandIn({DateTime::Make(2025, 6, 1)});
    StartClock();
    auto* time = root->CreateManager<TimeManager>(174, false);
    int fired = 0;
    // The manager is not initialised here, so one-shot timers work without its main loop. Timer b
    // would add 10, so a total of 1 proves that a ran once and b not at all.
    time->StartOneShotTimer("a", 100, [&fired] { ++fired; });
    time->StartOneShotTimer("b", 100, [&fired] { fired += 10; });
    time->StopOneShotTimer("b");
    Frames(12);
    EXPECT_EQ(fired, 1);
    // A timer that has fired is removed, so its name no longer counts as running.
    EXPECT_FALSE(time->HasOneShotTimer("a"));
}

}  // namespace
}  // namespace cb
