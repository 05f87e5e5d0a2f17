// The special-price shop's schedule, written from the server's clock when it is served so that it
// never runs out: season n is the n-th week since the calendar's first Monday, from that Monday
// 00:00 UTC to the next; its theme takes turns (minions, keys, relics); each season has one
// schedule for every player and one from level 15.
#include <cstdint>

#include "engine/records/json.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/event_schedule_table.h"

namespace cb::local {
namespace {

constexpr int64_t kThemes = 3;
constexpr int32_t kRequiredLevels[] = {1, 15};
// The seasons served around the current one, so that a clock crossing Monday finds the next.
constexpr int64_t kSeasonsBefore = 1;
constexpr int64_t kSeasonsAfter = 3;

std::string ScheduleTableText(engine::DateTime now) {
    const int64_t current = EventWeekOf(now);
    engine::Json rows = engine::Json::MakeArray();
    for (int64_t season = current - kSeasonsBefore; season <= current + kSeasonsAfter; ++season) {
        if (season < 0) continue;
        const int64_t start = kEventWeekEpoch + season * kSecondsPerWeek;
        for (size_t i = 0; i < std::size(kRequiredLevels); ++i) {
            engine::Json row = engine::Json::MakeObject();
            row["scheduleID"] = season * 10 + static_cast<int64_t>(i);
            row["season"] = season;
            row["theme"] = season % kThemes;
            row["startTimestamp"] = start;
            row["endTimestamp"] = start + kSecondsPerWeek;
            row["requiredLevel"] = kRequiredLevels[i];
            rows.Push(std::move(row));
        }
    }
    engine::Json table = engine::Json::MakeObject();
    table["datas"] = std::move(rows);
    return table.Dump();
}

const BuiltTableRegistration kSchedule("SpecialPriceShopScheduleData", &ScheduleTableText);

}  // namespace
}  // namespace cb::local
