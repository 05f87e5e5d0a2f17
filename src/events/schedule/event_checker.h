// The lobby's live-event button. Once a second, after the calendar has computed the running events,
// it tells the exchange shop which events started or stopped, keeps every running event that the
// player has unlocked in its current season (each event's registered step, event_seasons.h), shows
// the button for the first event of the events' order, and closes the event hub when the event on the button
// changes or a running one changes season. It sits on a node that stays active while the button is hidden,
// since it is what shows it again.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "events/schedule/event_schedule_rows.h"
#include "events/schedule/event_seasons.h"

namespace engine {
class Button;
}  // namespace engine

namespace cb {

class EventScheduleManager;
class EventShopManager;
class PlayerDataManager;
class RedDotComponent;
class TimeManager;
class UIManager;

class EventChecker : public engine::Component, private EventSeasonHost {
public:
    static constexpr const char* kBadgeNode = "Lobby.Event";

    engine::Ref<engine::Button> button;
    FIELDS(button)

    // One tick; the seconds left in the day are not used.
    void CheckEventTime(int todayRemainTime);
    // The event the button was set up for at the last tick, if any.
    std::optional<EEventType> DisplayedEventType() const { return _currentDisplayEventType; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void CacheManagers();

    bool IsEventConditionMet(const EventScheduleSO* schedule) const;
    void UpdateEventShopActivationStates(const std::vector<EventScheduleRef>& active);
    void UpdateEventShopActivation(EEventType type, bool isActive);
    void ProcessEventSchedule(const EventScheduleRef& schedule);
    bool RunHandler(const EventScheduleRef& schedule, bool seasonChanged);
    void CloseForSeasonChange(EEventType type) override;
    void CleanupInactiveEvents(const std::set<EEventType>& processed);
    EventScheduleRef GetPriorityEventSchedule(const std::vector<EventScheduleRef>& active) const;
    void UpdateDisplayButton();
    void CloseEventPopup();
    void CloseEventHub() override;
    void SetButton(EEventType type);
    void ShowEventChangedToast(EEventType type) override;
    void OpenEventMainPopup();
    void OpenGoldenDozedovePopup();

    engine::Ref<RedDotComponent> _redDotComponent;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<EventShopManager> _eventShopManager;

    EventScheduleRef _priorityEventData;
    bool _isOpen = false;
    std::optional<EEventType> _currentDisplayEventType;
    // Kept while the component lives, across disabling.
    std::map<EEventType, int32_t> _eventSeasonNumbers;
    std::map<EEventType, bool> _eventInitialized;
    std::map<EEventType, bool> _eventShopActivationStates;
    bool _registered = false;
};

}  // namespace cb
