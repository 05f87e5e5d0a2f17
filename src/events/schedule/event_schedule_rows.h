// The rows of the live-event calendar: one season of one event, its unlock requirements and its
// window in Unix seconds (UTC, both ends inclusive), as the balance table "EventSchedule" and the
// packed copy under "ScriptableObjects/EventSchedule" deliver them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "events/schedule/event_type.h"

namespace cb {

struct EventScheduleSO {
    int32_t index = 0;
    // Copied as the table writes it: a number that names no member is kept, and consumers ignore it.
    EEventType eventType{};
    int32_t seasonNumber = 0;
    int32_t unlockLevel = 0;
    // The normal stage to clear, counted from 2000: 3 asks for stage 2003.
    int32_t unlockStage = 0;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    FIELDS(index, eventType, seasonNumber, unlockLevel, unlockStage, startTimestamp, endTimestamp)

    bool IsInWindow(int64_t nowSeconds) const {
        return startTimestamp <= nowSeconds && nowSeconds <= endTimestamp;
    }
    // Two rows are one schedule when they are the same object or share their index.
    bool IsSameSchedule(const EventScheduleSO& other) const { return this == &other || index == other.index; }
};

// A row as the calendar hands it out: shared, so that pages and tasks may keep it.
using EventScheduleRef = std::shared_ptr<const EventScheduleSO>;

// One raw row of the balance table, key for key.
struct EventScheduleJson {
    int32_t index = 0;
    int32_t eventType = 0;
    int32_t seasonNumber = 0;
    int32_t unlockLevel = 0;
    int32_t unlockStage = 0;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    FIELDS(index, eventType, seasonNumber, unlockLevel, unlockStage, startTimestamp, endTimestamp)
};

struct EventScheduleListWrapper {
    // A null entry gives no row and is skipped.
    std::optional<std::vector<std::optional<EventScheduleJson>>> datas;
    FIELDS(datas)
};

class EventScheduleSOParser {
public:
    static EventScheduleSO FromJson(const EventScheduleJson& raw);
    // The rows of a table text; nothing when the text does not read or holds no "datas" rows.
    static std::optional<std::vector<EventScheduleSO>> FromJsonList(std::string_view text);
};

}  // namespace cb
