// The live-event calendar that the local server hands out as the balance table "EventSchedule":
// written from the server's clock, so that every week has its events and the same week always
// gives the same season numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/values/date_time.h"

namespace cb::local {

// Monday 2024-01-01 00:00:00 UTC: week 0 of the rotation.
inline constexpr int64_t kEventWeekEpoch = 1704067200;
inline constexpr int64_t kSecondsPerWeek = 604800;

// The weeks since the epoch, rounded down, so that a moment before it lies in week -1 or earlier.
int64_t EventWeekOf(engine::DateTime now);

// The start (Unix seconds) of the first week from the one of `now` on in which that event type
// runs; nothing for a type the rotation does not hold.
std::optional<int64_t> FirstEventWeekStart(int32_t eventType, engine::DateTime now);

// The newest season of that event type that has started by `now`; nothing before its first or
// for a type the rotation does not hold.
std::optional<int64_t> LatestEventSeason(int32_t eventType, engine::DateTime now);

// The first and last second (Unix seconds) of one season of an event type; nothing for a season
// below 1 or a type the rotation does not hold.
struct EventSeasonWindow {
    int64_t start = 0;
    int64_t end = 0;
};
std::optional<EventSeasonWindow> SeasonWindowOf(int32_t eventType, int64_t season);

// The table's text at that moment: {"datas": [rows]} for the weeks from the one before `now` to
// eight after it, ordered by start, then event type.
std::string EventScheduleTableText(engine::DateTime now);

}  // namespace cb::local
