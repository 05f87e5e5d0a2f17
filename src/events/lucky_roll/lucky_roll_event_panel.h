// The LuckyRoll page of the event hub, for both editions: the page takes the edition of the row it
// is given. Only what the hub calls is declared so far.
#pragma once
#include "core/managers/unbuilt.h"
#include "events/schedule/event_panel.h"

namespace cb {

class LuckyRollEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 70;
    // The edition of its row; LuckyRoll before its first initialisation.
    EEventType EventType() const override {
        return Schedule() ? Schedule()->eventType : EEventType::LuckyRoll;
    }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule) {
        UNBUILT("LuckyRoll event");
        SetSchedule(std::move(schedule));
        return engine::Task<>::Completed();
    }
};

// The second edition's page, which adds nothing.
class LuckyRoll2EventPanel : public LuckyRollEventPanel {};

}  // namespace cb
