// The golden-Dozedove page of the event hub, which wraps the event's own screen. Only what the hub calls is
// declared so far.
#pragma once
#include "core/managers/unbuilt.h"
#include "events/schedule/event_panel.h"

namespace cb {

class DozedoveEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 80;
    EEventType EventType() const override { return EEventType::FindGoldenDozedove; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule) {
        UNBUILT("golden Dozedove");
        SetSchedule(std::move(schedule));
        return engine::Task<>::Completed();
    }
};

}  // namespace cb
