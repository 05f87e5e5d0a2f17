// The lobby's minion screen: the recruit tab and the management tab, each with its currency strip
// and badge. While a recruit's reveal plays the screen cannot be closed.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/minions/minion_tab_type.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class MinionGachaShop;
class MinionManagement;
class MinionManager;
class RedDotComponent;
class TopCurrencyBoxComponent;
struct CurrencyChangedEventData;

class MinionMainUI : public UIBase {
public:
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<MinionGachaShop> _gachaShop;
    engine::Ref<MinionManagement> _management;
    engine::Ref<engine::Button> _gachaTabButton, _managementTabButton, _closeButton;
    engine::Ref<RedDotComponent> _gachaTabRedDot, _managementTabRedDot;
    engine::Ref<engine::UiImage> _gachaTabBg, _gachaTabIcon, _managementTabBg, _managementTabIcon;
    engine::Ref<engine::UiText> _gachaTabText, _managementTabText;
    // Both states keep alpha 1, so an inactive tab is told apart by a darker grey (0.6 for the
    // background, 0.7 for icon and text), not by transparency.
    engine::Color _activeBgColor{1, 1, 1, 1}, _inactiveBgColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeIconColor{1, 1, 1, 1}, _inactiveIconColor{0.7f, 0.7f, 0.7f, 1};
    engine::Color _activeTextColor{1, 1, 1, 1}, _inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    std::vector<ECurrencyType> gachaCurrency = {ECurrencyType::Gold, ECurrencyType::Gem,
                                                ECurrencyType::MinionGachaCurrency,
                                                ECurrencyType::MinionUpgradeCurrency};
    // Takes its default from gachaCurrency, which works because members are initialised in
    // declaration order: gachaCurrency must stay above this line. The vector is a copy, so
    // changing one list later leaves the other as it was.
    std::vector<ECurrencyType> managementCurrency = gachaCurrency;
    FIELDS(_topCurrencyBox, _gachaShop, _management, _gachaTabButton, _managementTabButton, _closeButton,
           _gachaTabRedDot, _managementTabRedDot, _gachaTabBg, _gachaTabIcon, _managementTabBg,
           _managementTabIcon, _gachaTabText, _managementTabText, _activeBgColor, _inactiveBgColor,
           _activeIconColor, _inactiveIconColor, _activeTextColor, _inactiveTextColor, gachaCurrency,
           managementCurrency)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ChangeTab(MinionTabType tab);
    // Public because the upgrade screen calls it from its close button, just before it hides
    // itself.
    void Refresh();
    // Stores the flag and nothing else; no redraw or close follows from this call. Whoever sets it
    // to true has to set it back to false when the reveal ends, or the screen goes on counting as
    // playing.
    void SetGachaPlaying(bool playing) { _isGachaPlaying = playing; }

private:
    void OnCreate() override;
    void OnCurrencyChanged(const CurrencyChangedEventData& event);
    // Both tab handlers go through the public ChangeTab, so a tap and a call from code switch tabs
    // by the same path.
    void OnGachaTabClicked() { ChangeTab(MinionTabType::MinionGacha); }
    void OnManagementTabClicked() { ChangeTab(MinionTabType::MinionManagement); }
    void OnCloseClicked();
    void PaintTabs();
    void BindButtons(bool bind);

    engine::Ref<MinionManager> _minionManager;
    engine::Ref<CurrencyManager> _currencyManager;
    MinionTabType activeTab = MinionTabType::MinionGacha;
    bool _isGachaPlaying = false;
};

}  // namespace cb
