/*
 * Hosts the live events' pages under one screen with a row of tabs. Opened starts an asynchronous
 * build that finds or makes a page for each unlocked running event, binds the tabs to those pages
 * and then shows one of them; clicks on tabs go through the same SelectPanelAsync. Pages outlive a
 * closing, while the list of active ones is rebuilt at each opening. The current page may ask to
 * hold navigation, and the hub follows one page at a time to switch the blocking overlay.
 */
#include "events/schedule/event_main_ui.h"

#include <algorithm>
#include <set>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_tab_button.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(EventMainUI, "_navigationBlockOverlay", "_tabRow", "_tabTemplate", "_tabButtons",
                "_panelRoot", "_closeButton");

namespace {

// A tab's badge sits out on its corner, clear of the event's name.
constexpr engine::Vec2 kTabBadgeOffset{26, 24};

}  // namespace

void EventMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    MakeTabs();
}

// ---------------------------------------------------------------- opening and closing

void EventMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The event type is an optional first parameter. It is kept until the build selects a page,
    // because the pages do not exist yet at this point.
    const EEventType* requested = params.Get<EEventType>(0);
    _requestedEventType = requested ? std::optional(*requested) : std::nullopt;
    CacheManagers();
    BindButtons();
    _built = false;
    // The build is not waited for, so Opened returns while pages may still be initialising; _built
    // turns true only at the build's end.
    InitializePanelsAsync().Forget();
}

void EventMainUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    for (const auto& panel : _activePanels)
        if (panel) panel->Hide();
    // The page is unfollowed before the overlay goes off, so a later change of its hold cannot
    // switch the overlay on over a closed hub.
    LeaveNavigationHold();
    SetNavigationBlockActive(false);
    // Forgetting the current page lets the next opening select the same one; otherwise
    // SelectPanelAsync would take it as already showing and return.
    _currentPanel = {};
}

void EventMainUI::OnDestroy() {
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    LeaveNavigationHold();
}

void EventMainUI::CacheManagers() {
    if (!_eventScheduleManager) _eventScheduleManager = Managers::Find<EventScheduleManager>();
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
}

void EventMainUI::BindButtons() {
    if (!_closeButton) return;
    // The buttons are bound at each opening, so the earlier handler is removed first to keep one
    // click from closing twice.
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
    // Only the list is emptied; the page nodes stay under the hub, where EnsurePanel finds them
    // again.
    _activePanels.clear();
    const std::vector<EventScheduleRef> schedules = _eventScheduleManager
                                                        ? _eventScheduleManager->GetActiveEventSchedules()
                                                        : std::vector<EventScheduleRef>{};
    // One page a kind: the two LuckyRoll editions share one, and the edition met first keeps it.
    std::set<EEventType> placedKinds;
    for (const EventScheduleRef& schedule : schedules) {
        if (!schedule || !IsScheduleUnlocked(schedule.get())) continue;
        const EventPage* page = EventPages::Of(schedule->eventType);
        if (!page) continue;
        // An edition that names another type in sharesPageWith counts as that type, and every
        // other page as its own. Two rows that come to the same kind therefore get one page.
        const EEventType kind = page->sharesPageWith.value_or(page->type);
        if (placedKinds.contains(kind)) continue;
        // The pages are initialised one after another, so the active list keeps the order of the
        // schedules.
        EventPanelBase* panel = co_await InitializePanelFor(schedule);
        if (!panel) continue;
        _activePanels.emplace_back(panel);
        // The kind is taken only once a page exists, so if the first edition's page cannot be
        // made, the other edition's row may still provide one.
        placedKinds.insert(kind);
    }
    // Has to follow the loop, since a tab is shown or hidden by looking for its page among the
    // active ones.
    BindTabButtons();
    // The end of the preparation is awaited only after the selection, so a page can show before
    // all managers are ready. The badges are refreshed after that wait.
    engine::Task<> preparation = PrepareAllManagersAsync(schedules);
    // A requested type without an active page, such as a locked event, falls back to the default
    // choice.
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
    const EventPage* page = EventPages::Of(schedule->eventType);
    EventPanelBase* panel = page ? EnsurePanel(*page) : nullptr;
    if (!panel) co_return nullptr;
    co_await page->initialize(*panel, std::move(schedule));
    co_return panel;
}

void EventMainUI::UsePageTemplate(EEventType eventType, engine::TemplateRef page) {
    // The choice matters only until the page is first made, because EnsurePanel returns an
    // existing page before it looks at templates.
    _pageTemplates[eventType] = std::move(page);
}

// The calendar's test, on the player data that the hub keeps.
bool EventMainUI::IsScheduleUnlocked(const EventScheduleSO* schedule) const {
    return EventScheduleManager::IsScheduleUnlockedFor(_playerDataManager.Get(), schedule);
}

// A page made once stays under the hub and is found again at the next opening, inactive ones
// included; only then is one made from its template.
EventPanelBase* EventMainUI::EnsurePanel(const EventPage& page) {
    if (EventPanelBase* found = page.find(*GetNode())) return found;
    auto chosen = _pageTemplates.find(page.type);
    // A template given through UsePageTemplate takes the place of the page's own path.
    const engine::TemplateRef panelTemplate =
        chosen != _pageTemplates.end() ? chosen->second : engine::TemplateRef{std::string(page.pageTemplate)};
    if (panelTemplate.Empty() || !_panelRoot) return nullptr;
    engine::Node* node = panelTemplate.Instantiate(_panelRoot.Get());
    if (!node) return nullptr;
    // A new page stays hidden until SelectPanelAsync shows it, so building several does not flash
    // them over each other.
    node->SetActive(false);
    return page.find(*node);
}

// Every row's manager, locked rows too; both LuckyRoll editions are asked, and the manager keeps
// the one it runs.
engine::Task<> EventMainUI::PrepareAllManagersAsync(std::vector<EventScheduleRef> schedules) {
    // The tasks are gathered first and awaited afterwards in list order; the parameter is a copy,
    // so the coroutine has its own list across its waits.
    std::vector<engine::Task<>> calls;
    for (const EventScheduleRef& schedule : schedules) {
        if (!schedule) continue;
        const EventPage* page = EventPages::Of(schedule->eventType);
        if (page && page->prepare)
            calls.push_back(page->prepare(schedule->seasonNumber, schedule->eventType));
    }
    for (engine::Task<>& call : calls) co_await call;
}

// ---------------------------------------------------------------- tabs

// Each tab is named after its event, where a script finds it.
void EventMainUI::MakeTabs() {
    // Tabs already in the list are kept as they are, so the row is not filled twice.
    if (!_tabRow || _tabTemplate.Empty() || !_tabButtons.empty()) return;
    for (const EventPage* page : EventPages::WithTabs()) {
        engine::Node* node = _tabTemplate.Instantiate(_tabRow.Get());
        auto* tab = node ? node->GetComponent<EventTabButton>() : nullptr;
        if (!tab) continue;
        node->SetName(engine::EnumName(page->type));
        tab->_eventType = page->type;
        if (engine::Node* label = node->FindChild("Label"))
            if (auto* text = label->GetComponent<engine::UiText>())
                text->SetText(UIText::Get(page->tabLabel));
        _tabButtons.emplace_back(tab);
    }
}

void EventMainUI::BindTabButtons() {
    for (const auto& tab : _tabButtons) {
        if (!tab || !tab->Button()) continue;
        const EEventType type = tab->EventType();
        // The tab's type is compared with the type the page itself reports. A tab without such a
        // page is hidden and gets no click handler.
        const bool hosted = FindActivePanel(type) != nullptr;
        engine::Button* button = tab->Button();
        button->GetNode()->SetActive(hosted);
        button->onClick.Clear();
        // The type is captured by value because the handler runs long after this loop has ended.
        if (hosted) button->onClick.Connect(this, [this, type] { SelectPanelAsync(type).Forget(); });
        // All tabs start unselected; UpdateTabVisuals marks the chosen one when its page has
        // shown.
        tab->ApplyState(false);
    }
    SetupTabRedDots();
}

void EventMainUI::SetupTabRedDots() {
    for (const auto& tab : _tabButtons) {
        if (!tab || !tab->Button()) continue;
        const std::string node = GetEventTabNodeId(tab->EventType());
        if (node.empty()) continue;
        // The badge component is reused when the tab already has one, so opening the hub
        // repeatedly does not stack badges.
        auto* badge = tab->Button()->GetNode()->GetOrAddComponent<RedDotComponent>();
        badge->SetCustomOffset(kTabBadgeOffset);
        badge->SetNodeID(node);
    }
}

std::string EventMainUI::GetEventTabNodeId(EEventType eventType) {
    const EventPage* page = EventPages::Of(eventType);
    return page ? page->tabBadge : std::string();
}

void EventMainUI::UpdateTabVisuals(EEventType selected) {
    // Tabs hidden by BindTabButtons are passed over and keep their unselected look.
    for (const auto& tab : _tabButtons)
        if (tab && tab->Button() && tab->Button()->GetNode()->ActiveSelf())
            tab->ApplyState(tab->EventType() == selected);
}

void EventMainUI::RefreshRedDots() {
    for (const auto& panel : _activePanels) {
        if (!panel) continue;
        const EventPage* page = EventPages::Of(panel->EventType());
        if (page && page->checkBadges) page->checkBadges();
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
    // The strict comparison keeps the earlier page on a tie: priorities 5, 9, 9 select the second
    // page. With no active page nothing is selected.
    for (const auto& panel : _activePanels)
        if (panel && (!first || panel->Priority() > first->Priority())) first = panel.Get();
    if (first) co_await SelectPanelAsync(first->EventType());
}

// The page becomes current before it shows, so a second ask for it meanwhile does nothing; the
// page left is hidden only once the new one shows.
engine::Task<> EventMainUI::SelectPanelAsync(EEventType eventType) {
    EventPanelBase* target = FindActivePanel(eventType);
    if (!target || target == _currentPanel.Get()) co_return;
    // The old page stops steering the overlay before the wait below, while the overlay keeps its
    // state until FollowNavigationHold sets it for the new page.
    LeaveNavigationHold();
    engine::Ref<EventPanelBase> previous = _currentPanel;
    _currentPanel = engine::Ref<EventPanelBase>(target);
    // Keeps this call's page across the wait, as Closed or another selection may change
    // _currentPanel meanwhile.
    engine::Ref<EventPanelBase> shown = _currentPanel;
    co_await target->ShowAsync();
    if (previous && previous.Get() != shown.Get()) previous->Hide();
    UpdateTabVisuals(eventType);
    FollowNavigationHold(shown.Get());
}

// ---------------------------------------------------------------- the block over navigation

void EventMainUI::FollowNavigationHold(EventPanelBase* panel) {
    // The reference is empty if the page was destroyed while it was showing; the overlay is then
    // switched off so that navigation is not left blocked.
    if (!panel) return SetNavigationBlockActive(false);
    LeaveNavigationHold();
    _heldPanel = engine::Ref<EventPanelBase>(panel);
    panel->OnNavigationHoldChanged.Connect(this, &EventMainUI::SetNavigationBlockActive);
    // The signal reports later changes only, so the page's present hold is read once here.
    SetNavigationBlockActive(panel->HoldsNavigation());
}

// Ends the following but leaves the overlay as it is; a caller that wants it off must switch it
// off itself, as Closed does.
void EventMainUI::LeaveNavigationHold() {
    if (_heldPanel) _heldPanel->OnNavigationHoldChanged.DisconnectOwner(this);
    _heldPanel = {};
}

void EventMainUI::SetNavigationBlockActive(bool active) {
    if (_navigationBlockOverlay) _navigationBlockOverlay->SetActive(active);
}

}  // namespace cb
