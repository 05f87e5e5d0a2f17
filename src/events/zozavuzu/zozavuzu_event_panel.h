// The Zozavuzu page of the event hub. Only what the hub calls is declared so far.
#pragma once
#include "core/managers/unbuilt.h"
#include "events/schedule/event_panel.h"

namespace cb {

class ZozavuzuEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 110;
    EEventType EventType() const override { return EEventType::Zozavuzu; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and wires the page, leaving it hidden.
    engine::Task<> InitializeAsync(EventScheduleRef schedule) {
        UNBUILT("Zozavuzu event");
        SetSchedule(std::move(schedule));
        return engine::Task<>::Completed();
    }
};

}  // namespace cb
