#include "events/schedule/event_checker.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_main_ui.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(EventChecker);

namespace {

constexpr float kEventClosedToastSeconds = 0.1f;
constexpr const char* kRevoruzeDazerScreen = "RevoruzeDazerEventUI";

// The order in which events that stopped are ended.
constexpr EEventType kEndingOrder[] = {
    EEventType::VuzivazizEdodade, EEventType::CurtainCall, EEventType::FindGoldenDozedove,
    EEventType::LuckyRoll,        EEventType::LuckyRoll2,  EEventType::LuckyCapsule,
    EEventType::LuckyMinion,      EEventType::Zozavuzu,    EEventType::BurgerPyramid,
    EEventType::RevoruzeDazer,
};

// The events whose pages live in the hub: a change of the one shown closes it.
bool IsHubEvent(EEventType type) {
    switch (type) {
        case EEventType::FindGoldenDozedove:
        case EEventType::VuzivazizEdodade:
        case EEventType::CurtainCall:
        case EEventType::LuckyRoll:
        case EEventType::LuckyRoll2:
        case EEventType::LuckyMinion:
        case EEventType::LuckyCapsule:
        case EEventType::Zozavuzu:
        case EEventType::BurgerPyramid:
            return true;
        default:
            return false;
    }
}

template <class T>
void FindIfMissing(engine::Ref<T>& manager) {
    if (!manager) manager = Managers::Find<T>();
}

}  // namespace

// ---------------------------------------------------------------- enabling

void EventChecker::OnEnable() {
    CacheManagers();
    if (_timeManager && !_registered) {
        _timeManager->RegisterHandlerOnTimeChanged(this,
                                                   [this](int32_t seconds) { CheckEventTime(seconds); });
        _registered = true;
    }
    CheckEventTime(0);
}

void EventChecker::OnDisable() {
    if (_timeManager && _registered) _timeManager->UnregisterHandlerOnTimeChanged(this);
    _registered = false;
}

void EventChecker::CacheManagers() {
    FindIfMissing(_eventScheduleManager);
    FindIfMissing(_eventDozedoveManager);
    FindIfMissing(_vuzivazizEdodadeManager);
    FindIfMissing(_curtainCallManager);
    FindIfMissing(_luckyRollManager);
    FindIfMissing(_luckyCapsuleManager);
    FindIfMissing(_luckyMinionManager);
    FindIfMissing(_zozavuzuManager);
    FindIfMissing(_burgerPyramidManager);
    FindIfMissing(_revoruzeDazerManager);
    FindIfMissing(_timeManager);
    FindIfMissing(_uiManager);
    FindIfMissing(_playerDataManager);
    FindIfMissing(_redDotManager);
    FindIfMissing(_eventShopManager);
}

// ---------------------------------------------------------------- the tick

void EventChecker::CheckEventTime(int /*todayRemainTime*/) {
    const std::vector<EventScheduleRef> active = _eventScheduleManager
                                                     ? _eventScheduleManager->GetActiveEventSchedules()
                                                     : std::vector<EventScheduleRef>{};
    UpdateEventShopActivationStates(active);
    std::set<EEventType> processed;
    for (const EventScheduleRef& schedule : active) {
        if (!schedule || !IsEventConditionMet(schedule.get())) continue;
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
    if (!schedule || !_playerDataManager) return false;
    if (_playerDataManager->CurrentLevel < schedule->unlockLevel) return false;
    const int32_t stage = schedule->unlockStage + EventScheduleManager::EVENT_UNLOCK_STAGE_ID_OFFSET;
    const auto& records = _playerDataManager->StageClearRecords();
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.stageID == stage; });
}

// Every running type, unlocked or not, is active for the shop; it hears each change once.
void EventChecker::UpdateEventShopActivationStates(const std::vector<EventScheduleRef>& active) {
    std::set<EEventType> current;
    for (const EventScheduleRef& schedule : active)
        if (schedule) current.insert(schedule->eventType);
    std::vector<EEventType> known;
    for (const auto& [type, state] : _eventShopActivationStates) known.push_back(type);
    for (EEventType type : known)
        if (!current.contains(type)) UpdateEventShopActivation(type, false);
    for (EEventType type : current) UpdateEventShopActivation(type, true);
}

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
    const EEventType type = schedule->eventType;
    const int32_t newSeason = schedule->seasonNumber;
    const auto previous = _eventSeasonNumbers.find(type);
    const int32_t previousSeason = previous == _eventSeasonNumbers.end() ? 0 : previous->second;
    const auto initialized = _eventInitialized.find(type);
    const bool seasonChanged = initialized != _eventInitialized.end() && initialized->second &&
                               previousSeason != 0 && newSeason != previousSeason;
    if (!RunHandler(schedule, seasonChanged)) return;
    _eventSeasonNumbers[type] = newSeason;
    _eventInitialized[type] = true;
}

bool EventChecker::RunHandler(const EventScheduleRef& schedule, bool seasonChanged) {
    switch (schedule->eventType) {
        case EEventType::FindGoldenDozedove:
            ProcessDozedoveEvent(*schedule);
            return true;
        case EEventType::VuzivazizEdodade:
            ProcessVuzivazizEdodadeEvent(*schedule, seasonChanged);
            return true;
        case EEventType::CurtainCall:
            ProcessCurtainCallEvent(schedule, seasonChanged);
            return true;
        case EEventType::LuckyRoll:
        case EEventType::LuckyRoll2:
            ProcessLuckyRollEvent(*schedule, seasonChanged);
            return true;
        case EEventType::LuckyMinion:
            ProcessLuckyMinionEvent(*schedule, seasonChanged);
            return true;
        case EEventType::LuckyCapsule:
            ProcessLuckyCapsuleEvent(*schedule, seasonChanged);
            return true;
        case EEventType::Zozavuzu:
            ProcessZozavuzuEvent(*schedule, seasonChanged);
            return true;
        case EEventType::BurgerPyramid:
            ProcessBurgerPyramidEvent(*schedule, seasonChanged);
            return true;
        case EEventType::RevoruzeDazer:
            ProcessRevoruzeDazerEvent(*schedule, seasonChanged);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- the handlers

void EventChecker::CloseForSeasonChange(EEventType type) {
    CloseEventHub();
    if (_currentDisplayEventType == type) ShowEventChangedToast(type);
    _isOpen = false;
}

void EventChecker::ProcessDozedoveEvent(const EventScheduleSO& schedule) {
    if (!_eventDozedoveManager) return;
    if (_eventDozedoveManager->GetPlayerCurrentSeasonNumber() != schedule.seasonNumber) {
        CloseEventHub();
        _eventDozedoveManager->ResetDozedoveData();
        _eventDozedoveManager->SetDozedoveEventSeasonNumber(schedule.seasonNumber);
        _eventDozedoveManager->SaveDozedoveData().Forget();
    }
    _eventDozedoveManager->SetDozedoveEventEndTime(schedule.endTimestamp);
}

void EventChecker::ProcessVuzivazizEdodadeEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_vuzivazizEdodadeManager) return;
    if (seasonChanged) CloseForSeasonChange(EEventType::VuzivazizEdodade);
    _vuzivazizEdodadeManager->PrepareQuestsForSeason(schedule.seasonNumber);
}

// Its season change runs without the manager too; only the entry needs it.
void EventChecker::ProcessCurtainCallEvent(const EventScheduleRef& schedule, bool seasonChanged) {
    if (seasonChanged) CloseForSeasonChange(EEventType::CurtainCall);
    if (_curtainCallManager) _curtainCallManager->TryEnterFromScheduleAsync(schedule).Forget();
}

// Nothing at all while the manager runs the other edition.
void EventChecker::ProcessLuckyRollEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_luckyRollManager) return;
    if (_luckyRollManager->IsEventActive() && _luckyRollManager->ActiveEventType() != schedule.eventType)
        return;
    if (seasonChanged) CloseForSeasonChange(schedule.eventType);
    _luckyRollManager->PrepareForSeasonAsync(schedule.seasonNumber, schedule.eventType).Forget();
}

void EventChecker::ProcessLuckyMinionEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_luckyMinionManager) return;
    if (seasonChanged) CloseForSeasonChange(EEventType::LuckyMinion);
    _luckyMinionManager->PrepareForSeasonAsync(schedule.seasonNumber).Forget();
}

void EventChecker::ProcessLuckyCapsuleEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_luckyCapsuleManager) return;
    if (seasonChanged) CloseForSeasonChange(EEventType::LuckyCapsule);
    _luckyCapsuleManager->PrepareForSeasonAsync(schedule.seasonNumber).Forget();
}

void EventChecker::ProcessZozavuzuEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_zozavuzuManager) return;
    if (seasonChanged) CloseForSeasonChange(EEventType::Zozavuzu);
    _zozavuzuManager->PrepareForSeasonAsync(schedule.seasonNumber).Forget();
}

void EventChecker::ProcessBurgerPyramidEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_burgerPyramidManager) return;
    if (seasonChanged) CloseForSeasonChange(EEventType::BurgerPyramid);
    _burgerPyramidManager->PrepareForSeasonAsync(schedule.seasonNumber, EEventType::BurgerPyramid).Forget();
}

// Its screen is not in the hub: a new season closes that screen, whatever the button shows.
void EventChecker::ProcessRevoruzeDazerEvent(const EventScheduleSO& schedule, bool seasonChanged) {
    if (!_revoruzeDazerManager) return;
    if (seasonChanged) {
        if (const auto* screen = ScreenRegistry::FindByName(kRevoruzeDazerScreen); screen && _uiManager)
            _uiManager->HideScreenAsync(screen->type, {}).Forget();
        ShowEventChangedToast(EEventType::RevoruzeDazer);
    }
    _revoruzeDazerManager->PrepareForSeasonAsync(schedule.seasonNumber).Forget();
}

void EventChecker::CleanupInactiveEvents(const std::set<EEventType>& processed) {
    for (EEventType type : kEndingOrder) {
        auto initialized = _eventInitialized.find(type);
        if (processed.contains(type) || initialized == _eventInitialized.end() || !initialized->second)
            continue;
        if (type == EEventType::VuzivazizEdodade && _vuzivazizEdodadeManager)
            _vuzivazizEdodadeManager->SuspendQuestsForSeasonEnd();
        initialized->second = false;
    }
}

// ---------------------------------------------------------------- the button

EventScheduleRef EventChecker::GetPriorityEventSchedule(const std::vector<EventScheduleRef>& active) const {
    for (EEventType type : LobbyEventOrder) {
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
        const std::optional<EEventType> shown = _currentDisplayEventType;
        CloseEventPopup();
        if (shown) ShowEventChangedToast(*shown);
        return;
    }
    const EEventType chosen = _priorityEventData->eventType;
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
    if (IsHubEvent(*_currentDisplayEventType)) CloseEventHub();
    _currentDisplayEventType.reset();
}

void EventChecker::CloseEventHub() {
    if (_uiManager) _uiManager->Hide<EventMainUI>();
}

void EventChecker::SetButton(EEventType type) {
    if (button) {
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
    if (_redDotManager) {
        _redDotManager->CheckEventDozedoveFreeDrawAvailability();
        _redDotManager->CheckVuzivazizEdodadeAvailability();
        _redDotManager->CheckLuckyRollAvailability();
        _redDotManager->CheckLuckyRoll2Availability();
        _redDotManager->CheckLuckyCapsuleAvailability();
        _redDotManager->CheckLuckyMinionAvailability();
        _redDotManager->CheckZozavuzuAvailability();
        _redDotManager->CheckBurgerPyramidAvailability();
    }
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
    if (_uiManager) _uiManager->Show<EventMainUI>();
}

void EventChecker::OpenGoldenDozedovePopup() {
    AudioUtils::PlayButtonClick(1);
    if (_uiManager) _uiManager->Show<EventMainUI>();
}

}  // namespace cb
