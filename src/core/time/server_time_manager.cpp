/*
 * Runs a UTC clock that starts from one server answer and needs no further requests to go on.
 * InitializeAsync drives the request, its retries and the popup between rounds; a good answer goes
 * to ApplyServerTime, which stores it with the readings of both frame clocks, and Update rebuilds
 * the two copies from that point. _isServerTimeSynced opens Update and the throwing getters, while
 * _syncCompletionSource wakes the callers of WaitForSyncAsync. Cleanup closes both again for a new
 * start. PreWarmTimeSync may run beforehand, so that the first answer is already under way.
 */
#include "core/time/server_time_manager.h"

#include <cmath>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_request.h"
#include "engine/app/app.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

const ManagerRegistration<ServerTimeManager> kRow("ServerTimeManager");

// Seconds of a frame clock as ticks, without rounding each frame to whole milliseconds.
int64_t SecondsToTicks(double seconds) {
    // llround goes to the nearest tick, where a bare cast would cut the fraction off.
    return static_cast<int64_t>(
        std::llround(seconds * static_cast<double>(engine::TimeSpan::kTicksPerSecond)));
}

}  // namespace

// The completion source exists from construction on, so WaitForSyncAsync can be called before
// InitializeAsync has begun.
ServerTimeManager::ServerTimeManager()
    : _syncCompletionSource(std::make_unique<engine::CompletionSource<>>()) {}

int ServerTimeManager::GetTodayDayOfWeek(bool useUnscaled) const {
    return static_cast<int>(Chosen(useUnscaled).WeekDay());
}

engine::TimeSpan ServerTimeManager::GetTimeDifference(engine::DateTime target, bool useUnscaled) const {
    // Positive while the target lies ahead, negative once it has passed.
    return target - Chosen(useUnscaled);
}

engine::DateTime ServerTimeManager::NowOrSystemTime() {
    // A registered clock that has never been set returns DateTime::MinValue here, not the system's
    // time; callers who need a synchronised time use GetSafeServerTime.
    if (auto clock = Managers::Find<ServerTimeManager>()) return clock->NowUnscaled();
    return engine::DateTime::SystemUtcNow();
}

engine::DateTime ServerTimeManager::GetSafeServerTime() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) throw std::logic_error("the composition root is missing or has no server clock");
    // Without this test the caller could go on computing with DateTime::MinValue, the copies'
    // starting value.
    if (!clock->IsServerTimeSynced()) throw std::logic_error("the server time has not been synchronised yet");
    return clock->NowUnscaled();
}

engine::DateTime ServerTimeManager::GetSafeServerTimeScaled() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) throw std::logic_error("the composition root is missing or has no server clock");
    if (!clock->IsServerTimeSynced()) throw std::logic_error("the server time has not been synchronised yet");
    return clock->Now();
}

engine::Task<> ServerTimeManager::WaitForSyncAsync(engine::CancelToken token) {
    if (_isServerTimeSynced) co_return;
    // The task is taken before the wait begins, because Cleanup replaces the source; a waiter from
    // before that sees its own source cancelled.
    engine::Task<> synced = _syncCompletionSource->GetTask();
    co_await synced.WithCancel(token);
}

void ServerTimeManager::ApplyServerTime(engine::DateTime utc) {
    // WithKind is there to label the time as UTC, not to convert it, so utc must already be in
    // UTC.
    _serverTime = utc.WithKind(engine::DateTimeKind::Utc);
    _serverTimeUnscaled = _serverTime;
    // Set together with the clock, so the jump from the starting value to the server's date does
    // not count as a change of day.
    _lastDate = _serverTime.Date();
    _syncedAt = _serverTime;
    // Both frame clocks are read here as the zero points Update measures from. _isServerTimeSynced
    // is not touched, so Update stays idle until the sync loop sets it.
    _syncedRealTime = engine::Time::RealTime();
    _syncedGameTime = engine::Time::GameTime();
}

void ServerTimeManager::Update() {
    // Before the first synchronisation there is no starting point to count from.
    if (!_isServerTimeSynced) return;
    // Measured from the moment of synchronisation, so no rounding adds up from frame to frame.
    _serverTimeUnscaled = _syncedAt.AddTicks(SecondsToTicks(engine::Time::RealTime() - _syncedRealTime));
    // Example: synchronised at 23:59:50 with both clocks at 100 s. When real time reads 112 s and
    // game time 105 s, the unscaled copy is at 00:00:02 of the next day and this one at 23:59:55;
    // DateChanged goes out, as it follows the unscaled copy.
    _serverTime = _syncedAt.AddTicks(SecondsToTicks(engine::Time::GameTime() - _syncedGameTime));
    engine::DateTime today = _serverTimeUnscaled.Date();
    if (today != _lastDate) {
        // Stored before the dispatch, so the event goes out once per change even if a handler
        // throws.
        _lastDate = today;
        EventManager::Dispatch(GameEventType::DateChanged);
    }
}

void ServerTimeManager::PreWarmTimeSync() {
    // Keeps to one early request. When no request is possible yet, the member stays empty and a
    // later call can still start one.
    if (_preWarmedTimeTask) return;
    if (!ServerTimeRequest::CanRequest()) return;
    _preWarmedTimeTask = ServerTimeRequest::FetchAsync();
}

engine::Task<> ServerTimeManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await SyncServerTimeWithRetryAsync();
    // The base initialisation is left out in that case.
    if (!_isServerTimeSynced) co_return;  // the app is quitting
    co_await BaseManager::InitializeAsync();
}

void ServerTimeManager::Cleanup() {
    if (!IsInitialized()) return;
    _isServerTimeSynced = false;
    _preWarmedTimeTask.reset();
    // Ends the waits still open; a source that already holds its result is not changed by this. It
    // can complete only once, so the next synchronisation needs the new one made below.
    _syncCompletionSource->TrySetCanceled();
    _syncCompletionSource = std::make_unique<engine::CompletionSource<>>();
    BaseManager::Cleanup();
}

void ServerTimeManager::ShowWaitingOverlay(bool show) {
    // The overlay is only decoration, so its failure is logged and does not stop the
    // synchronisation.
    try {
        ServerTimeRequest::ShowWaitingOverlay(show,
                                              LocalizationManager::GetLocalizedText("loading_in_progress"));
    } catch (const std::exception& error) {
        engine::Log::Warn("server clock: the waiting overlay failed: {}", error.what());
    }
}

engine::Task<> ServerTimeManager::SyncServerTimeWithRetryAsync() {
    // With no server set up, retrying cannot help, so this goes straight to the exit.
    if (!ServerTimeRequest::HasServer()) {
        co_await ShowServerConnectionFailedAndExit();
        co_return;
    }
    // Tracks whether the overlay is up, so that it is shown once per round and is out of the way
    // while the player answers the popup.
    bool overlay = false;
    while (true) {
        if (!overlay) {
            ShowWaitingOverlay(true);
            overlay = true;
        }
        if (co_await TrySyncServerTimeWithRetriesAsync()) {
            // Set before the source completes, so a waiter that resumes inside TrySetResult
            // already finds the clock synchronised.
            _isServerTimeSynced = true;
            _syncCompletionSource->TrySetResult();
            break;
        }
        ShowWaitingOverlay(false);
        overlay = false;
        // Offline: the network popup; online with a server that keeps failing: the time-out popup,
        // so that the player can give up instead of waiting for ever.
        if (!co_await ServerTimeRequest::AskToRetryAsync()) {
            co_await ShowServerConnectionFailedAndExit();
            co_return;
        }
    }
    // Reached only through the break after a success; on both exit paths the overlay is not up.
    if (overlay) ShowWaitingOverlay(false);
}

engine::Task<bool> ServerTimeManager::TrySyncServerTimeWithRetriesAsync() {
    for (int attempt = 1; attempt <= SYNC_RETRY_COUNT; ++attempt) {
        // Carries the outcome out of the try block, because co_await is not allowed inside a catch
        // handler. An exception thus counts as a failed attempt, like a false result.
        bool synced = false;
        try {
            synced = co_await SyncServerTimeAsync();
        } catch (const std::exception& error) {
            engine::Log::Warn("server clock: attempt {} failed: {}", attempt, error.what());
        }
        if (synced) co_return true;
        // No wait follows the last attempt: three attempts have two pauses of 1000 ms between
        // them.
        if (attempt < SYNC_RETRY_COUNT) co_await engine::DelayMs(SYNC_RETRY_DELAY_MS);
    }
    co_return false;
}

engine::Task<bool> ServerTimeManager::SyncServerTimeAsync() {
    if (!ServerTimeRequest::CanRequest()) co_return false;
    std::optional<engine::DateTime> time;
    if (_preWarmedTimeTask) {
        // Awaits a copy, since Cleanup may empty the member in the meantime.
        engine::Task<std::optional<engine::DateTime>> pending = *_preWarmedTimeTask;
        time = co_await pending;
        // The early request is used up once it has answered; if the answer was empty, the next
        // attempt sends a new one.
        _preWarmedTimeTask.reset();
    } else {
        time = co_await ServerTimeRequest::FetchAsync();
    }
    // An empty answer leaves the clock untouched and counts as a failed attempt.
    if (!time) co_return false;
    ApplyServerTime(*time);
    co_return true;
}

engine::Task<> ServerTimeManager::ShowServerConnectionFailedAndExit() {
    co_await engine::DelayMs(kExitDelayMs);
    engine::Log::Info("server clock: no server time; quitting");
    // Returns normally after asking the app to quit, which is why InitializeAsync tests the flag
    // afterwards.
    if (engine::App* app = engine::App::Current()) app->Quit();
}

bool ServerTimeManager::TryParseUtcIso(std::string_view text, engine::DateTime& out) {
    auto utc = [](engine::DateTime t) {
        // A text without zone counts as UTC.
        return t.Kind() == engine::DateTimeKind::Unspecified ? t.WithKind(engine::DateTimeKind::Utc)
                                                             : t.ToUniversalTime();
    };
    // The general parser goes first and the fixed patterns catch what it refuses. out is written
    // only on success.
    if (auto parsed = engine::DateTime::Parse(text)) {
        out = utc(*parsed);
        return true;
    }
    for (std::string_view pattern :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ssZ", "yyyy-MM-ddTHH:mm:ss.fffZ", "yyyy/MM/dd HH:mm:ss"}) {
        // The kind is passed in as UTC, so this result does not go through the conversion above.
        if (auto parsed = engine::DateTime::ParseExact(text, pattern, engine::DateTimeKind::Utc)) {
            out = *parsed;
            return true;
        }
    }
    return false;
}

bool ServerTimeManager::GetRelativeTime(std::string_view utcText, RelativeTime& out) const {
    // Cleared first, so a reused out carries no arguments from an earlier call into the two
    // failure texts.
    out.args.clear();
    if (engine::IsBlank(utcText)) {
        out.key = "time_ago_dash";
        return false;
    }
    engine::DateTime stamp;
    if (!TryParseUtcIso(utcText, stamp)) {
        out.key = "time_ago_parse_failed";
        return false;
    }
    engine::TimeSpan elapsed = _serverTimeUnscaled - stamp;
    // A stamp ahead of the clock gives a negative span and is shown as 0 seconds, which is also
    // the result for a later stamp while the clock still holds its starting value.
    const int64_t seconds = std::max<int64_t>(0, elapsed.Ticks() / engine::TimeSpan::kTicksPerSecond);
    constexpr int64_t kMinute = 60, kHour = 3600, kDay = 86400;
    if (seconds < kMinute) {
        out.key = "time_ago_seconds";
        out.args = {static_cast<int>(seconds)};
    } else if (seconds < kHour) {
        out.key = "time_ago_minutes_seconds";
        out.args = {static_cast<int>(seconds / kMinute), static_cast<int>(seconds % kMinute)};
    } else if (seconds < kDay) {
        out.key = "time_ago_hours_minutes";
        // Whole-number division drops the rest: 3,725 s gives 1 hour and 125 / 60 = 2 minutes. In
        // the same way 90 s gives 1 and 30 above, and 200,000 s gives 2 days below.
        out.args = {static_cast<int>(seconds / kHour), static_cast<int>(seconds % kHour / kMinute)};
    } else {
        out.key = "time_ago_days";
        out.args = {static_cast<int>(seconds / kDay)};
    }
    return true;
}

}  // namespace cb
