// The game's one notion of "now": the game server's UTC time, fetched once at start-up and then
// advanced every frame. The unscaled copy follows real time and is what nearly everyone reads; the
// scaled copy follows game time, standing still while the game is paused. When the unscaled
// copy's date changes, DateChanged is published.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "engine/values/date_time.h"
#include "engine/values/time_span.h"

namespace cb {

class ServerTimeManager : public BaseManager {
public:
    static constexpr int SYNC_RETRY_COUNT = 3;
    static constexpr int SYNC_RETRY_DELAY_MS = 1000;
    static constexpr int kExitDelayMs = 2000;

    ServerTimeManager();

    engine::DateTime NowUnscaled() const { return _serverTimeUnscaled; }
    int64_t NowUnscaledTick() const { return _serverTimeUnscaled.Ticks(); }
    int64_t NowUnscaledSecTick() const {
        return _serverTimeUnscaled.Ticks() / engine::TimeSpan::kTicksPerSecond;
    }
    engine::DateTime Now() const { return _serverTime; }
    int64_t NowTick() const { return _serverTime.Ticks(); }
    int64_t NowSecTick() const { return _serverTime.Ticks() / engine::TimeSpan::kTicksPerSecond; }
    bool IsServerTimeSynced() const { return _isServerTimeSynced; }

    engine::DateTime GetTodayStartTime(bool useUnscaled = true) const { return Chosen(useUnscaled).Date(); }
    // Sunday 0 to Saturday 6.
    int GetTodayDayOfWeek(bool useUnscaled = true) const;
    engine::TimeSpan GetTimeDifference(engine::DateTime target, bool useUnscaled = true) const;
    int64_t GetUnixTimeSeconds(bool useUnscaled = true) const { return Chosen(useUnscaled).ToUnixSeconds(); }

    // The registered clock's time; throws std::logic_error before it is synchronised.
    static engine::DateTime GetSafeServerTime();
    static engine::DateTime GetSafeServerTimeScaled();
    // The registered clock's time, synchronised or not; the system's while no clock is registered.
    static engine::DateTime NowOrSystemTime();

    // Completes at once when synchronised; the token ends only the caller's wait.
    engine::Task<> WaitForSyncAsync(engine::CancelToken token = {});

    // The key and arguments of an "updated ... ago" label; false for a blank or unreadable stamp.
    struct RelativeTime {
        std::string key;
        std::vector<int> args;
    };
    bool GetRelativeTime(std::string_view utcText, RelativeTime& out) const;
    static bool TryParseUtcIso(std::string_view text, engine::DateTime& out);

    // Starts the first time request as soon as the server client is up.
    void PreWarmTimeSync();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Sets both copies, as a successful synchronisation does.
    void ApplyServerTime(engine::DateTime utc);

private:
    void Update() override;
    engine::DateTime Chosen(bool useUnscaled) const {
        return useUnscaled ? _serverTimeUnscaled : _serverTime;
    }
    engine::Task<> SyncServerTimeWithRetryAsync();
    engine::Task<bool> TrySyncServerTimeWithRetriesAsync();
    engine::Task<bool> SyncServerTimeAsync();
    engine::Task<> ShowServerConnectionFailedAndExit();
    void ShowWaitingOverlay(bool show);

    engine::DateTime _serverTime = engine::DateTime::MinValue();
    engine::DateTime _serverTimeUnscaled = engine::DateTime::MinValue();
    engine::DateTime _lastDate = engine::DateTime::MinValue();
    bool _isServerTimeSynced = false;
    std::unique_ptr<engine::CompletionSource<>> _syncCompletionSource;
    std::optional<engine::Task<std::optional<engine::DateTime>>> _preWarmedTimeTask;
    // The server time and the frame clocks at the synchronisation; both copies count from there.
    engine::DateTime _syncedAt;
    double _syncedRealTime = 0;
    double _syncedGameTime = 0;
};

}  // namespace cb
