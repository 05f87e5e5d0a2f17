// The main screen's live-event entries: the RevoruzeDazer conveyor, the returning player's event,
// the half anniversary and the event hub. Each asks its event's manager whether it runs; without
// the manager its button stays hidden, and the hub's button does nothing.
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "events/half_anniversary/half_anniversary_badges.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/return_event/return_event_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_badges.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kEventClosedToastSeconds = 0.1f;
constexpr float kEventLockedToastSeconds = 2.0f;

void ShowEventClosed() {
    ToastManager::ShowToast(UIText::Get("toast_event_closed"), kEventClosedToastSeconds, ToastType::Default);
}

void ShowEventLocked(const EventScheduleSO& schedule) {
    ToastManager::ShowToast(UIText::Format("toast_event_hub_locked", {std::to_string(schedule.unlockLevel),
                                                                      std::to_string(schedule.unlockStage)}),
                            kEventLockedToastSeconds, ToastType::Default);
}

// Only these two events live in the hub; the others have entries of their own.
bool IsHubEvent(const EventScheduleRef& schedule) {
    return schedule && (schedule->eventType == EEventType::VuzivazizEdodade ||
                        schedule->eventType == EEventType::CurtainCall);
}

}  // namespace

void LobbyMainUI::SetupEventButtons() {
    BindButton(_revoruzeDazerLobbyButton, &LobbyMainUI::OnRevoruzeDazerLobbyButtonClicked);
    BindButton(_returnEventButton, &LobbyMainUI::OnReturnEventButtonClicked);
    BindButton(_halfAnniversaryButton, &LobbyMainUI::OnHalfAnniversaryButtonClicked);
    BindButton(_eventButton, &LobbyMainUI::OnEventButtonClicked);
    UpdateRevoruzeDazerLobbyButtonVisibility();
    UpdateReturnEvent();
    RefreshHalfAnniversaryButtonAsync().Forget();
    // These listeners end with this screen, their owner. The conveyor's button follows its event,
    // which the calendar's checker starts and ends while the lobby stands.
    if (auto conveyor = Managers::Find<RevoruzeDazerManager>())
        conveyor->OnStateChanged.Connect(this, &LobbyMainUI::UpdateRevoruzeDazerLobbyButtonVisibility);
    if (auto returning = Managers::Find<ReturnEventManager>())
        returning->OnProgressChanged.Connect(this, &LobbyMainUI::UpdateReturnEventRedDot);
    if (auto anniversary = Managers::Find<HalfAnniversaryManager>())
        anniversary->OnProgressChanged.Connect(this, &LobbyMainUI::OnHalfAnniversaryProgressChanged);
    EventManager::Subscribe(GameEventType::DateChanged, this, &LobbyMainUI::UpdateReturnEvent);
}

void LobbyMainUI::UnsubscribeEventButtons() {
    EventManager::Unsubscribe(GameEventType::DateChanged, this, &LobbyMainUI::UpdateReturnEvent);
}

// ---- RevoruzeDazer

void LobbyMainUI::UpdateRevoruzeDazerLobbyButtonVisibility() {
    if (!_revoruzeDazerLobbyButton) return;
    auto event = Managers::Find<RevoruzeDazerManager>();
    const bool shown = event && event->IsEventActive();
    _revoruzeDazerLobbyButton->GetNode()->SetActive(shown);
    if (!shown) return;
    if (auto* badges = FeatureBadges::Find<RevoruzeDazerBadges>()) badges->CheckAll();
}

void LobbyMainUI::OnRevoruzeDazerLobbyButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    EventScheduleManager* calendar = FindEventCalendar();
    if (calendar && calendar->GetActiveEventByType(EEventType::RevoruzeDazer))
        ScreenRegistry::ShowByName("RevoruzeDazerEventUI");
}

// ---- The returning player's event

void LobbyMainUI::UpdateReturnEvent() {
    UpdateReturnEventButtonVisibility();
    UpdateReturnEventRedDot();
}

void LobbyMainUI::UpdateReturnEventButtonVisibility() {
    if (!_returnEventButton) return;
    auto event = Managers::Find<ReturnEventManager>();
    if (!event) {
        _returnEventButton->GetNode()->SetActive(false);
        return;
    }
    // A player who qualifies starts the event by coming to the lobby.
    event->TryActivateForReturningUser();
    _returnEventButton->GetNode()->SetActive(event->IsActivated() && !event->IsExpired());
}

// This badge has no node: the screen lights it itself, and an expired event never shows it.
void LobbyMainUI::UpdateReturnEventRedDot() {
    if (!_returnEventButton) return;
    if (!_returnEventRedDot)
        _returnEventRedDot = engine::Ref(RedDotComponent::GetOrAdd(_returnEventButton->GetNode()));
    auto event = Managers::Find<ReturnEventManager>();
    _returnEventRedDot->SetRedDotActive(event && event->IsActivated() && !event->IsExpired() &&
                                        event->HasAnyClaimableReward());
}

void LobbyMainUI::OnReturnEventButtonClicked() {
    if (auto event = Managers::Find<ReturnEventManager>()) event->TryLogFirstEventOpen();
    ScreenRegistry::ShowByName("ReturnEventUI");
}

// ---- The half anniversary

// Shows what the manager knows at once, and again after its server refresh.
engine::Task<> LobbyMainUI::RefreshHalfAnniversaryButtonAsync() {
    engine::Ref<HalfAnniversaryManager> event = Managers::Find<HalfAnniversaryManager>();
    if (!event) {
        if (_halfAnniversaryButton) _halfAnniversaryButton->GetNode()->SetActive(false);
        co_return;
    }
    if (_halfAnniversaryButton) _halfAnniversaryButton->GetNode()->SetActive(event->IsLobbyButtonVisible());
    engine::Ref<LobbyMainUI> self(this);
    try {
        co_await event->RefreshFromServerAsync();
    } catch (const std::exception& error) {
        engine::Log::Debug("the half anniversary's lobby button stays as it was: {}", error.what());
        co_return;
    }
    if (!self || !_halfAnniversaryButton || !event) co_return;
    _halfAnniversaryButton->GetNode()->SetActive(event->IsLobbyButtonVisible());
    if (auto* badges = FeatureBadges::Find<HalfAnniversaryBadges>()) badges->CheckAll();
}

void LobbyMainUI::UpdateHalfAnniversaryButtonVisibility() {
    if (!_halfAnniversaryButton) return;
    auto event = Managers::Find<HalfAnniversaryManager>();
    _halfAnniversaryButton->GetNode()->SetActive(event && event->IsLobbyButtonVisible());
}

void LobbyMainUI::OnHalfAnniversaryProgressChanged() {
    UpdateHalfAnniversaryButtonVisibility();
    if (auto* badges = FeatureBadges::Find<HalfAnniversaryBadges>()) badges->CheckAll();
}

void LobbyMainUI::OnHalfAnniversaryButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    auto event = Managers::Find<HalfAnniversaryManager>();
    if (!event || !event->IsLobbyButtonVisible()) {
        ShowEventClosed();
        UpdateHalfAnniversaryButtonVisibility();
        return;
    }
    ScreenRegistry::ShowByName("HalfAnniversaryUI");
}

// ---- The event hub

EventScheduleManager* LobbyMainUI::FindEventCalendar() {
    if (!_eventScheduleManager) _eventScheduleManager = Managers::Find<EventScheduleManager>();
    return _eventScheduleManager.Get();
}

void LobbyMainUI::OnEventButtonClicked() {
    EventScheduleManager* calendar = FindEventCalendar();
    if (!calendar) return ComingSoon::Say("the event calendar");
    const std::vector<EventScheduleRef> running = calendar->GetActiveEventSchedules();
    if (std::none_of(running.begin(), running.end(), IsHubEvent)) return ShowEventClosed();
    // A player below every running event's unlock would meet an empty hub: say what opens it.
    const EventScheduleSO* nearest = nullptr;
    for (const EventScheduleRef& schedule : running) {
        if (!IsHubEvent(schedule)) continue;
        if (calendar->IsScheduleUnlockedForPlayer(schedule.get())) {
            nearest = nullptr;
            break;
        }
        if (!nearest || schedule->unlockLevel < nearest->unlockLevel) nearest = schedule.get();
    }
    if (nearest) return ShowEventLocked(*nearest);
    PlayClick();
    ScreenRegistry::ShowByName("EventMainUI");
}

}  // namespace cb
