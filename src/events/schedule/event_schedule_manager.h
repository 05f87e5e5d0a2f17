// The calendar of timed live events: which run now and which the player may enter.
#pragma once
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "events/schedule/event_type.h"

namespace cb {

struct EventScheduleDataSO {
    EEventType eventType{};
};

class EventScheduleManager : public BaseManager {
public:
    std::vector<EventScheduleDataSO> GetActiveEventSchedules() const {
        UNBUILT("event calendar");
        return {};
    }
    // The schedule of the running event of that type that the player may enter, or none.
    const EventScheduleDataSO* GetActiveUnlockedEventByType(EEventType /*eventType*/) const {
        UNBUILT("event calendar");
        return nullptr;
    }
    // The active row of that type, or none.
    const EventScheduleDataSO* GetActiveEventByType(EEventType eventType) const {
        UNBUILT("event calendar");
        (void)eventType;
        return nullptr;
    }
};

}  // namespace cb
