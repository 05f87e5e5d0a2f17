// The two screens of the exchange shop. EventShopPanel is the lobby shop's event section: a tab per
// offered event, a header with the tab's currency, the player's balance of it and the time left,
// and the selected tab's items. EventShopPopup lists the items of one event, opened from that
// event's pages. Both hold no shop state: they read the shop after every change and build their
// cells anew.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/event_shop/event_shop_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

class BattlePassManager;
class CurrencyManager;
class EventScheduleManager;
class EventShopItemUI;
class EventShopManager;
class ItemDisplayComponent;
class SimpleTabUiComponent;
class TopCurrencyBoxComponent;
struct EventShopUpdatedEventData;

class EventShopPanel : public engine::Component {
public:
    engine::Ref<engine::Node> _tabRoot, _tabTemplate;
    engine::Ref<engine::Node> _contentRoot, _itemTemplate;
    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<ItemDisplayComponent> _currencyIcon;
    engine::Ref<engine::UiText> _currencyNameText, _currencyAmountText, _resetDescriptionText;
    FIELDS(_tabRoot, _tabTemplate, _contentRoot, _itemTemplate, _scroll, _currencyIcon, _currencyNameText,
           _currencyAmountText, _resetDescriptionText)

    std::optional<EEventType> CurrentTab() const { return _currentTab; }
    const std::vector<EEventType>& Tabs() const { return _availableTabsCache; }
    size_t ItemCount() const { return _itemInstances.size(); }
    void OnClickTab(EEventType tab);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BuildTabs();
    EEventType ResolveDefaultTab(const std::vector<EEventType>& tabs) const;
    void BuildItems(EEventType tab);
    void ClearTabs();
    void ClearItems();
    void UpdateTabDetails(EEventType tab);
    static std::string BuildResetDescription(const EventShopTabPresentation& presentation);
    void RestartCountdown(EEventType tab);
    void StopCountdown();
    engine::Task<> CountdownAsync(EEventType tab, engine::CancelToken token);
    // False once the time has run out and the tabs were built again.
    bool UpdateResetCountdown(EEventType tab);
    void RefreshTabsAndItems();
    void OnShopUpdated(const EventShopUpdatedEventData& updated);
    engine::Task<> OnBuyClicked(std::shared_ptr<const EventShopDataSO> item);
    void SettleSkinPass();

    engine::Ref<EventShopManager> _eventShopManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<BattlePassManager> _battlePassManager;
    std::vector<engine::Ref<SimpleTabUiComponent>> _tabInstances;
    std::vector<engine::Ref<EventShopItemUI>> _itemInstances;
    std::vector<EEventType> _availableTabsCache;
    bool _isRefreshingTabsAndItems = false;
    bool _isBuildingItems = false;
    std::optional<EEventType> _currentTab;
    engine::Fresh<std::optional<engine::CancelSource>> _countdownCts;
};

class EventShopPopup : public UIBase {
public:
    engine::Ref<engine::Node> _contentRoot, _itemTemplate;
    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_contentRoot, _itemTemplate, _scroll, _titleText, _closeButton, _backgroundCloseButton,
           _topCurrencyBox)

    // One listed row and its counts; ordered by display order, then item id.
    struct EventShopItemDescriptor {
        std::shared_ptr<const EventShopDataSO> Data;
        int32_t Purchased = 0;
        int32_t Limit = 0;
    };

    EEventType CurrentEventType() const { return _currentEventType; }
    size_t ItemCount() const { return _itemInstances.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void OnClickClose();

    EEventType ResolveRequestedEventType(const UIParams& params) const;
    void BuildForCurrentEvent();
    void ClearItems();
    void SetTopCurrencyBox();
    void OnShopUpdated(const EventShopUpdatedEventData& updated);
    engine::Task<> OnBuyClicked(std::shared_ptr<const EventShopDataSO> item);

    engine::Ref<EventShopManager> _eventShopManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    std::vector<engine::Ref<EventShopItemUI>> _itemInstances;
    engine::Ref<engine::RectTransform> _panel;  // stands as tall as its list needs
    float _fullPanelHeight = 0;
    static constexpr EEventType _fallbackEventType = EEventType::VuzivazizEdodade;
    EEventType _currentEventType = EEventType::VuzivazizEdodade;
};

}  // namespace cb
