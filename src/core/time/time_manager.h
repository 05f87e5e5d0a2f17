// Calendar periods on the server clock: the current day, week (from Monday) and month, all UTC;
// countdowns in whole seconds to the next daily, weekly and monthly reset, refreshed every second
// of real time (so also while the game is paused); handlers and the reset events DailyReset,
// WeeklyReset and MonthlyReset when a period changes. Resets that passed while the app was closed
// are not replayed: features compare their saved dates with the clock when they load.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/managers/base_manager.h"
#include "engine/tasks/cancel.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

namespace cb {

class ServerTimeManager;

CB_ENUM(EDay, int32_t, Sun = 0, Mon = 1, Tue = 2, Wed = 3, Thu = 4, Fri = 5, Sat = 6)
CB_ENUM(EWeekOddEven, int32_t, Odd = 0, Even = 1)

class TimeManager : public BaseManager {
public:
    static constexpr int ONE_SECOND = 1;
    static constexpr int kSyncPollMs = 100;

    using DateHandler = std::function<void(engine::DateTime)>;
    using SecondsHandler = std::function<void(int32_t)>;
    // A handler is an owner and a callback; the owner's pointer is what unregistering matches.
    struct Handle {
        const void* owner = nullptr;
        int id = 0;
    };

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::DateTime CurrentDay() const { return _currentDay; }
    engine::DateTime CurrentWeekStartDate() const { return _currentWeekStartDate; }
    engine::DateTime CurrentMonthStartDate() const { return _currentMonthStartDate; }
    int32_t TodayRemainTime() const { return _todayRemainTime; }
    int32_t WeekRemainTime() const { return _weekRemainTime; }
    int32_t MonthRemainTime() const { return _monthRemainTime; }

    // Handlers by owner: unregistering takes out the last one that owner registered on that list.
    void RegisterHandlerOnDayChanged(const void* owner, DateHandler handler);
    void UnregisterHandlerOnDayChanged(const void* owner);
    void RegisterHandlerOnWeekChanged(const void* owner, DateHandler handler);
    void UnregisterHandlerOnWeekChanged(const void* owner);
    void RegisterHandlerOnMonthChanged(const void* owner, DateHandler handler);
    void UnregisterHandlerOnMonthChanged(const void* owner);
    void RegisterHandlerOnTimeChanged(const void* owner, SecondsHandler handler);
    void UnregisterHandlerOnTimeChanged(const void* owner);
    void RegisterHandlerOnWeekTimeChanged(const void* owner, SecondsHandler handler);
    void UnregisterHandlerOnWeekTimeChanged(const void* owner);
    void RegisterHandlerOnMonthTimeChanged(const void* owner, SecondsHandler handler);
    void UnregisterHandlerOnMonthTimeChanged(const void* owner);

    static engine::DateTime GetStartOfTodayUtc(engine::DateTime t);
    static engine::DateTime GetStartOfTomorrowUtc(engine::DateTime t);
    static engine::DateTime GetStartOfWeekUtc(engine::DateTime t);
    static engine::DateTime GetStartOfNextWeekUtc(engine::DateTime t);
    static engine::DateTime GetStartOfMonthUtc(engine::DateTime t);
    static engine::DateTime GetStartOfNextMonthUtc(engine::DateTime t);

    engine::DateTime GetCurrentDateTime() const;
    int64_t GetCurrentTimeSecTick() const;
    engine::DateTime GetTodayDate() const;
    EDay GetTodayDayOfWeek() const;
    EWeekOddEven GetWeekOddEven() const;

    // Frame time that keeps running while the game is paused, for effects that pass the flag.
    static float GetDeltaTime(bool unscaledWhenPaused);
    static double GetTime(bool unscaledWhenPaused);

    // A callback after a delay of game time, by key; starting a key again replaces its timer.
    void StartOneShotTimer(std::string key, int delayMs, std::function<void()> callback);
    void StopOneShotTimer(const std::string& key);
    bool HasOneShotTimer(const std::string& key) const { return _activeTasks.contains(key); }

private:
    template <typename H>
    struct HandlerList {
        std::vector<std::pair<const void*, H>> entries;
    };

    // The daily, weekly and monthly loops differ only in these.
    struct Countdown {
        int32_t TimeManager::* remain;
        engine::DateTime (*next)(engine::DateTime);
        HandlerList<SecondsHandler> TimeManager::* handlers;
        const char* what;
        void (TimeManager::*change)(engine::DateTime now);
    };
    // The three countdown loops of day, week and month.
    void DailyLeftTime();
    void WeeklyLeftTime();
    void MonthLeftTime();
    void StartLoop(std::unique_ptr<engine::CancelSource>& source, Countdown countdown);
    engine::Task<> RunCountdown(Countdown countdown, engine::CancelToken token);
    void DayTick(engine::DateTime now);
    void WeekTick(engine::DateTime now);
    void MonthTick(engine::DateTime now);
    engine::Task<> RunOneShotTimer(std::string key, int delayMs,
                                   std::shared_ptr<std::function<void()>> callback,
                                   engine::CancelToken token);
    void ChangeDay(engine::DateTime day);
    void ChangeWeek(engine::DateTime monday);
    void ChangeMonth(engine::DateTime first);
    engine::DateTime ServerNow() const;
    void StopLoops();

    template <typename H, typename... A>
    void Call(const HandlerList<H>& list, const char* what, A... args);

    engine::Ref<ServerTimeManager> _serverTimeManager;
    std::map<std::string, std::unique_ptr<engine::CancelSource>> _activeTasks;
    std::unique_ptr<engine::CancelSource> _timerCts, _weekTimerCts, _monthTimerCts;
    engine::DateTime _currentDay = engine::DateTime::MinValue();
    engine::DateTime _currentWeekStartDate = engine::DateTime::MinValue();
    engine::DateTime _currentMonthStartDate = engine::DateTime::MinValue();
    int32_t _todayRemainTime = 0;
    int32_t _weekRemainTime = 0;
    int32_t _monthRemainTime = 0;
    HandlerList<DateHandler> OnDayChange, OnWeekChange, OnMonthChange;
    HandlerList<SecondsHandler> OnTimeChanged, OnWeekTimeChanged, OnMonthTimeChanged;
};

// The weekly cycles that turn on Friday 00:00 UTC (horde rewards, the punch king's week).
struct DateTimeUtils {
    static engine::DateTime GetFridayOfWeek(engine::DateTime date);
    static engine::DateTime GetNextFridayUtc(engine::DateTime now);
    static engine::TimeSpan GetTimeUntilNextFridayUtc(engine::DateTime now);
    static int32_t GetSecondsUntilNextFriday(engine::DateTime now);
};

}  // namespace cb
