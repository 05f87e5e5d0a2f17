/*
 * Keeps one map from tab to panel and one from tab to button, and moves a single current panel,
 * button and tab through SwitchPanel. Opened stores the manager, fills the maps on the first
 * opening, binds the clicks and only then switches, since SwitchPanel reads those maps. The tab
 * clicks reach SwitchPanel through the three Open methods, which add the sound. OpenWithAutoGacha
 * leaves the tabs aside and needs the manager that Opened stored; it ends by hiding the popup.
 */
#include "modes/ark/ui/shop/ark_shop_popup.h"

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/shop/ark_battle_pass_panel.h"
#include "modes/ark/ui/shop/ark_exchange_shop_panel.h"
#include "modes/ark/ui/shop/ark_gacha_result_popup.h"
#include "modes/ark/ui/shop/ark_shop_panel.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/toggle_menu_button.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(ArkShopPopup, "_topCurrencyBox", "_arkBattlePassPanel", "_arkExchangeShopPanel",
                "_arkPassButton", "_exchangeShopButton");

void ArkShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _arkManager = Managers::Find<ArkManager>();
    Init();
    SetupButtons();
    SwitchPanel(ArkShopMenu::ArkShop);
    AudioUtils::PlayButtonClick(1);
}

// The maps and the panels' own Init run once per popup object; later openings only bind the clicks
// again and switch.
void ArkShopPopup::Init() {
    if (isInit) return;
    InitPanels();
    InitMenuButtons();
    isInit = true;
}

// The pass panel gets no Init here; SwitchPanel shows it through ShowPanel instead.
void ArkShopPopup::InitPanels() {
    _panelDict[ArkShopMenu::ArkShop] = engine::Ref<engine::Component>(_arkShopPanel.Get());
    _panelDict[ArkShopMenu::ArkPass] = engine::Ref<engine::Component>(_arkBattlePassPanel.Get());
    _panelDict[ArkShopMenu::ExchangeShop] = engine::Ref<engine::Component>(_arkExchangeShopPanel.Get());
    if (_arkShopPanel) _arkShopPanel->Init();
    if (_arkExchangeShopPanel) _arkExchangeShopPanel->Init();
}

void ArkShopPopup::InitMenuButtons() {
    _menuButtonDict[ArkShopMenu::ArkShop] = _arkShopButton;
    _menuButtonDict[ArkShopMenu::ArkPass] = _arkPassButton;
    _menuButtonDict[ArkShopMenu::ExchangeShop] = _exchangeShopButton;
    // SwitchPanel deselects only the button it leaves, so all of them must start deselected.
    for (const auto& [menu, button] : _menuButtonDict)
        if (button) button->SetSelect(false);
}

void ArkShopPopup::SetupButtons() {
    ArkUi::Bind(_closeButton, this, [this] { OnClickClose(); });
    const std::pair<engine::Ref<ToggleMenuButton>, void (ArkShopPopup::*)()> tabs[] = {
        {_arkShopButton, &ArkShopPopup::OpenArkShopPannel},
        {_arkPassButton, &ArkShopPopup::OpenArkPassPannel},
        {_exchangeShopButton, &ArkShopPopup::OpenExchangeShopPannel}};
    for (const auto& [button, open] : tabs)
        if (button) {
            // SetupButtons runs at each opening, so the old handlers go first; otherwise they
            // would pile up beside the new one.
            button->onClick.Clear();
            // The init capture copies the member pointer, because the tabs array is gone by the
            // time a click comes.
            button->onClick.Connect(this, [this, open = open] { (this->*open)(); });
        }
}

// Choosing the tab already shown hides and shows it again, so it is rebuilt.
void ArkShopPopup::SwitchPanel(ArkShopMenu menu) {
    // On a reopened popup this is still the tab shown last time, so it is hidden before the shop
    // tab appears.
    if (_currentPanel) _currentPanel->GetNode()->SetActive(false);
    if (_currentMenuButton) _currentMenuButton->SetSelect(false);
    _currentPanel = _panelDict[menu];
    _currentMenuButton = _menuButtonDict[menu];
    _currentMenu = menu;
    if (_currentMenuButton) _currentMenuButton->SetSelect(true);
    // ShowPanel takes the place of the plain activation for the pass, while leaving the pass uses
    // the same SetActive(false) as the other tabs.
    if (menu == ArkShopMenu::ArkPass) {
        if (_arkBattlePassPanel) _arkBattlePassPanel->ShowPanel();
    } else if (_currentPanel) {
        _currentPanel->GetNode()->SetActive(true);
    }
}

void ArkShopPopup::OpenArkShopPannel() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    SwitchPanel(ArkShopMenu::ArkShop);
}

void ArkShopPopup::OpenArkPassPannel() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    SwitchPanel(ArkShopMenu::ArkPass);
}

void ArkShopPopup::OpenExchangeShopPannel() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    SwitchPanel(ArkShopMenu::ExchangeShop);
}

void ArkShopPopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<ArkShopPopup>();
}

// The result popup opens first, so the player sees it and not the shop.
void ArkShopPopup::OpenWithAutoGacha() {
    auto ui = UIManager::Find();
    std::unique_ptr<ArkGachaResults> results =
        _arkManager ? _arkManager->ArkGacha(ArkGachaService::kNormalGacha, ECurrencyType::ArkGold, true)
                    : nullptr;
    // A missing manager leaves results null and takes the same way back to the lobby as an empty
    // draw.
    if (!results || results->empty()) {
        if (ui) ui->Hide<ArkShopPopup>();
        if (auto scenes = Managers::Find<SceneManager>()) scenes->LoadLobbySceneAsync().Forget();
        return;
    }
    if (ui) {
        ui->Show<ArkGachaResultPopup>(
            {*results, true, ArkGachaService::kNormalGacha, ECurrencyType::ArkGold});
        ui->Hide<ArkShopPopup>();
    }
}

// The current tab is not consulted, so the panel is refreshed even while another one is shown.
void ArkShopPopup::RefreshArkPassPanel() {
    if (_arkBattlePassPanel) _arkBattlePassPanel->RefreshAfterSkipPackage();
}

void ArkShopPopup::RefreshShopPanel() {
    if (_arkShopPanel) _arkShopPanel->RefreshAfterSkipPackage();
}

}  // namespace cb
