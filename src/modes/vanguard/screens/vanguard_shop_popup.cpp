/*
 * Hosts the shop, pass and exchange panels under three tab buttons. The first Opened fills the
 * maps from tab to panel and button and initialises the shop and exchange panels; each later one
 * only rewires the buttons, checks the badges and returns to the shop tab. Every change of tab
 * goes through Select, which depends on those maps and on _current to know what to hide.
 */
#include "modes/vanguard/screens/vanguard_shop_popup.h"

#include "engine/scene/node.h"
#include "modes/vanguard/screens/vanguard_battle_pass_panel.h"
#include "modes/vanguard/screens/vanguard_exchange_shop_panel.h"
#include "modes/vanguard/screens/vanguard_shop_panel.h"
#include "modes/vanguard/vanguard_badges.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/toggle_menu_button.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VanguardShopPopup, "_closeButton", "_passPanel", "_exchangePanel", "_passTabButton",
                "_exchangeTabButton");

namespace {

const std::vector<ECurrencyType> kStrip = {
    ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardSpecialDS, ECurrencyType::VanguardStandardKey,
    ECurrencyType::VanguardSpecialKey};

const char* BadgeOf(VanguardShopMenu tab) {
    switch (tab) {
        case VanguardShopMenu::Shop:
            return "Lobby.Vanguard.Shop.Box";
        case VanguardShopMenu::Pass:
            return "Lobby.Vanguard.Pass";
        case VanguardShopMenu::ExchangeShop:
            return "Lobby.Vanguard.Shop.Exchange";
    }
    // Reached only by a value outside the enum; the empty id then stands for no badge.
    return "";
}

}  // namespace

void VanguardShopPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    // Done once per popup object, since it is opened repeatedly: running it again would reload the
    // shop rows and rebuild the item grids each time.
    if (!_isInit) {
        if (_topCurrencyBox) _topCurrencyBox->Initialize(kStrip, Managers::Find<CurrencyManager>().Get());
        // A missing panel still gets an entry, holding null, which Select checks for and passes
        // over.
        _panels[VanguardShopMenu::Shop] =
            engine::Ref<engine::Node>(_shopPanel ? _shopPanel->GetNode() : nullptr);
        _panels[VanguardShopMenu::Pass] =
            engine::Ref<engine::Node>(_passPanel ? _passPanel->GetNode() : nullptr);
        _panels[VanguardShopMenu::ExchangeShop] =
            engine::Ref<engine::Node>(_exchangePanel ? _exchangePanel->GetNode() : nullptr);
        if (_shopPanel) _shopPanel->Init();
        if (_exchangePanel) _exchangePanel->Init();
        _buttons[VanguardShopMenu::Shop] = _shopTabButton;
        _buttons[VanguardShopMenu::Pass] = _passTabButton;
        _buttons[VanguardShopMenu::ExchangeShop] = _exchangeTabButton;
        for (auto& [tab, button] : _buttons)
            if (button) {
                button->SetSelect(false);
                RedDotComponent* dot = RedDotComponent::GetOrAdd(button->GetNode());
                // An id already set on the button's dot is kept; BadgeOf only fills an empty one.
                if (dot->NodeID().empty()) dot->SetNodeID(BadgeOf(tab));
                dot->RegisterToManager();
            }
        _isInit = true;
    }
    auto wire = [this](const engine::Ref<ToggleMenuButton>& button, void (VanguardShopPopup::*open)()) {
        if (!button) return;
        // Wiring happens on each opening, so the old handler is cleared first; otherwise one click
        // would select the tab several times.
        button->onClick.Clear();
        button->OnClick(this, open);
    };
    wire(_shopTabButton, &VanguardShopPopup::OpenShopPanel);
    wire(_passTabButton, &VanguardShopPopup::OpenPassPanel);
    wire(_exchangeTabButton, &VanguardShopPopup::OpenExchangeShopPanel);
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) {
        badges->CheckVanguardShopAvailability();
        badges->CheckVanguardPassRewardAvailability();
    }
    // Each opening starts on the shop tab, even if the popup was closed on another one.
    Select(VanguardShopMenu::Shop);
    AudioUtils::PlayButtonClick();
}

void VanguardShopPopup::Select(VanguardShopMenu tab) {
    // False only before the first selection, when there is no earlier tab to hide. Choosing the
    // current tab again switches it off and on.
    if (_hasCurrent) {
        if (engine::Node* panel = _panels[_current].Get()) panel->SetActive(false);
        if (ToggleMenuButton* button = _buttons[_current].Get()) button->SetSelect(false);
    }
    _current = tab;
    _hasCurrent = true;
    if (ToggleMenuButton* button = _buttons[tab].Get()) button->SetSelect(true);
    // The pass is shown through its own ShowPanel instead of by activating its node. Without a
    // pass panel the other branch finds a null node and nothing is shown.
    if (tab == VanguardShopMenu::Pass && _passPanel)
        _passPanel->ShowPanel();
    else if (engine::Node* panel = _panels[tab].Get())
        panel->SetActive(true);
}

void VanguardShopPopup::OpenShopPanel() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    Select(VanguardShopMenu::Shop);
}

void VanguardShopPopup::OpenPassPanel() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    Select(VanguardShopMenu::Pass);
}

void VanguardShopPopup::OpenExchangeShopPanel() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    Select(VanguardShopMenu::ExchangeShop);
}

// Switches without the tab sound, for callers other than the tab button. It has to be called after
// the popup has opened, because Opened selects the shop tab and would undo it.
void VanguardShopPopup::OpenBattlePassTab() { Select(VanguardShopMenu::Pass); }

}  // namespace cb
