/*
 * Runs the shop screen and its general page, with the shop manager deciding which tab is shown. A
 * tab click only asks ShopManager for the change; its OnShopTabChanged signal then comes back to
 * repaint the buttons and swap the panels. Opened builds the tab maps, binds the buttons and
 * starts the pages, so the maps have to be built before anything loops over them. Closed drops the
 * bindings and cleans up the pages that Opened started.
 */
#include "shop/screens/shop_main_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "events/event_shop/event_shop_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/screens/gacha_ui.h"
#include "shop/gem/screens/gem_shop_ui.h"
#include "shop/gold/screens/gold_shop_ui.h"
#include "shop/material/screens/material_shop_ui.h"
#include "shop/membership/membership_manager.h"
#include "shop/time_limited/screens/time_limited_shop_ui.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

// Every part may be left out: a missing one skips its steps.
REGISTER_SCREEN(ShopMainUI, "_generalShopTabButton", "_timeLimitedShopTabButton", "_eventShopTabButton",
                "_generalShopIndicator", "_timeLimitedShopIndicator", "_eventShopIndicator",
                "_generalShopPanel", "_timeLimitedShopPanel", "_eventShopPanel", "_closeButton",
                "_topCurrencyBox");
REGISTER_COMPONENT(GeneralShopUI, "_gachaComponent", "_materialShopComponent", "_goldShopComponent",
                   "_gemShopComponent", "_membershipBanner", "_membershipButton", "_restorePurchasesButton");

namespace {

constexpr const char* kEventTabNode = "Lobby.Shop.Event";
// The order and choice of balances handed to the currency strip at each opening.
const std::vector<ECurrencyType> kStripCurrencies{ECurrencyType::Gem, ECurrencyType::RareGachaKey,
                                                  ECurrencyType::EpicGachaKey,
                                                  ECurrencyType::Revival_Injection};
// The tabs that the loops below walk; the maps in BuildTabMaps hold the same three keys.
constexpr EShopTabType kTabs[] = {EShopTabType::General, EShopTabType::TimeLimited, EShopTabType::Event};

void Toast(const char* key) {
    ToastManager::ShowToast(UIText::Get(key), ShopMainUI::kLockedToastSeconds, ToastType::Default);
}

}  // namespace

// ---------------------------------------------------------------- the general page

// The page has no restore action: its button stays hidden.
void GeneralShopUI::Awake() {
    // Bound once for the component's life, unlike the screen's buttons, which are bound at each
    // opening; OnDestroy undoes it.
    if (_membershipButton) _membershipButton->OnClick(this, &GeneralShopUI::OnMembershipClicked);
    if (_restorePurchasesButton) _restorePurchasesButton->GetNode()->SetActive(false);
}

void GeneralShopUI::OnDestroy() {
    if (_membershipButton) _membershipButton->onClick.DisconnectOwner(this);
}

void GeneralShopUI::Initialize() {
    if (_gachaComponent) _gachaComponent->Initialize();
    if (_materialShopComponent) _materialShopComponent->Initialize();
    if (_goldShopComponent) _goldShopComponent->Initialize();
    if (_gemShopComponent) _gemShopComponent->Initialize();
    if (_membershipBanner) {
        auto membership = Managers::Find<MembershipManager>();
        // The banner is hidden once the player has ad removal. Without a membership manager it is
        // shown, and this is worked out again at each opening.
        _membershipBanner->SetActive(!membership || !membership->HasAdRemoval());
    }
}

void GeneralShopUI::Cleanup() {
    if (_gachaComponent) _gachaComponent->Cleanup();
    if (_materialShopComponent) _materialShopComponent->Cleanup();
    if (_goldShopComponent) _goldShopComponent->Cleanup();
    if (_gemShopComponent) _gemShopComponent->Cleanup();
}

void GeneralShopUI::OnMembershipClicked() {
    // The click starts the route and does not wait for it: Forget lets the task run on by itself.
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(EAcquisitionRouteType::Membership).Forget();
}

// ---------------------------------------------------------------- the screen

void ShopMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
}

void ShopMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The managers are looked up anew at each opening, and later steps test them because any may
    // be missing.
    _shopManager = Managers::Find<ShopManager>();
    _uiManager = UIManager::Find();
    _eventShopManager = Managers::Find<EventShopManager>();
    BindEventTabBadge();
    if (_shopManager) {
        // Disconnecting first keeps a single subscription even if the screen is opened again
        // without Closed in between; two would run each tab change twice.
        _shopManager->OnShopTabChanged.DisconnectOwner(this);
        _shopManager->OnShopTabChanged.Connect(this, &ShopMainUI::OnShopTabChanged);
    }
    // Refreshed before the player can click, since OnTabButtonClicked reads the list of available
    // event tabs.
    if (_eventShopManager) _eventShopManager->RefreshAvailableTabs();
    if (_uiManager)
        if (BottomTabHUD* tabs = _uiManager->IsOpened<BottomTabHUD>())
            tabs->SetBottomTab(EBottomTabType::Shop);
    // Has to come before the button loop below, which takes its buttons from _tabButtons.
    BuildTabMaps();
    if (_topCurrencyBox) {
        _topCurrencyBox->Initialize(kStripCurrencies, Managers::Find<CurrencyManager>().Get(), false);
        _topCurrencyBox->Refresh();
    }
    // Clears this screen's earlier handlers, so one click does not run the same action twice after
    // a reopening.
    UnbindButtons();
    // The tab is captured by value, so each button keeps its own tab after the loop has moved on.
    for (EShopTabType tab : kTabs)
        if (auto& button = _tabButtons[tab]) button->OnClick(this, [this, tab] { OnTabButtonClicked(tab); });
    if (_closeButton) _closeButton->OnClick(this, &ShopMainUI::OnCloseButtonClicked);
    // All panels are hidden first, so a panel left showing by an earlier visit cannot stay beside
    // the general one.
    for (EShopTabType tab : kTabs)
        if (engine::Node* panel = PanelOf(tab)) panel->SetActive(false);
    if (engine::Node* general = PanelOf(EShopTabType::General)) general->SetActive(true);
    if (_generalShopPanel) _generalShopPanel->Initialize();
    // The time-limited shop is prepared while its panel stays hidden; its failure spoils nothing else.
    if (_timeLimitedShopPanel) {
        try {
            _timeLimitedShopPanel->Initialize();
        } catch (const std::exception&) {
        }
    }
    // The visuals and the current tab are also set directly here, so the screen stands on the
    // general tab even when there is no shop manager to signal it.
    UpdateTabVisuals(EShopTabType::General);
    if (_shopManager) _shopManager->ChangeShopTab(EShopTabType::General);
    _currentActiveTab = EShopTabType::General;
}

void ShopMainUI::BindEventTabBadge() {
    if (!_eventShopTabButton) return;
    RedDotComponent* badge = RedDotComponent::GetOrAdd(_eventShopTabButton->GetNode());
    _eventShopTabRedDot = engine::Ref<RedDotComponent>(badge);
    if (!badge) return;
    badge->SetNodeID(kEventTabNode);
    // The badge is registered under the same node id it was just given, which ties it to the event
    // shop's dot.
    if (auto dots = Managers::Find<RedDotManager>()) dots->RegisterComponent(kEventTabNode, badge);
}

void ShopMainUI::BuildTabMaps() {
    _tabButtons = {{EShopTabType::General, _generalShopTabButton},
                   {EShopTabType::TimeLimited, _timeLimitedShopTabButton},
                   {EShopTabType::Event, _eventShopTabButton}};
    _tabIndicators = {{EShopTabType::General, _generalShopIndicator},
                      {EShopTabType::TimeLimited, _timeLimitedShopIndicator},
                      {EShopTabType::Event, _eventShopIndicator}};
    // Only panels that exist get an entry, whereas the button and indicator maps hold a key for
    // every tab, with an empty reference for a missing part.
    _tabPanels.clear();
    for (EShopTabType tab : kTabs)
        if (engine::Node* panel = PanelOf(tab)) _tabPanels[tab] = engine::Ref<engine::Node>(panel);
}

engine::Node* ShopMainUI::PanelOf(EShopTabType tab) const {
    switch (tab) {
        case EShopTabType::General:
            return _generalShopPanel ? _generalShopPanel->GetNode() : nullptr;
        case EShopTabType::TimeLimited:
            return _timeLimitedShopPanel ? _timeLimitedShopPanel->GetNode() : nullptr;
        // Every value other than General and TimeLimited falls here and gives the event panel,
        // which may be null.
        default:
            return _eventShopPanel.Get();
    }
}

void ShopMainUI::UnbindButtons() {
    // The loop goes over the members themselves and not _tabButtons, so it also covers the close
    // button and works before the maps are built.
    for (engine::Ref<engine::Button>* button :
         {&_generalShopTabButton, &_timeLimitedShopTabButton, &_eventShopTabButton, &_closeButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

void ShopMainUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (_shopManager) _shopManager->OnShopTabChanged.DisconnectOwner(this);
    UnbindButtons();
    // Undoes the Initialize calls of Opened. The event panel is a plain node here, so it has
    // nothing to clean up.
    if (_generalShopPanel) _generalShopPanel->Cleanup();
    if (_timeLimitedShopPanel) _timeLimitedShopPanel->Cleanup();
}

void ShopMainUI::OnDestroy() {
    // Covers a screen destroyed without Closed, so the manager does not keep a handler to it.
    if (_shopManager) _shopManager->OnShopTabChanged.DisconnectOwner(this);
}

void ShopMainUI::OnTabButtonClicked(EShopTabType tab) {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    if (!_shopManager) return;
    // The lock is tested before the event list, so a locked event tab shows the locked text; the
    // other text is for an unlocked tab with no event running.
    if (!_shopManager->IsShopTabUnlocked(tab)) return Toast("shop_tab_locked");
    if (tab == EShopTabType::Event && (!_eventShopManager || _eventShopManager->GetAvailableTabs().empty()))
        return Toast("shop_exchage_unlock");
    // Nothing is repainted here: the panels change when the manager's signal reaches
    // OnShopTabChanged.
    _shopManager->ChangeShopTab(tab);
}

void ShopMainUI::OnShopTabChanged(EShopTabType tab) {
    UpdateTabVisuals(tab);
    SwitchToTab(tab);
}

void ShopMainUI::UpdateTabVisuals(EShopTabType selected) {
    // Walks the indicator map because it has a key for each tab even when the indicator is
    // missing, so the button is still tinted. With TimeLimited selected, its button gets tone 1.0
    // and the other two 0.7, as an opaque grey.
    for (auto& [tab, indicator] : _tabIndicators) {
        if (indicator) indicator->SetActive(tab == selected);
        auto button = _tabButtons.find(tab);
        if (button != _tabButtons.end() && button->second) {
            const float tone = tab == selected ? kSelectedTabTone : kOtherTabTone;
            button->second->normalTint = engine::Color{tone, tone, tone, 1};
        }
    }
}

void ShopMainUI::SwitchToTab(EShopTabType tab) {
    // Hides everything before showing one panel. If the wanted tab has no panel, the page area
    // stays empty, yet the tab still becomes the current one.
    for (auto& [key, panel] : _tabPanels)
        if (panel) panel->SetActive(false);
    if (auto panel = _tabPanels.find(tab); panel != _tabPanels.end() && panel->second)
        panel->second->SetActive(true);
    _currentActiveTab = tab;
}

void ShopMainUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<ShopMainUI>();
}

}  // namespace cb
