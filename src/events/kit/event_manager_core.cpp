/*
 * Keeps the state of an event's manager that does not depend on its record type, and turns two bus
 * events into calls on the record half and the hooks. Bind must come before the calendar, saves or
 * clock are used; until then the queries answer false or empty. A preparation also needs the
 * initialized mark.
 */
#include "events/kit/event_manager_core.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {

EventManagerState::EventManagerState(EEventType eventType, EventManagerHooks hooks)
    : _eventType(eventType), _hooks(std::move(hooks)) {}

// The bus was handed this object's address, so the subscriptions must end with it.
EventManagerState::~EventManagerState() { Unbind(); }

void EventManagerState::Bind() {
    _calendar = Managers::Find<EventScheduleManager>();
    _saves = Managers::Find<SaveDataManager>();
    _clock = Managers::Find<ServerTimeManager>();
    // A repeated Bind looks the services up afresh but never subscribes twice.
    if (_bound) return;
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &EventManagerState::OnScheduleEnded);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this, &EventManagerState::OnDailyReset);
    _bound = true;
}

void EventManagerState::Unbind() {
    if (!_bound) return;
    EventManager::Unsubscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                           &EventManagerState::OnScheduleEnded);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &EventManagerState::OnDailyReset);
    _bound = false;
}

bool EventManagerState::IsScheduleRunning() const {
    if (!_active || !_calendar) return false;
    for (const EventScheduleRef& schedule : _calendar->GetActiveEventSchedules())
        if (schedule && schedule->eventType == _eventType) return true;
    return false;
}

std::optional<EventManagerState::Preparing> EventManagerState::BeginPreparation() {
    if (!_initialized || _preparing) return std::nullopt;
    // The guard points at this object's own flag, so it must not outlive the object.
    return std::optional<Preparing>(std::in_place, _preparing);
}

std::optional<engine::DateTime> EventManagerState::TodayUnscaled() const {
    return Today(EventDayClock::Unscaled);
}

std::optional<engine::DateTime> EventManagerState::Today(EventDayClock clock) const {
    // Without a clock the day is empty, and CatchUpDay then leaves the record's stamp alone.
    if (!_clock) return std::nullopt;
    return (clock == EventDayClock::Unscaled ? _clock->NowUnscaled() : _clock->Now()).Date();
}

void EventManagerState::OnDailyReset(const TimeEventData& /*data*/) {
    // A day that passes while inactive leaves the stamp behind, which lets the next preparation's
    // CatchUpDay notice it.
    if (_active) OnBusDay();
}

void EventManagerState::OnScheduleEnded(const EventScheduleEndedEventData& data) {
    if (!data.Schedule || data.Schedule->eventType != _eventType) return;
    // Lowered before the hook runs, so the hook already finds the event inactive.
    _active = false;
    if (_hooks.scheduleEnded) _hooks.scheduleEnded();
}

}  // namespace cb
