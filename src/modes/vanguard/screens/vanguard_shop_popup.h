// The duel mode's shops in tabs over the season's currencies: the chests and the shop's items, the
// season pass and the chaos coin exchange. The lobby opens it on the chests; the card info opens it
// on the pass.
#pragma once
#include <map>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Node;
}

namespace cb {

class ToggleMenuButton;
class TopCurrencyBoxComponent;
class VanguardBattlePassPanel;
class VanguardExchangeShopPanel;
class VanguardShopPanel;

CB_ENUM(VanguardShopMenu, int32_t, Shop = 0, Pass = 1, ExchangeShop = 2)

class VanguardShopPopup : public VanguardPopupBase {
public:
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<VanguardShopPanel> _shopPanel;
    engine::Ref<VanguardBattlePassPanel> _passPanel;
    engine::Ref<VanguardExchangeShopPanel> _exchangePanel;
    engine::Ref<ToggleMenuButton> _shopTabButton, _passTabButton, _exchangeTabButton;
    FIELDS(_closeButton, _topCurrencyBox, _shopPanel, _passPanel, _exchangePanel, _shopTabButton,
           _passTabButton, _exchangeTabButton)

    void OpenShopPanel();
    void OpenPassPanel();
    void OpenExchangeShopPanel();
    void OpenBattlePassTab();
    VanguardShopMenu CurrentTab() const { return _current; }

private:
    void Opened(const UIParams& params) override;
    void Select(VanguardShopMenu tab);

    std::map<VanguardShopMenu, engine::Ref<engine::Node>> _panels;
    std::map<VanguardShopMenu, engine::Ref<ToggleMenuButton>> _buttons;
    VanguardShopMenu _current = VanguardShopMenu::Shop;
    bool _hasCurrent = false;
    bool _isInit = false;
};

}  // namespace cb
