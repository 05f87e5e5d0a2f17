/*
 * Hosts the recruit and management tabs and shows one of them at a time. Opening finds the
 * managers, registers the badges, subscribes to currency changes, binds the buttons and then
 * selects a tab. ChangeTab hides one panel, then activates and initializes the other and points
 * the currency box at that tab's currencies. Closing undoes the subscription and the button
 * handlers. While a recruit reveal plays, the close button is ignored.
 */
#include "meta/minions/screens/minion_main_ui.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_badges.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_gacha_shop.h"
#include "meta/minions/screens/minion_management.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(MinionMainUI, "_gachaTabRedDot", "_managementTabRedDot", "_gachaTabBg", "_gachaTabIcon",
                "_managementTabBg", "_managementTabIcon", "_gachaTabText", "_managementTabText");

namespace {
constexpr const char* kGachaNode = "Lobby.Minion.MinionGacha";
constexpr const char* kManagementNode = "Lobby.Minion.MinionManagement";
}  // namespace

void MinionMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
}

void MinionMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A manager found once is kept, and one that was missing is looked up again at the next
    // opening.
    if (!_minionManager) _minionManager = Managers::Find<MinionManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    // A reveal cut short by an earlier closing may not have reported its end, and a stale flag
    // would keep the close button dead.
    _isGachaPlaying = false;
    if (auto badges = Managers::Find<RedDotManager>()) {
        if (_gachaTabRedDot) badges->RegisterComponent(kGachaNode, _gachaTabRedDot.Get());
        if (_managementTabRedDot) badges->RegisterComponent(kManagementNode, _managementTabRedDot.Get());
    }
    if (auto* minions = FeatureBadges::Find<MinionBadges>()) {
        minions->CheckMinionGachaAvailability();
        minions->CheckMinionUpgradeAvailability();
    }
    // Closed unsubscribes with the same event, owner and method; the two calls have to stay
    // matched.
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &MinionMainUI::OnCurrencyChanged);
    BindButtons(true);
    // The caller may pass the tab as first parameter; without one the recruit tab opens.
    const auto* tab = params.Get<MinionTabType>(0);
    ChangeTab(tab ? *tab : MinionTabType::MinionGacha);
    if (auto guild = Managers::Find<GuildManager>()) guild->SyncMyMinionInfoToServerAsync().Forget();
}

void MinionMainUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &MinionMainUI::OnCurrencyChanged);
    BindButtons(false);
}

// Old handlers are dropped in both cases, so binding twice still leaves one handler per button,
// and false simply stops after the removal.
void MinionMainUI::BindButtons(bool bind) {
    for (auto* button : {_gachaTabButton.Get(), _managementTabButton.Get(), _closeButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    if (!bind) return;
    if (_gachaTabButton) _gachaTabButton->OnClick(this, &MinionMainUI::OnGachaTabClicked);
    if (_managementTabButton) _managementTabButton->OnClick(this, &MinionMainUI::OnManagementTabClicked);
    if (_closeButton) _closeButton->OnClick(this, &MinionMainUI::OnCloseClicked);
}

void MinionMainUI::ChangeTab(MinionTabType tab) {
    // Set before PaintTabs, which reads activeTab to choose the colours.
    activeTab = tab;
    PaintTabs();
    if (tab == MinionTabType::MinionManagement) {
        if (_gachaShop) _gachaShop->GetNode()->SetActive(false);
        if (_management) {
            // The panel is activated before it is initialized, and both happen on every switch,
            // even to the tab already shown. The recruit branch keeps the same order.
            _management->GetNode()->SetActive(true);
            _management->Initialize(_minionManager.Get());
        }
        if (_topCurrencyBox) _topCurrencyBox->Initialize(managementCurrency, _currencyManager.Get(), false);
    } else if (tab == MinionTabType::MinionGacha) {
        if (_management) _management->GetNode()->SetActive(false);
        if (_gachaShop) {
            _gachaShop->GetNode()->SetActive(true);
            _gachaShop->Initialize(_minionManager.Get(), _currencyManager.Get(), this);
        }
        if (_topCurrencyBox) _topCurrencyBox->Initialize(gachaCurrency, _currencyManager.Get(), false);
    }
}

// Each tab is compared with activeTab separately, so a value that is neither would paint both as
// inactive. Every image and text is optional.
void MinionMainUI::PaintTabs() {
    auto paint = [](engine::UiImage* image, const engine::Color& colour) {
        if (image) image->color = colour;
    };
    const bool gacha = activeTab == MinionTabType::MinionGacha;
    const bool management = activeTab == MinionTabType::MinionManagement;
    paint(_gachaTabBg.Get(), gacha ? _activeBgColor : _inactiveBgColor);
    paint(_gachaTabIcon.Get(), gacha ? _activeIconColor : _inactiveIconColor);
    paint(_managementTabBg.Get(), management ? _activeBgColor : _inactiveBgColor);
    paint(_managementTabIcon.Get(), management ? _activeIconColor : _inactiveIconColor);
    if (_gachaTabText) _gachaTabText->color = gacha ? _activeTextColor : _inactiveTextColor;
    if (_managementTabText) _managementTabText->color = management ? _activeTextColor : _inactiveTextColor;
}

// Only the panel of the active tab is refreshed; the other catches up through Initialize when its
// tab is chosen.
void MinionMainUI::Refresh() {
    if (activeTab == MinionTabType::MinionManagement && _management) _management->Refresh();
    if (activeTab == MinionTabType::MinionGacha && _gachaShop) _gachaShop->Refresh();
}

// Currency events arrive for the whole time the screen is open, so changes are dropped unless the
// recruit tab is up and active. Of the rest only MinionGachaCurrency and gems matter, and they
// lead to a repaint of the recruit costs.
void MinionMainUI::OnCurrencyChanged(const CurrencyChangedEventData& event) {
    if (activeTab != MinionTabType::MinionGacha || !_gachaShop || !_gachaShop->GetNode()->ActiveSelf())
        return;
    if (event.CurrencyType == ECurrencyType::MinionGachaCurrency || event.CurrencyType == ECurrencyType::Gem)
        _gachaShop->Refresh();
}

void MinionMainUI::OnCloseClicked() {
    // Checked before the click sound, so a tap during the reveal gives no response at all. The
    // shop reports the start and end of a reveal through SetGachaPlaying.
    if (_isGachaPlaying) return;
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
