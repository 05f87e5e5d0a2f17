// The Ark's two clocks, both read on the server's unscaled time: the season the server gave
// (start and end), and the fixed week (played Friday to Sunday, settled Monday before 03:00).
#pragma once
#include <functional>
#include <optional>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "engine/values/time_span.h"
#include "ui/popups/maintenance_notice_popup.h"

namespace cb {

class ServerTimeManager;
struct ArkSeasonData;

class ArkScheduleService {
public:
    using ClockGetter = std::function<engine::Ref<ServerTimeManager>()>;
    explicit ArkScheduleService(ClockGetter getClock) : _getClock(std::move(getClock)) {}

    void SetSeasonSchedule(const ArkSeasonData* season);
    void ClearSchedule();
    bool IsArkScheduleActive() const;
    engine::TimeSpan GetTimeRemaining() const;
    engine::TimeSpan GetTimeUntilStart() const;
    static engine::TimeSpan GetTimeUntilNextFridayUtc(engine::DateTime now);
    EDungeonScheduleState GetCurrentPlayState() const;
    // Friday to Sunday of the server date, without asking the season.
    bool IsPlayWeekend() const;

private:
    std::optional<engine::DateTime> Now() const;

    ClockGetter _getClock;
    std::optional<engine::DateTime> _seasonStartTime;
    std::optional<engine::DateTime> _seasonEndTime;
};

// A season date as the server writes it, as a UTC instant: a zone or offset is honoured, a text
// without one counts as the device's local time. None for an empty or unreadable text.
std::optional<engine::DateTime> ParseArkSeasonInstant(const std::string& text);

}  // namespace cb
