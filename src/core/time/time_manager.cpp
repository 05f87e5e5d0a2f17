/*
 * Keeps the current UTC day, week and month on the server clock and announces when one of them
 * changes. InitializeAsync waits for the clock to sync, records the three period starts and
 * launches three loops that share RunCountdown. Each step of a loop refreshes the seconds left,
 * tells the countdown handlers, then compares the period's start with the stored one; a difference
 * updates it, calls the change handlers and dispatches the reset event. One-shot timers run beside
 * the loops, each under its own key and cancel source.
 */
#include "core/time/time_manager.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {
namespace {

const ManagerRegistration<TimeManager> kRow("TimeManager");

constexpr int kDaysPerWeek = 7;

// The integer division drops the fraction, so 1.9 seconds left counts as 1 and the last part of a
// second before a boundary as 0.
int32_t WholeSecondsBetween(engine::DateTime from, engine::DateTime to) {
    return static_cast<int32_t>((to - from).Ticks() / engine::TimeSpan::kTicksPerSecond);
}

template <typename H>
void Remove(std::vector<std::pair<const void*, H>>& entries, const void* owner) {
    // Walks from the back so that the owner's newest registration goes first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->first == owner) {
            // base() of a reverse iterator points one past its element, hence the step forward
            // first. The erase invalidates the loop's iterators, so the return must follow at
            // once.
            entries.erase(std::next(it).base());
            return;
        }
}

}  // namespace

// One handler that throws must not end the loop, nor keep the others from hearing the change.
template <typename H, typename... A>
void TimeManager::Call(const HandlerList<H>& list, const char* what, A... args) {
    // A copy, so that a handler may register or unregister during the round without breaking the
    // iteration. Such a change takes effect from the next round.
    auto entries = list.entries;
    for (auto& [owner, handler] : entries) {
        try {
            handler(args...);
        } catch (const std::exception& error) {
            engine::Log::Warn("time: a {} handler failed: {}", what, error.what());
        }
    }
}

engine::DateTime TimeManager::GetStartOfTodayUtc(engine::DateTime t) {
    return t.Date().WithKind(engine::DateTimeKind::Utc);
}
engine::DateTime TimeManager::GetStartOfTomorrowUtc(engine::DateTime t) {
    return GetStartOfTodayUtc(t).AddDays(1);
}
engine::DateTime TimeManager::GetStartOfWeekUtc(engine::DateTime t) {
    int weekday = static_cast<int>(t.WeekDay());
    // Sunday is 0, so adding 6 modulo 7 gives the days since Monday: Monday 1 gives 0, Wednesday 3
    // gives 2, Sunday 0 gives 6.
    return GetStartOfTodayUtc(t).AddDays(-((weekday + 6) % kDaysPerWeek));
}
engine::DateTime TimeManager::GetStartOfNextWeekUtc(engine::DateTime t) {
    return GetStartOfWeekUtc(t).AddDays(kDaysPerWeek);
}
engine::DateTime TimeManager::GetStartOfMonthUtc(engine::DateTime t) {
    return engine::DateTime::Make(t.Year(), t.Month(), 1);
}
engine::DateTime TimeManager::GetStartOfNextMonthUtc(engine::DateTime t) {
    return GetStartOfMonthUtc(t).AddMonths(1);
}

engine::DateTime TimeManager::ServerNow() const {
    // The device's UTC clock answers until InitializeAsync has stored the server clock.
    return _serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow();
}

engine::DateTime TimeManager::GetCurrentDateTime() const { return ServerNow(); }
int64_t TimeManager::GetCurrentTimeSecTick() const {
    // Looks the clock up when none is stored yet, so this also works before InitializeAsync. The
    // result is 0 when there is no clock at all.
    auto clock = _serverTimeManager ? _serverTimeManager : GetManager<ServerTimeManager>();
    return clock ? clock->NowUnscaledSecTick() : 0;
}
engine::DateTime TimeManager::GetTodayDate() const {
    auto clock = _serverTimeManager ? _serverTimeManager : GetManager<ServerTimeManager>();
    return clock ? clock->GetTodayStartTime(true) : engine::DateTime::SystemUtcNow().Date();
}
EDay TimeManager::GetTodayDayOfWeek() const {
    return static_cast<EDay>(static_cast<int32_t>(GetTodayDate().WeekDay()));
}
EWeekOddEven TimeManager::GetWeekOddEven() const {
    // ISO week numbers restart each year, so the parity does not strictly alternate: after a year
    // of 53 weeks, week 53 and week 1 are both odd.
    return GetTodayDate().GetIsoWeek().week % 2 == 1 ? EWeekOddEven::Odd : EWeekOddEven::Even;
}

// The flag matters only at a time scale of 0 or below. In slow motion, say at scale 0.5, the
// scaled delta is still returned.
float TimeManager::GetDeltaTime(bool unscaledWhenPaused) {
    return unscaledWhenPaused && engine::Time::Scale() <= 0 ? engine::Time::UnscaledDelta()
                                                            : engine::Time::Delta();
}
double TimeManager::GetTime(bool unscaledWhenPaused) {
    return unscaledWhenPaused && engine::Time::Scale() <= 0 ? engine::Time::RealTime()
                                                            : engine::Time::GameTime();
}

engine::Task<> TimeManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _serverTimeManager = GetManager<ServerTimeManager>();
    // Without a server clock no loop starts and the base initialization below is not reached.
    if (!_serverTimeManager) co_return;
    while (!_serverTimeManager->IsServerTimeSynced()) co_await engine::DelayMs(kSyncPollMs);
    engine::DateTime now = ServerNow();
    // The period starts must be set before the loops run. They begin at MinValue, and the first
    // tick would otherwise take the running day, week and month for new ones and send out all
    // three resets.
    _currentDay = GetStartOfTodayUtc(now);
    _currentWeekStartDate = GetStartOfWeekUtc(now);
    _currentMonthStartDate = GetStartOfMonthUtc(now);
    DailyLeftTime();
    WeeklyLeftTime();
    MonthLeftTime();
    co_await BaseManager::InitializeAsync();
}

// Each loop starts afresh: a loop already running for the period is cancelled first.
void TimeManager::DailyLeftTime() {
    StartLoop(_timerCts, {&TimeManager::_todayRemainTime, &GetStartOfTomorrowUtc, &TimeManager::OnTimeChanged,
                          "countdown", &TimeManager::DayTick});
}
void TimeManager::WeeklyLeftTime() {
    StartLoop(_weekTimerCts, {&TimeManager::_weekRemainTime, &GetStartOfNextWeekUtc,
                              &TimeManager::OnWeekTimeChanged, "week countdown", &TimeManager::WeekTick});
}
void TimeManager::MonthLeftTime() {
    StartLoop(_monthTimerCts, {&TimeManager::_monthRemainTime, &GetStartOfNextMonthUtc,
                               &TimeManager::OnMonthTimeChanged, "month countdown", &TimeManager::MonthTick});
}

void TimeManager::StartLoop(std::unique_ptr<engine::CancelSource>& source, Countdown countdown) {
    if (source) source->Cancel();
    source = std::make_unique<engine::CancelSource>();
    // The loop has no exit of its own, so it is not awaited here; cancelling its source is what
    // ends it.
    RunCountdown(countdown, source->Token()).Forget();
}

void TimeManager::StopLoops() {
    for (auto* source : {&_timerCts, &_weekTimerCts, &_monthTimerCts})
        if (*source) {
            (*source)->Cancel();
            source->reset();
        }
}

void TimeManager::Cleanup() {
    if (!IsInitialized()) return;
    StopLoops();
    // A cancelled timer returns without touching the map, so the map can be walked here and
    // cleared afterwards.
    for (auto& [key, source] : _activeTasks) source->Cancel();
    _activeTasks.clear();
    for (auto* list : {&OnDayChange, &OnWeekChange, &OnMonthChange}) list->entries.clear();
    for (auto* list : {&OnTimeChanged, &OnWeekTimeChanged, &OnMonthTimeChanged}) list->entries.clear();
    BaseManager::Cleanup();
}

// Every loop recomputes its countdown from the server clock at every step, so none lags behind
// the clock and a reset comes when the boundary passes.
engine::Task<> TimeManager::RunCountdown(Countdown countdown, engine::CancelToken token) {
    // Filled in before the first wait, so the remaining time can be read without waiting for a
    // tick. Handlers first hear a value one second later.
    this->*countdown.remain = WholeSecondsBetween(ServerNow(), countdown.next(ServerNow()));
    while (true) {
        co_await engine::RealDelay(ONE_SECOND, token);
        // One reading serves the whole step, so the countdown and the period check cannot fall on
        // different sides of a boundary. Countdown handlers come first: at 00:00:00.5 they hear
        // 86399 for the new day, and the day change follows.
        engine::DateTime now = ServerNow();
        this->*countdown.remain = WholeSecondsBetween(now, countdown.next(now));
        Call(this->*countdown.handlers, countdown.what, this->*countdown.remain);
        (this->*countdown.change)(now);
    }
}

void TimeManager::DayTick(engine::DateTime now) { ChangeDay(GetStartOfTodayUtc(now)); }
void TimeManager::WeekTick(engine::DateTime now) { ChangeWeek(GetStartOfWeekUtc(now)); }
void TimeManager::MonthTick(engine::DateTime now) { ChangeMonth(GetStartOfMonthUtc(now)); }

void TimeManager::ChangeDay(engine::DateTime day) {
    // Any other date counts as a change, also an earlier one after the clock was corrected. A jump
    // over several days gives a single change: from the 3rd to the 6th, handlers hear the 6th once
    // and the event carries the 5th beside it.
    if (_currentDay.Date() == day.Date()) return;
    // Stored before the calls, so a handler that reads CurrentDay already sees the new day.
    _currentDay = day;
    Call(OnDayChange, "day change", day);
    TimeEventData data;
    data.UpdateValues(_currentDay, _currentDay.AddDays(-1), "Daily", 1);
    EventManager::Dispatch(GameEventType::DailyReset, data);
}

void TimeManager::ChangeWeek(engine::DateTime monday) {
    if (_currentWeekStartDate.Date() == monday.Date()) return;
    _currentWeekStartDate = monday;
    Call(OnWeekChange, "week change", monday);
    TimeEventData data;
    data.UpdateValues(monday, monday.AddDays(-kDaysPerWeek), "Weekly", kDaysPerWeek);
    EventManager::Dispatch(GameEventType::WeeklyReset, data);
}

void TimeManager::ChangeMonth(engine::DateTime first) {
    if (_currentMonthStartDate.Date() == first.Date()) return;
    _currentMonthStartDate = first;
    Call(OnMonthChange, "month change", first);
    engine::DateTime previous = first.AddMonths(-1);
    TimeEventData data;
    // The length is that of the month just ended: on 1 March it is 28, or 29 in a leap year.
    data.UpdateValues(first, previous, "Monthly", static_cast<int32_t>((first - previous).Days()));
    EventManager::Dispatch(GameEventType::MonthlyReset, data);
}

void TimeManager::StartOneShotTimer(std::string key, int delayMs, std::function<void()> callback) {
    StopOneShotTimer(key);
    auto source = std::make_unique<engine::CancelSource>();
    engine::CancelToken token = source->Token();
    // Stored before the timer starts, because the timer removes its own entry when it finishes.
    _activeTasks[key] = std::move(source);
    RunOneShotTimer(key, delayMs, std::make_shared<std::function<void()>>(std::move(callback)), token)
        .Forget();
}

engine::Task<> TimeManager::RunOneShotTimer(std::string key, int delayMs,
                                            std::shared_ptr<std::function<void()>> callback,
                                            engine::CancelToken token) {
    try {
        co_await engine::DelayMs(delayMs, token);
    } catch (const engine::TaskCanceled&) {
        co_return;  // stopped: the entry went with the stop
    }
    // The entry goes before the callback runs, so the callback may start a timer under the same
    // key. Erasing afterwards would drop that new timer. The callback lives in this coroutine, not
    // in the map, and survives the erase.
    _activeTasks.erase(key);
    if (*callback) (*callback)();
}

void TimeManager::StopOneShotTimer(const std::string& key) {
    auto found = _activeTasks.find(key);
    if (found == _activeTasks.end()) return;
    found->second->Cancel();
    _activeTasks.erase(found);
}

// Defines the register and unregister methods for one list. Duplicates are not filtered: an owner
// registered twice is called twice and has to unregister twice.
#define CB_HANDLER_PAIR(Name, List, Type)                                        \
    void TimeManager::RegisterHandlerOn##Name(const void* owner, Type handler) { \
        List.entries.emplace_back(owner, std::move(handler));                    \
    }                                                                            \
    void TimeManager::UnregisterHandlerOn##Name(const void* owner) { Remove(List.entries, owner); }

CB_HANDLER_PAIR(DayChanged, OnDayChange, DateHandler)
CB_HANDLER_PAIR(WeekChanged, OnWeekChange, DateHandler)
CB_HANDLER_PAIR(MonthChanged, OnMonthChange, DateHandler)
CB_HANDLER_PAIR(TimeChanged, OnTimeChanged, SecondsHandler)
CB_HANDLER_PAIR(WeekTimeChanged, OnWeekTimeChanged, SecondsHandler)
CB_HANDLER_PAIR(MonthTimeChanged, OnMonthTimeChanged, SecondsHandler)
#undef CB_HANDLER_PAIR

engine::DateTime DateTimeUtils::GetFridayOfWeek(engine::DateTime date) {
    // MinValue is returned as it is, since stepping back from the smallest date would leave the
    // range.
    if (date == engine::DateTime::MinValue()) return date;
    int weekday = static_cast<int>(date.WeekDay());
    // Steps back to the Friday on or before the date: Friday 5 gives 0 days, Saturday 6 gives 1,
    // Thursday 4 gives 6.
    return date.Date().WithKind(engine::DateTimeKind::Utc).AddDays(-((weekday + 2) % kDaysPerWeek));
}

engine::DateTime DateTimeUtils::GetNextFridayUtc(engine::DateTime now) {
    engine::DateTime friday = GetFridayOfWeek(now);
    // Exactly at Friday 00:00 the answer is the Friday a week later, so the countdown restarts at
    // 604800 seconds instead of standing at 0.
    return now >= friday ? friday.AddDays(kDaysPerWeek) : friday;
}

engine::TimeSpan DateTimeUtils::GetTimeUntilNextFridayUtc(engine::DateTime now) {
    return GetNextFridayUtc(now) - now;
}

int32_t DateTimeUtils::GetSecondsUntilNextFriday(engine::DateTime now) {
    return static_cast<int32_t>(GetTimeUntilNextFridayUtc(now).TotalSeconds());
}

}  // namespace cb
