// The event hub: one page for each live event that runs and that the player has unlocked, a tab
// for each, and the pages' managers brought into their seasons at every opening. It does not
// follow the calendar while open; the lobby's event button closes it when the events change.
#pragma once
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

class CurtainCallEventPanel;
class EventScheduleManager;
class EventTabButton;
class PlayerDataManager;
enum class CurtainCallGameMode : int32_t;

class EventMainUI : public UIBase, public IEventRelatedUI {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _navigationBlockOverlay;
    // The templates the pages are made from; an event without one gets no page.
    engine::TemplateRef _burgerPyramidPanelTemplate, _zozavuzuPanelTemplate, _curtainCallPanelTemplate,
        _dozedovePanelTemplate, _luckyRollPanelTemplate, _luckyRoll2PanelTemplate, _luckyMinionPanelTemplate,
        _luckyCapsulePanelTemplate, _vuzivazizEdodadePanelTemplate;
    std::vector<engine::Ref<EventTabButton>> _tabButtons;
    FIELDS(_panelRoot, _closeButton, _navigationBlockOverlay, _burgerPyramidPanelTemplate,
           _zozavuzuPanelTemplate, _curtainCallPanelTemplate, _dozedovePanelTemplate, _luckyRollPanelTemplate,
           _luckyRoll2PanelTemplate, _luckyMinionPanelTemplate, _luckyCapsulePanelTemplate,
           _vuzivazizEdodadePanelTemplate, _tabButtons)

    void OnCloseButtonClicked();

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

    template <class Panel>
    Panel* EnsurePanel(const engine::TemplateRef& panelTemplate, bool exactClass = false);
    EventPanelBase* EnsureBurgerPyramidPanel();
    EventPanelBase* EnsureZozavuzuPanel();
    EventPanelBase* EnsureCurtainCallPanel();
    EventPanelBase* EnsureDozedovePanel();
    EventPanelBase* EnsureLuckyRollPanel();
    EventPanelBase* EnsureLuckyRoll2Panel();
    EventPanelBase* EnsureLuckyMinionPanel();
    EventPanelBase* EnsureLuckyCapsulePanel();
    EventPanelBase* EnsureVuzivazizEdodadePanel();

    void BindTabButtons();
    void SetupTabRedDots();
    static std::string GetEventTabNodeId(EEventType eventType);
    engine::Task<> SelectDefaultPanelAsync();
    void UpdateTabVisuals(EEventType selected);
    void RefreshRedDots();
    void AttachCurtainCallOverlay(CurtainCallEventPanel* panel);
    void DetachCurtainCallOverlay();
    void HandleCurtainCallModeChanged(CurtainCallGameMode mode);
    void SetNavigationBlockActive(bool active);
    EventPanelBase* FindActivePanel(EEventType eventType) const;

    std::vector<engine::Ref<EventPanelBase>> _activePanels;
    engine::Ref<EventPanelBase> _currentPanel;
    engine::Ref<CurtainCallEventPanel> _curtainCallPanel;
    std::optional<EEventType> _requestedEventType;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    bool _built = false;
};

}  // namespace cb
