/*
 * Runs a three-tab popup and supplies its exchange tab with a currency and a header. OnCreate
 * wires the close buttons, tab buttons and badges, and OnDestroy drops the click connections
 * again. Opening the popup and tapping a tab button both go through ShowTab, so _currentTab, the
 * visible panel and the button tints change together. The exchange panel asks the shop manager for
 * the event's presentation each time it needs the currency or the header.
 */
#include "events/curtain_call/screens/curtain_call_shop_ui.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/screens/curtain_call_package_panel.h"
#include "events/curtain_call/screens/curtain_call_pass_panel.h"
#include "events/event_shop/event_shop_data.h"
#include "events/event_shop/event_shop_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(CurtaincallExchangeShopPanel, EVENT_EXCHANGE_TAB_OPTIONAL_PARTS);
REGISTER_SCREEN(CurtaincallShopUI, "_titleText", "_backgroundCloseButton", "_passTabRedDot",
                "_packageTabRedDot", "_defaultTab", "_activeTabColor", "_inactiveTabColor");

// ---------------------------------------------------------------- the exchange tab

std::optional<ECurrencyType> CurtaincallExchangeShopPanel::TabCurrency() const {
    // An empty result means that there is no shop manager or no presentation for the event. A
    // presentation without an exclusive currency still yields CurtainCallReward.
    EventShopTabPresentation presentation;
    if (!_shopManager || !_shopManager->TryGetTabPresentation(EEventType::CurtainCall, presentation))
        return std::nullopt;
    return presentation.ExclusiveCurrencyType.value_or(ECurrencyType::CurtainCallReward);
}

void CurtaincallExchangeShopPanel::UpdateCurrencyHeader() {
    // With icon, name and amount all absent, the shop is not asked for a presentation.
    if (!_currencyIconImage && !_currencyNameText && !_currencyAmountText) return;
    EventShopTabPresentation presentation;
    if (!_shopManager || !_shopManager->TryGetTabPresentation(EEventType::CurtainCall, presentation)) return;
    // This is the same fallback as in TabCurrency, and the two must change together, or the header
    // would show a different currency from the one the tab reports.
    const ECurrencyType currency =
        presentation.ExclusiveCurrencyType.value_or(ECurrencyType::CurtainCallReward);
    ShowCurrencyIcon(currency);
    if (_currencyNameText) _currencyNameText->SetText(presentation.ExclusiveCurrencyDescription);
    ShowCurrencyAmount(OwnedAmount(currency));
    if (_resetDescriptionText) _resetDescriptionText->SetText(ResetText(presentation));
}

// ---------------------------------------------------------------- the shell

void CurtaincallShopUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The list holds copies of the refs, which still lead to the same buttons.
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &CurtaincallShopUI::OnClickClose);
    const std::pair<engine::Ref<engine::Button>*, CurtaincallShopTab> tabs[] = {
        {&_passTabButton, CurtaincallShopTab::Pass},
        {&_packageTabButton, CurtaincallShopTab::Package},
        {&_exchangeTabButton, CurtaincallShopTab::Exchange},
    };
    // The init-capture gives each handler its own copy of the tab, so it does not depend on the
    // local table after OnCreate returns.
    for (auto [button, tab] : tabs)
        if (*button) (*button)->onClick.Connect(this, [this, tab = tab] { ShowTab(tab); });
    SetupTabRedDots();
}

// The exchange tab has no badge of its own.
void CurtaincallShopUI::SetupTabRedDots() {
    const std::tuple<engine::Ref<engine::Button>*, engine::Ref<RedDotComponent>*, const char*> dots[] = {
        {&_passTabButton, &_passTabRedDot, PassBadgeNode},
        {&_packageTabButton, &_packageTabRedDot, PackageBadgeNode},
    };
    for (auto [button, dot, node] : dots) {
        // A tab without a button gets no badge, even if a badge ref is assigned. With a button but
        // no assigned badge, one is obtained from the button's node and kept in the field.
        if (!*button) continue;
        if (!*dot) *dot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd((*button)->GetNode()));
        if (*dot) (*dot)->SetNodeID(node);
    }
}

void CurtaincallShopUI::OnDestroy() {
    for (auto& button :
         {_closeButton, _backgroundCloseButton, _passTabButton, _packageTabButton, _exchangeTabButton})
        if (button) button->onClick.DisconnectOwner(this);
}

// Whatever it is opened with, the shop opens on its default tab.
void CurtaincallShopUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("event_shop"));
    ShowTab(_defaultTab);
}

void CurtaincallShopUI::ShowTab(CurtaincallShopTab tab) {
    // The new tab is stored before any panel is switched, so code that reads CurrentTab during
    // activation already sees it. A tab whose panel is absent can still be current and tinted.
    // There is no early return for the tab already showing: ShowTab(Package) twice sets pass off,
    // package on and exchange off both times.
    _currentTab = tab;
    if (_passPanel) _passPanel->SetActive(tab == CurtaincallShopTab::Pass);
    if (_packagePanel) _packagePanel->SetActive(tab == CurtaincallShopTab::Package);
    if (_exchangePanel) _exchangePanel->GetNode()->SetActive(tab == CurtaincallShopTab::Exchange);
    const std::pair<engine::Ref<engine::Button>*, CurtaincallShopTab> tabs[] = {
        {&_passTabButton, CurtaincallShopTab::Pass},
        {&_packageTabButton, CurtaincallShopTab::Package},
        {&_exchangeTabButton, CurtaincallShopTab::Exchange},
    };
    for (auto [button, buttonTab] : tabs) {
        if (!*button) continue;
        // The button's own target graphic takes the tint; without one, a graphic on the button's
        // node does, and with neither the button is left untinted.
        engine::Graphic* graphic = (*button)->targetGraphic
                                       ? (*button)->targetGraphic.Get()
                                       : (*button)->GetNode()->GetComponent<engine::Graphic>();
        if (graphic) graphic->color = buttonTab == tab ? _activeTabColor : _inactiveTabColor;
    }
}

void CurtaincallShopUI::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
