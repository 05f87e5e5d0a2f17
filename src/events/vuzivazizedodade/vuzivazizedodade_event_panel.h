// The watering event's page of the event hub: a holder of the event's main screen, which shows and
// hides with it. Showing it also brings the manager into the season the calendar announces.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "events/schedule/event_panel.h"

namespace cb {

class VuzivazizEdodadeManager;
class VuzivazizEdodadeUI;

class VuzivazizEdodadeEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 50;

    engine::Ref<VuzivazizEdodadeUI> _vuzivazizEdodadeUI;
    FIELDS(_vuzivazizEdodadeUI)

    EEventType EventType() const override { return EEventType::VuzivazizEdodade; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and finds the main screen, leaving the page hidden; repeatable.
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    // The main screen refreshes as it shows, before the season is prepared.
    engine::Task<> ShowAsync() override;

private:
    engine::Ref<VuzivazizEdodadeManager> _vuzivazizEdodadeManager;
    bool _isOpened = false;
};

}  // namespace cb
