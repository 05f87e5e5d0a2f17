// The lobby's live-event button. Once a second, after the calendar has computed the running events,
// it tells the exchange shop which events started or stopped, keeps every running event that the
// player has unlocked in its current season, shows the button for the first event of a fixed order,
// and closes the event hub when the event on the button changes or a running one changes season.
// It sits on a node that stays active while the button is hidden, since it is what shows it again.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "events/schedule/event_schedule_rows.h"

namespace engine {
class Button;
}  // namespace engine

namespace cb {

class BurgerPyramidManager;
class CurtainCallManager;
class EventDozedoveManager;
class EventScheduleManager;
class EventShopManager;
class LuckyCapsuleManager;
class LuckyMinionManager;
class LuckyRollManager;
class PlayerDataManager;
class RedDotComponent;
class RedDotManager;
class RevoruzeDazerManager;
class TimeManager;
class UIManager;
class VuzivazizEdodadeManager;
class ZozavuzuManager;

class EventChecker : public engine::Component {
public:
    static constexpr const char* kBadgeNode = "Lobby.Event";
    // Which running event the button shows: the first of these that the player has unlocked.
    static constexpr EEventType LobbyEventOrder[] = {
        EEventType::CurtainCall,      EEventType::LuckyRoll,          EEventType::LuckyRoll2,
        EEventType::LuckyCapsule,     EEventType::BurgerPyramid,      EEventType::LuckyMinion,
        EEventType::VuzivazizEdodade, EEventType::FindGoldenDozedove, EEventType::Zozavuzu,
    };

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
    void ProcessDozedoveEvent(const EventScheduleSO& schedule);
    void ProcessVuzivazizEdodadeEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessCurtainCallEvent(const EventScheduleRef& schedule, bool seasonChanged);
    void ProcessLuckyRollEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessLuckyMinionEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessLuckyCapsuleEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessZozavuzuEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessBurgerPyramidEvent(const EventScheduleSO& schedule, bool seasonChanged);
    void ProcessRevoruzeDazerEvent(const EventScheduleSO& schedule, bool seasonChanged);
    // What a season change of a hub event does: the hub closes and the button is set up again.
    void CloseForSeasonChange(EEventType type);
    void CleanupInactiveEvents(const std::set<EEventType>& processed);
    EventScheduleRef GetPriorityEventSchedule(const std::vector<EventScheduleRef>& active) const;
    void UpdateDisplayButton();
    void CloseEventPopup();
    void CloseEventHub();
    void SetButton(EEventType type);
    void ShowEventChangedToast(EEventType type);
    void OpenEventMainPopup();
    void OpenGoldenDozedovePopup();

    engine::Ref<RedDotComponent> _redDotComponent;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    engine::Ref<VuzivazizEdodadeManager> _vuzivazizEdodadeManager;
    engine::Ref<CurtainCallManager> _curtainCallManager;
    engine::Ref<LuckyRollManager> _luckyRollManager;
    engine::Ref<LuckyCapsuleManager> _luckyCapsuleManager;
    engine::Ref<LuckyMinionManager> _luckyMinionManager;
    engine::Ref<ZozavuzuManager> _zozavuzuManager;
    engine::Ref<BurgerPyramidManager> _burgerPyramidManager;
    engine::Ref<RevoruzeDazerManager> _revoruzeDazerManager;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<RedDotManager> _redDotManager;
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
