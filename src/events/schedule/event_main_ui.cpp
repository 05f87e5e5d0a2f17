#include "events/schedule/event_main_ui.h"

#include <algorithm>
#include <typeinfo>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "events/burger_pyramid/burger_pyramid_event_panel.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_event_panel.h"
#include "events/dozedove/dozedove_event_panel.h"
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_event_panel.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_tab_button.h"
#include "events/vuzivazizedodade/vuzivazizedodade_event_panel.h"
#include "events/zozavuzu/zozavuzu_event_panel.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(EventMainUI, "_navigationBlockOverlay", "_tabButtons", "_panelRoot", "_closeButton");

namespace {

// A tab's badge sits out on its corner, clear of the event's name.
constexpr engine::Vec2 kTabBadgeOffset{26, 24};

}  // namespace

void EventMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// ---------------------------------------------------------------- opening and closing

void EventMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const EEventType* requested = params.Get<EEventType>(0);
    _requestedEventType = requested ? std::optional(*requested) : std::nullopt;
    CacheManagers();
    BindButtons();
    _built = false;
    InitializePanelsAsync().Forget();
}

void EventMainUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    for (const auto& panel : _activePanels)
        if (panel) panel->Hide();
    DetachCurtainCallOverlay();
    SetNavigationBlockActive(false);
    _currentPanel = {};
}

void EventMainUI::OnDestroy() {
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    DetachCurtainCallOverlay();
}

void EventMainUI::CacheManagers() {
    if (!_eventScheduleManager) _eventScheduleManager = Managers::Find<EventScheduleManager>();
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
}

void EventMainUI::BindButtons() {
    if (!_closeButton) return;
    _closeButton->onClick.Clear();
    _closeButton->OnClick(this, &EventMainUI::OnCloseButtonClicked);
}

void EventMainUI::OnCloseButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<EventMainUI>();
}

// ---------------------------------------------------------------- building the pages

// An error in a page's set-up ends the building there: the hub stays open with what it has.
engine::Task<> EventMainUI::InitializePanelsAsync() {
    _activePanels.clear();
    const std::vector<EventScheduleRef> schedules = _eventScheduleManager
                                                        ? _eventScheduleManager->GetActiveEventSchedules()
                                                        : std::vector<EventScheduleRef>{};
    // One page a kind: the two LuckyRoll editions share one, and the edition met first keeps it.
    bool luckyRollPlaced = false, luckyCapsulePlaced = false, luckyMinionPlaced = false,
         burgerPyramidPlaced = false;
    for (const EventScheduleRef& schedule : schedules) {
        if (!schedule || !IsScheduleUnlocked(schedule.get())) continue;
        bool* placed = nullptr;
        switch (schedule->eventType) {
            case EEventType::LuckyRoll:
            case EEventType::LuckyRoll2:
                placed = &luckyRollPlaced;
                break;
            case EEventType::LuckyCapsule:
                placed = &luckyCapsulePlaced;
                break;
            case EEventType::LuckyMinion:
                placed = &luckyMinionPlaced;
                break;
            case EEventType::BurgerPyramid:
                placed = &burgerPyramidPlaced;
                break;
            default:
                break;
        }
        if (placed && *placed) continue;
        EventPanelBase* panel = co_await InitializePanelFor(schedule);
        if (!panel) continue;
        _activePanels.emplace_back(panel);
        if (placed) *placed = true;
    }
    BindTabButtons();
    engine::Task<> preparation = PrepareAllManagersAsync(schedules);
    if (_requestedEventType && FindActivePanel(*_requestedEventType))
        co_await SelectPanelAsync(*_requestedEventType);
    else
        co_await SelectDefaultPanelAsync();
    _requestedEventType.reset();
    co_await preparation;
    RefreshRedDots();
    _built = true;
}

// The page of the row's kind, initialised with the row; none without a template.
engine::Task<EventPanelBase*> EventMainUI::InitializePanelFor(EventScheduleRef schedule) {
    switch (schedule->eventType) {
        case EEventType::FindGoldenDozedove:
            if (auto* panel = static_cast<DozedoveEventPanel*>(EnsureDozedovePanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::VuzivazizEdodade:
            if (auto* panel = static_cast<VuzivazizEdodadeEventPanel*>(EnsureVuzivazizEdodadePanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::CurtainCall:
            if (auto* panel = static_cast<CurtainCallEventPanel*>(EnsureCurtainCallPanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::Zozavuzu:
            if (auto* panel = static_cast<ZozavuzuEventPanel*>(EnsureZozavuzuPanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::LuckyRoll:
        case EEventType::LuckyRoll2: {
            EventPanelBase* found = schedule->eventType == EEventType::LuckyRoll ? EnsureLuckyRollPanel()
                                                                                 : EnsureLuckyRoll2Panel();
            if (auto* panel = static_cast<LuckyRollEventPanel*>(found)) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        }
        case EEventType::LuckyMinion:
            if (auto* panel = static_cast<LuckyMinionEventPanel*>(EnsureLuckyMinionPanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::LuckyCapsule:
            if (auto* panel = static_cast<LuckyCapsuleEventPanel*>(EnsureLuckyCapsulePanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        case EEventType::BurgerPyramid:
            if (auto* panel = static_cast<BurgerPyramidEventPanel*>(EnsureBurgerPyramidPanel())) {
                co_await panel->InitializeAsync(schedule);
                co_return panel;
            }
            break;
        default:
            break;
    }
    co_return nullptr;
}

// The hub's own copy of the calendar's test, on the player data it keeps.
bool EventMainUI::IsScheduleUnlocked(const EventScheduleSO* schedule) const {
    if (!schedule || !_playerDataManager) return false;
    if (_playerDataManager->CurrentLevel < schedule->unlockLevel) return false;
    const int32_t stage = schedule->unlockStage + EventScheduleManager::EVENT_UNLOCK_STAGE_ID_OFFSET;
    const auto& records = _playerDataManager->StageClearRecords();
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.stageID == stage; });
}

// A page made once stays under the hub and is found again at the next opening, inactive ones
// included; only then is one made from its template.
template <class Panel>
Panel* EventMainUI::EnsurePanel(const engine::TemplateRef& panelTemplate, bool exactClass) {
    std::vector<Panel*> found;
    GetNode()->GetComponentsInChildren<Panel>(found, true);
    for (Panel* panel : found)
        if (!exactClass || typeid(*panel) == typeid(Panel)) return panel;
    if (panelTemplate.Empty() || !_panelRoot) return nullptr;
    engine::Node* node = panelTemplate.Instantiate(_panelRoot.Get());
    if (!node) return nullptr;
    node->SetActive(false);
    return node->GetComponent<Panel>();
}

EventPanelBase* EventMainUI::EnsureBurgerPyramidPanel() {
    return EnsurePanel<BurgerPyramidEventPanel>(_burgerPyramidPanelTemplate);
}
EventPanelBase* EventMainUI::EnsureZozavuzuPanel() {
    return EnsurePanel<ZozavuzuEventPanel>(_zozavuzuPanelTemplate);
}
EventPanelBase* EventMainUI::EnsureCurtainCallPanel() {
    return EnsurePanel<CurtainCallEventPanel>(_curtainCallPanelTemplate);
}
EventPanelBase* EventMainUI::EnsureDozedovePanel() {
    return EnsurePanel<DozedoveEventPanel>(_dozedovePanelTemplate);
}
// Exactly the first edition's class: the second edition's page derives from it.
EventPanelBase* EventMainUI::EnsureLuckyRollPanel() {
    return EnsurePanel<LuckyRollEventPanel>(_luckyRollPanelTemplate, true);
}
EventPanelBase* EventMainUI::EnsureLuckyRoll2Panel() {
    return EnsurePanel<LuckyRoll2EventPanel>(_luckyRoll2PanelTemplate);
}
EventPanelBase* EventMainUI::EnsureLuckyMinionPanel() {
    return EnsurePanel<LuckyMinionEventPanel>(_luckyMinionPanelTemplate);
}
EventPanelBase* EventMainUI::EnsureLuckyCapsulePanel() {
    return EnsurePanel<LuckyCapsuleEventPanel>(_luckyCapsulePanelTemplate);
}
EventPanelBase* EventMainUI::EnsureVuzivazizEdodadePanel() {
    return EnsurePanel<VuzivazizEdodadeEventPanel>(_vuzivazizEdodadePanelTemplate);
}

// Every row's manager, locked rows too; both LuckyRoll editions are asked, and the manager keeps
// the one it runs.
engine::Task<> EventMainUI::PrepareAllManagersAsync(std::vector<EventScheduleRef> schedules) {
    std::vector<engine::Task<>> calls;
    for (const EventScheduleRef& schedule : schedules) {
        if (!schedule) continue;
        const int32_t season = schedule->seasonNumber;
        switch (schedule->eventType) {
            case EEventType::LuckyRoll:
            case EEventType::LuckyRoll2:
                if (auto manager = Managers::Find<LuckyRollManager>())
                    calls.push_back(manager->PrepareForSeasonAsync(season, schedule->eventType));
                break;
            case EEventType::LuckyMinion:
                if (auto manager = Managers::Find<LuckyMinionManager>())
                    calls.push_back(manager->PrepareForSeasonAsync(season));
                break;
            case EEventType::LuckyCapsule:
                if (auto manager = Managers::Find<LuckyCapsuleManager>())
                    calls.push_back(manager->PrepareForSeasonAsync(season));
                break;
            case EEventType::Zozavuzu:
                if (auto manager = Managers::Find<ZozavuzuManager>())
                    calls.push_back(manager->PrepareForSeasonAsync(season));
                break;
            case EEventType::BurgerPyramid:
                if (auto manager = Managers::Find<BurgerPyramidManager>())
                    calls.push_back(manager->PrepareForSeasonAsync(season, EEventType::BurgerPyramid));
                break;
            default:
                break;
        }
    }
    for (engine::Task<>& call : calls) co_await call;
}

// ---------------------------------------------------------------- tabs

void EventMainUI::BindTabButtons() {
    for (const auto& tab : _tabButtons) {
        if (!tab || !tab->Button()) continue;
        const EEventType type = tab->EventType();
        const bool hosted = FindActivePanel(type) != nullptr;
        engine::Button* button = tab->Button();
        button->GetNode()->SetActive(hosted);
        button->onClick.Clear();
        if (hosted) button->onClick.Connect(this, [this, type] { SelectPanelAsync(type).Forget(); });
        tab->ApplyState(false);
    }
    SetupTabRedDots();
}

void EventMainUI::SetupTabRedDots() {
    for (const auto& tab : _tabButtons) {
        if (!tab || !tab->Button()) continue;
        const std::string node = GetEventTabNodeId(tab->EventType());
        if (node.empty()) continue;
        auto* badge = tab->Button()->GetNode()->GetOrAddComponent<RedDotComponent>();
        badge->SetCustomOffset(kTabBadgeOffset);
        badge->SetNodeID(node);
    }
}

std::string EventMainUI::GetEventTabNodeId(EEventType eventType) {
    switch (eventType) {
        case EEventType::FindGoldenDozedove:
            return "Lobby.Event.Dozedove";
        case EEventType::VuzivazizEdodade:
        case EEventType::CurtainCall:
        case EEventType::LuckyRoll:
        case EEventType::LuckyRoll2:
        case EEventType::LuckyMinion:
        case EEventType::LuckyCapsule:
        case EEventType::Zozavuzu:
        case EEventType::BurgerPyramid:
            return "Lobby.Event." + engine::EnumName(eventType);
        default:
            return {};
    }
}

void EventMainUI::UpdateTabVisuals(EEventType selected) {
    for (const auto& tab : _tabButtons)
        if (tab && tab->Button() && tab->Button()->GetNode()->ActiveSelf())
            tab->ApplyState(tab->EventType() == selected);
}

void EventMainUI::RefreshRedDots() {
    auto dots = Managers::Find<RedDotManager>();
    if (!dots) return;
    for (const auto& panel : _activePanels) {
        if (!panel) continue;
        switch (panel->EventType()) {
            case EEventType::FindGoldenDozedove:
                dots->CheckEventDozedoveFreeDrawAvailability();
                break;
            case EEventType::VuzivazizEdodade:
                dots->CheckVuzivazizEdodadeAvailability();
                break;
            case EEventType::CurtainCall:
                dots->CheckCurtainCallAvailability();
                break;
            case EEventType::LuckyRoll:
                dots->CheckLuckyRollAvailability();
                break;
            case EEventType::LuckyRoll2:
                dots->CheckLuckyRoll2Availability();
                break;
            case EEventType::LuckyMinion:
                dots->CheckLuckyMinionAvailability();
                break;
            case EEventType::LuckyCapsule:
                dots->CheckLuckyCapsuleAvailability();
                break;
            case EEventType::Zozavuzu:
                dots->CheckZozavuzuAvailability();
                break;
            case EEventType::BurgerPyramid:
                dots->CheckBurgerPyramidAvailability();
                break;
            default:
                break;
        }
    }
}

// ---------------------------------------------------------------- selection

EventPanelBase* EventMainUI::FindActivePanel(EEventType eventType) const {
    for (const auto& panel : _activePanels)
        if (panel && panel->EventType() == eventType) return panel.Get();
    return nullptr;
}

std::vector<IEventPanel*> EventMainUI::ActivePanels() const {
    std::vector<IEventPanel*> panels;
    for (const auto& panel : _activePanels)
        if (panel) panels.push_back(panel.Get());
    return panels;
}

// The highest priority; among equals the first in the hub's order.
engine::Task<> EventMainUI::SelectDefaultPanelAsync() {
    EventPanelBase* first = nullptr;
    for (const auto& panel : _activePanels)
        if (panel && (!first || panel->Priority() > first->Priority())) first = panel.Get();
    if (first) co_await SelectPanelAsync(first->EventType());
}

// The page becomes current before it shows, so a second ask for it meanwhile does nothing; the
// page left is hidden only once the new one shows.
engine::Task<> EventMainUI::SelectPanelAsync(EEventType eventType) {
    EventPanelBase* target = FindActivePanel(eventType);
    if (!target || target == _currentPanel.Get()) co_return;
    DetachCurtainCallOverlay();
    engine::Ref<EventPanelBase> previous = _currentPanel;
    _currentPanel = engine::Ref<EventPanelBase>(target);
    engine::Ref<EventPanelBase> shown = _currentPanel;
    co_await target->ShowAsync();
    if (previous && previous.Get() != shown.Get()) previous->Hide();
    UpdateTabVisuals(eventType);
    AttachCurtainCallOverlay(shown ? dynamic_cast<CurtainCallEventPanel*>(shown.Get()) : nullptr);
}

// ---------------------------------------------------------------- the CurtainCall block

void EventMainUI::AttachCurtainCallOverlay(CurtainCallEventPanel* panel) {
    if (!panel) return SetNavigationBlockActive(false);
    DetachCurtainCallOverlay();
    _curtainCallPanel = engine::Ref<CurtainCallEventPanel>(panel);
    panel->OnMiniGameModeChanged.Connect(this, &EventMainUI::HandleCurtainCallModeChanged);
    SetNavigationBlockActive(panel->CurrentMode() != CurtainCallGameMode::Waiting);
}

void EventMainUI::DetachCurtainCallOverlay() {
    if (_curtainCallPanel) _curtainCallPanel->OnMiniGameModeChanged.DisconnectOwner(this);
    _curtainCallPanel = {};
}

void EventMainUI::HandleCurtainCallModeChanged(CurtainCallGameMode mode) {
    SetNavigationBlockActive(mode != CurtainCallGameMode::Waiting);
}

void EventMainUI::SetNavigationBlockActive(bool active) {
    if (_navigationBlockOverlay) _navigationBlockOverlay->SetActive(active);
}

}  // namespace cb
