// The event hub: one page for each live event that runs and that the player has unlocked, a tab
// for each, and the pages' managers brought into their seasons at every opening. It does not
// follow the calendar while open; the lobby's event button closes it when the events change.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/templates/template_ref.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

struct EventPage;
class EventScheduleManager;
class EventTabButton;
class PlayerDataManager;

class EventMainUI : public UIBase, public IEventRelatedUI {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _navigationBlockOverlay;
    // The row that the registered events' tabs are made in, from the tab's template.
    engine::Ref<engine::Node> _tabRow;
    engine::TemplateRef _tabTemplate;
    std::vector<engine::Ref<EventTabButton>> _tabButtons;
    FIELDS(_panelRoot, _closeButton, _navigationBlockOverlay, _tabRow, _tabTemplate, _tabButtons)

    void OnCloseButtonClicked();
    // Makes the event's page from this template rather than the one its event registered (tests).
    void UsePageTemplate(EEventType eventType, engine::TemplateRef page);

    // What the hub hosts now, for tests and scripts.
    std::vector<IEventPanel*> ActivePanels() const;
    IEventPanel* CurrentPanel() const { return _currentPanel.Get(); }
    // Done once the pages of this opening are built and one is shown.
    bool IsBuilt() const { return _built; }
    engine::Task<> SelectPanelAsync(EEventType eventType);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void CacheManagers();
    void BindButtons();
    engine::Task<> InitializePanelsAsync();
    static engine::Task<> PrepareAllManagersAsync(std::vector<EventScheduleRef> schedules);
    bool IsScheduleUnlocked(const EventScheduleSO* schedule) const;
    engine::Task<EventPanelBase*> InitializePanelFor(EventScheduleRef schedule);

    EventPanelBase* EnsurePanel(const EventPage& page);

    // A tab for every event that registers one, in the order of their tabs, once.
    void MakeTabs();
    void BindTabButtons();
    void SetupTabRedDots();
    static std::string GetEventTabNodeId(EEventType eventType);
    engine::Task<> SelectDefaultPanelAsync();
    void UpdateTabVisuals(EEventType selected);
    void RefreshRedDots();
    void FollowNavigationHold(EventPanelBase* panel);
    void LeaveNavigationHold();
    void SetNavigationBlockActive(bool active);
    EventPanelBase* FindActivePanel(EEventType eventType) const;

    std::vector<engine::Ref<EventPanelBase>> _activePanels;
    engine::Ref<EventPanelBase> _currentPanel;
    // The shown page, whose hold on navigation the block follows.
    engine::Ref<EventPanelBase> _heldPanel;
    std::map<EEventType, engine::TemplateRef> _pageTemplates;
    std::optional<EEventType> _requestedEventType;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    bool _built = false;
};

}  // namespace cb
