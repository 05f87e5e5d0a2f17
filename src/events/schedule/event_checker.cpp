/*
 * Turns the list of running events into shop notices, season steps, end steps and the state of one
 * button, all within CheckEventTime. The order matters: the set of handled types must be complete
 * before CleanupInactiveEvents ends the others, and season steps may close the hub before the
 * button is decided. The maps keep what earlier ticks saw, so that starts, stops and season
 * changes are noticed as differences. The button's own state is the displayed type together with
 * _isOpen.
 */
#include "events/schedule/event_checker.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_main_ui.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(EventChecker);

namespace {

constexpr float kEventClosedToastSeconds = 0.1f;

// Looks up a manager only while the reference is empty, so one that was not there at an earlier
// enabling is tried again at the next.
template <class T>
void FindIfMissing(engine::Ref<T>& manager) {
    if (!manager) manager = Managers::Find<T>();
}

}  // namespace

// ---------------------------------------------------------------- enabling

void EventChecker::OnEnable() {
    CacheManagers();
    // The flag keeps a single handler registered; it stays false when there is no time manager, so
    // the next enabling can register.
    if (_timeManager && !_registered) {
        _timeManager->RegisterHandlerOnTimeChanged(this,
                                                   [this](int32_t seconds) { CheckEventTime(seconds); });
        _registered = true;
    }
    // Runs a check at once, so the button does not wait for the first tick.
    CheckEventTime(0);
}

// Only the ticking stops. Since the season maps stay, a season that changed while the component
// was disabled is noticed by the check in OnEnable.
void EventChecker::OnDisable() {
    if (_timeManager && _registered) _timeManager->UnregisterHandlerOnTimeChanged(this);
    _registered = false;
}

void EventChecker::CacheManagers() {
    FindIfMissing(_eventScheduleManager);
    FindIfMissing(_timeManager);
    FindIfMissing(_uiManager);
    FindIfMissing(_playerDataManager);
    FindIfMissing(_eventShopManager);
}

// ---------------------------------------------------------------- the tick

void EventChecker::CheckEventTime(int /*todayRemainTime*/) {
    // Without a schedule manager the list is empty, which the steps below treat as every event
    // having ended.
    const std::vector<EventScheduleRef> active = _eventScheduleManager
                                                     ? _eventScheduleManager->GetActiveEventSchedules()
                                                     : std::vector<EventScheduleRef>{};
    UpdateEventShopActivationStates(active);
    std::set<EEventType> processed;
    for (const EventScheduleRef& schedule : active) {
        if (!schedule || !IsEventConditionMet(schedule.get())) continue;
        // The type is marked before its step runs, so a step that throws is not followed by the
        // end step in the same tick.
        processed.insert(schedule->eventType);
        // One event's failing manager must not stop the others, the ending step or the button:
        // it is logged, and the next row goes on.
        try {
            ProcessEventSchedule(schedule);
        } catch (const std::exception& error) {
            engine::Log::Error("the season step of {} failed: {}", engine::EnumName(schedule->eventType),
                               error.what());
        }
    }
    CleanupInactiveEvents(processed);
    _priorityEventData = GetPriorityEventSchedule(active);
    UpdateDisplayButton();
}

bool EventChecker::IsEventConditionMet(const EventScheduleSO* schedule) const {
    return EventScheduleManager::IsScheduleUnlockedFor(_playerDataManager.Get(), schedule);
}

// Every running type, unlocked or not, is active for the shop; it hears each change once.
void EventChecker::UpdateEventShopActivationStates(const std::vector<EventScheduleRef>& active) {
    std::set<EEventType> current;
    for (const EventScheduleRef& schedule : active)
        if (schedule) current.insert(schedule->eventType);
    // Types known from earlier ticks but no longer running are reported first, then the running
    // ones. A stopped type stays in the map as false, so it is not reported again on the next
    // tick.
    std::vector<EEventType> known;
    for (const auto& [type, state] : _eventShopActivationStates) known.push_back(type);
    for (EEventType type : known)
        if (!current.contains(type)) UpdateEventShopActivation(type, false);
    for (EEventType type : current) UpdateEventShopActivation(type, true);
}

// Nothing is recorded while the shop manager is missing, so once it is found the running types are
// still reported as new.
void EventChecker::UpdateEventShopActivation(EEventType type, bool isActive) {
    if (!_eventShopManager) return;
    auto known = _eventShopActivationStates.find(type);
    if (known != _eventShopActivationStates.end() && known->second == isActive) return;
    _eventShopActivationStates[type] = isActive;
    _eventShopManager->OnEventActivationChanged(type, isActive);
}

// A season changes only for a type that stays active from one tick to the next; after an event
// has ended, its managers find the new season themselves against their saved one.
void EventChecker::ProcessEventSchedule(const EventScheduleRef& schedule) {
    // With season 3 stored and the type still initialised, a row of season 4 counts as a change. A
    // type seen for the first time has previous season 0 and does not, nor does one whose end step
    // has cleared its initialised flag.
    const EEventType type = schedule->eventType;
    const int32_t newSeason = schedule->seasonNumber;
    const auto previous = _eventSeasonNumbers.find(type);
    const int32_t previousSeason = previous == _eventSeasonNumbers.end() ? 0 : previous->second;
    const auto initialized = _eventInitialized.find(type);
    const bool seasonChanged = initialized != _eventInitialized.end() && initialized->second &&
                               previousSeason != 0 && newSeason != previousSeason;
    // The season is stored only after the step returns. If the step throws, the old number stays,
    // and the same change is passed to it again on the next tick.
    if (!RunHandler(schedule, seasonChanged)) return;
    _eventSeasonNumbers[type] = newSeason;
    _eventInitialized[type] = true;
}

// An event that registers no season step is not followed from tick to tick.
bool EventChecker::RunHandler(const EventScheduleRef& schedule, bool seasonChanged) {
    const EventSeason* season = EventSeasons::Of(schedule->eventType);
    if (!season || !season->step) return false;
    season->step(*this, schedule, seasonChanged);
    return true;
}

// The hub closes whichever event changed season, but the notice is raised only for the event on
// the button. Clearing _isOpen keeps UpdateDisplayButton from closing and announcing a second time
// if the button moves to another event in the same tick.
void EventChecker::CloseForSeasonChange(EEventType type) {
    CloseEventHub();
    if (_currentDisplayEventType == type) ShowEventChangedToast(type);
    _isOpen = false;
}

// A type ends when it stops running or is no longer unlocked, as both leave it out of the
// processed set. Clearing its flag makes the end step run once for each active stretch.
void EventChecker::CleanupInactiveEvents(const std::set<EEventType>& processed) {
    for (auto& [type, initialized] : _eventInitialized) {
        if (processed.contains(type) || !initialized) continue;
        if (const EventSeason* season = EventSeasons::Of(type); season && season->end) season->end();
        initialized = false;
    }
}

// ---------------------------------------------------------------- the button

EventScheduleRef EventChecker::GetPriorityEventSchedule(const std::vector<EventScheduleRef>& active) const {
    // The registered button order decides, not the order of the active list. For each type only
    // the first active row is tested, and if it is locked the search moves to the next type.
    for (EEventType type : EventSeasons::ButtonOrder()) {
        auto first = std::find_if(active.begin(), active.end(), [&](const EventScheduleRef& schedule) {
            return schedule && schedule->eventType == type;
        });
        if (first != active.end() && IsEventConditionMet(first->get())) return *first;
    }
    return nullptr;
}

void EventChecker::UpdateDisplayButton() {
    if (!_priorityEventData) {
        _isOpen = false;
        if (button) button->GetNode()->SetActive(false);
        // The type is copied because CloseEventPopup resets it. After that reset, later ticks with
        // no event find nothing to announce, so the toast is asked for once.
        const std::optional<EEventType> shown = _currentDisplayEventType;
        CloseEventPopup();
        if (shown) ShowEventChangedToast(*shown);
        return;
    }
    const EEventType chosen = _priorityEventData->eventType;
    // While the chosen event stays the same, nothing closes and the tick only sets the button up
    // again.
    if (_isOpen && _currentDisplayEventType != chosen) {
        const std::optional<EEventType> shown = _currentDisplayEventType;
        CloseEventPopup();
        _isOpen = false;
        if (shown) ShowEventChangedToast(*shown);
    }
    SetButton(chosen);
}

void EventChecker::CloseEventPopup() {
    if (!_currentDisplayEventType) return;
    // The hub is hidden only for a type that has a page in it, but the displayed type is forgotten
    // either way.
    if (EventPages::Of(*_currentDisplayEventType)) CloseEventHub();
    _currentDisplayEventType.reset();
}

void EventChecker::CloseEventHub() {
    if (_uiManager) _uiManager->Hide<EventMainUI>();
}

void EventChecker::SetButton(EEventType type) {
    if (button) {
        // This runs on each tick that has an event, so the old handlers are cleared first;
        // otherwise one click would call the handler once for every tick passed.
        button->onClick.Clear();
        if (!_redDotComponent) {
            _redDotComponent =
                engine::Ref<RedDotComponent>(button->GetNode()->GetOrAddComponent<RedDotComponent>());
            _redDotComponent->SetNodeID(kBadgeNode);
        }
        button->GetNode()->SetActive(true);
        if (type == EEventType::FindGoldenDozedove)
            button->OnClick(this, &EventChecker::OpenGoldenDozedovePopup);
        else
            button->OnClick(this, &EventChecker::OpenEventMainPopup);
    }
    // Covers every page that asks to be checked with the button, not only the chosen event's, and
    // runs even when no button is set.
    for (const EventPage* page : EventPages::All())
        if (page->checkBadges && page->checkedWithButton) page->checkBadges();
    _currentDisplayEventType = type;
    _isOpen = true;
}

// The hub has just been hidden when this runs, and a hidden screen leaves the open set at once:
// the toast shows only while another event screen is still open.
void EventChecker::ShowEventChangedToast(EEventType /*type*/) {
    if (_uiManager && _uiManager->HasOpenUIWithInterface<IEventRelatedUI>())
        ToastManager::ShowToast(UIText::Get("toast_event_closed"), kEventClosedToastSeconds,
                                ToastType::Default);
}

void EventChecker::OpenEventMainPopup() {
    AudioUtils::PlayButtonClick(1);
    // No event type is passed, so the hub opens on its default page and not necessarily on the
    // button's event.
    if (_uiManager) _uiManager->Show<EventMainUI>();
}

void EventChecker::OpenGoldenDozedovePopup() {
    AudioUtils::PlayButtonClick(1);
    if (_uiManager) _uiManager->Show<EventMainUI>();
}

}  // namespace cb
