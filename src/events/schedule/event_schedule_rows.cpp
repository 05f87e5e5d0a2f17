/*
 * Turns the text of the schedule table into typed rows. `FromJsonList` reads the text into a
 * wrapper of optional raw rows, and `FromJson` copies each one that is present. Whatever goes
 * wrong ends in `nullopt`, so a caller that gets a list can count on at least one row.
 */
#include "events/schedule/event_schedule_rows.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/records/record_json.h"
#include "events/schedule/event_schedule_manager.h"

namespace cb {

namespace {

// The packed fallback is a folder of row files, read in path order.
const bool kRegistered = [] {
    // The lambda runs once, when the constant is initialised; the bool exists only to give these
    // calls a place at namespace scope.
    RegisterRowAsset<EventScheduleSO>("event schedule row");
    ResourceManager::RegisterAlias(std::string(EventScheduleManager::kPackedRowsFolder),
                                   "tables/events/schedule");
    return true;
}();

}  // namespace

EventScheduleSO EventScheduleSOParser::FromJson(const EventScheduleJson& raw) {
    EventScheduleSO row;
    row.index = raw.index;
    // An unchecked cast: 14 stays 14 although the enum ends at 13.
    row.eventType = static_cast<EEventType>(raw.eventType);
    row.seasonNumber = raw.seasonNumber;
    row.unlockLevel = raw.unlockLevel;
    row.unlockStage = raw.unlockStage;
    row.startTimestamp = raw.startTimestamp;
    row.endTimestamp = raw.endTimestamp;
    return row;
}

std::optional<std::vector<EventScheduleSO>> EventScheduleSOParser::FromJsonList(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        const auto wrapper = engine::ReadJsonText<EventScheduleListWrapper>(text);
        if (!wrapper.datas || wrapper.datas->empty()) return std::nullopt;
        std::vector<EventScheduleSO> rows;
        for (const std::optional<EventScheduleJson>& raw : *wrapper.datas)
            if (raw) rows.push_back(FromJson(*raw));
        // A list such as `[null, null]` passes the test above yet yields no row, so emptiness is
        // tested again here.
        if (rows.empty()) return std::nullopt;
        return rows;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace cb
