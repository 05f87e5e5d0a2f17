// A ticket event's pass popup over its manager's pass: the popup finds the manager, reads its pass
// and shows the time left to the end of the event's running schedule.
#pragma once
#include <string>

#include "core/managers/managers.h"
#include "engine/object/ref.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/event_pass_popup.h"
#include "events/schedule/event_type.h"

namespace cb {

template <class Manager>
class EventPassPopupOf : public EventPassPopup {
public:
    EventPass* Pass() const override { return _manager ? _manager->PassService() : nullptr; }

protected:
    virtual EEventType EventKind() const = 0;
    // Whether the popup fills after the event's schedule has ended.
    virtual bool FillsAfterTheEnd() const { return true; }

    bool FindOwner() override {
        _manager = Managers::Find<Manager>();
        return _manager && _manager->IsInitialized() && (FillsAfterTheEnd() || _manager->IsEventActive());
    }
    std::string RemainingTimeText() const override { return event_page::ScheduleCountdownText(EventKind()); }

private:
    engine::Ref<Manager> _manager;
};

}  // namespace cb
