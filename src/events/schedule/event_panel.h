// The contract between the event hub and the page of one live event, and the mark of the screens
// that belong to a running event (the lobby's event button closes them when the event changes).
#pragma once
#include <cstdint>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/schedule/event_schedule_rows.h"

namespace cb {

class IEventPanel {
public:
    virtual ~IEventPanel() = default;
    // Fixed once the panel is initialised.
    virtual EEventType EventType() const = 0;
    // The hub opens on the panel with the highest.
    virtual int32_t Priority() const = 0;
    // Makes the panel visible and live; done when it shows.
    virtual engine::Task<> ShowAsync() = 0;
    // Invisible, its countdowns and tickers stopped; also on a panel never shown.
    virtual void Hide() = 0;
};

class IEventRelatedUI {
public:
    virtual ~IEventRelatedUI() = default;
};

// What every page shares: the schedule row it was given, and showing as its node's activation.
// The hub calls InitializeAsync again at each of its openings, on a panel it may have kept, so a
// page's set-up must bear being repeated.
class EventPanelBase : public engine::Component, public IEventPanel {
public:
    engine::Task<> ShowAsync() override {
        GetNode()->SetActive(true);
        return engine::Task<>::Completed();
    }
    void Hide() override { GetNode()->SetActive(false); }
    const EventScheduleSO* Schedule() const { return _schedule.get(); }

    // A page whose play must not be left (a mini game under way) holds the hub's tabs and close
    // button still; it raises the signal with its answer whenever that may have changed.
    virtual bool HoldsNavigation() const { return false; }
    engine::Signal<bool> OnNavigationHoldChanged;

protected:
    void SetSchedule(EventScheduleRef schedule) { _schedule = std::move(schedule); }

private:
    EventScheduleRef _schedule;
};

}  // namespace cb
