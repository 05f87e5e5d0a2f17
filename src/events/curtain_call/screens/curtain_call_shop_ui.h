// The CurtainCall shop: one popup of three tabs, the event's pass, its ticket packages and its tab
// of the shared exchange shop, paid in the event's reward currency. It always opens on its default
// tab; each tab builds its rows anew whenever it shows.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "events/event_shop/event_exchange_tab_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class CurtaincallPackagePanel;
class CurtaincallPassPanel;
class RedDotComponent;

CB_ENUM(CurtaincallShopTab, int32_t, Pass = 0, Package = 1, Exchange = 2)

// The CurtainCall tab of the exchange shop: its header names the tab's currency as the shop
// presents it.
class CurtaincallExchangeShopPanel : public EventExchangeTabPanel {
public:
    void UpdateCurrencyHeader() override;

protected:
    EEventType TabEvent() const override { return EEventType::CurtainCall; }
    std::optional<ECurrencyType> TabCurrency() const override;
};

class CurtaincallShopUI : public UIBase {
public:
    static constexpr const char* PassBadgeNode = "Lobby.Event.CurtainCall.Shop.Pass";
    static constexpr const char* PackageBadgeNode = "Lobby.Event.CurtainCall.Shop.Package";

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Button> _passTabButton, _packageTabButton, _exchangeTabButton;
    engine::Ref<RedDotComponent> _passTabRedDot, _packageTabRedDot;
    engine::Ref<CurtaincallPassPanel> _passPanel;
    engine::Ref<CurtaincallPackagePanel> _packagePanel;
    engine::Ref<CurtaincallExchangeShopPanel> _exchangePanel;
    CurtaincallShopTab _defaultTab = CurtaincallShopTab::Exchange;
    engine::Color _activeTabColor{1, 1, 1, 1};
    engine::Color _inactiveTabColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_titleText, _closeButton, _backgroundCloseButton, _passTabButton, _packageTabButton,
           _exchangeTabButton, _passTabRedDot, _packageTabRedDot, _passPanel, _packagePanel, _exchangePanel,
           _defaultTab, _activeTabColor, _inactiveTabColor)

    void ShowTab(CurtaincallShopTab tab);
    void OnClickClose();
    std::optional<CurtaincallShopTab> CurrentTab() const { return _currentTab; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void SetupTabRedDots();

    std::optional<CurtaincallShopTab> _currentTab;
};

}  // namespace cb
