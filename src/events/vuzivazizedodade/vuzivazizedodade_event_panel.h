// The VuzivazizEdodade page of the event hub, which wraps the event's own screen. Only what the hub calls is
// declared so far.
#pragma once
#include "core/managers/unbuilt.h"
#include "events/schedule/event_panel.h"

namespace cb {

class VuzivazizEdodadeEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 50;
    EEventType EventType() const override { return EEventType::VuzivazizEdodade; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule) {
        UNBUILT("VuzivazizEdodade event");
        SetSchedule(std::move(schedule));
        return engine::Task<>::Completed();
    }
};

}  // namespace cb
