// The Zozavuzu roulette's target kind of each season, as the balance table "JackpotTargetData":
// one row for each Zozavuzu season that the calendar hands out at that moment, the five kinds
// (currency, hero skin, unit skin, minion, relic) taking turns by season number. An operator's
// edit of the table freezes it as it does the calendar.
#include "engine/records/json.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/event_schedule_table.h"

namespace cb::local {
namespace {

constexpr int64_t kZozavuzuEventType = 10;
constexpr int64_t kTargetKinds = 5;

std::string JackpotTargetTableText(engine::DateTime now) {
    const engine::Json schedule = engine::Json::Parse(EventScheduleTableText(now));
    engine::Json list = engine::Json::MakeArray();
    for (const engine::Json& row : schedule["datas"].AsArray()) {
        if (row["eventType"].AsInt() != kZozavuzuEventType) continue;
        const int64_t season = row["seasonNumber"].AsInt();
        engine::Json entry = engine::Json::MakeObject();
        entry["season"] = season;
        entry["target"] = season % kTargetKinds;
        list.Push(std::move(entry));
    }
    engine::Json table = engine::Json::MakeObject();
    table["datas"] = std::move(list);
    return table.Dump();
}

const BuiltTableRegistration kTargets("JackpotTargetData", &JackpotTargetTableText);

}  // namespace
}  // namespace cb::local
