// The calendar of timed live events: which run now and which the player may enter.
#pragma once
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "events/schedule/event_type.h"

namespace cb {

// One row of the event calendar.
struct EventScheduleSO {
    EEventType eventType{};
};

class EventScheduleManager : public BaseManager {
public:
    std::vector<EventScheduleSO> GetActiveEventSchedules() const {
        UNBUILT("event calendar");
        return {};
    }
    // The schedule of the running event of that type that the player may enter, or none.
    const EventScheduleSO* GetActiveUnlockedEventByType(EEventType /*eventType*/) const {
        UNBUILT("event calendar");
        return nullptr;
    }
    // The active row of that type, or none.
    const EventScheduleSO* GetActiveEventByType(EEventType eventType) const {
        UNBUILT("event calendar");
        (void)eventType;
        return nullptr;
    }
};

}  // namespace cb
