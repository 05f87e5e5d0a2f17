// The screen of the lobby's Shop tab: the general page (the chip gacha, material, gold and gem
// sections and the membership banner), the time-limited shop and the live events' exchange shop,
// one at a time under the balances strip. It always opens on the general page.
#pragma once
#include <map>
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/shop_manager.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

// Declared only for the references below; the source file includes the full types.
class EventShopManager;
class GachaUI;
class GemShopUI;
class GoldShopUI;
class MaterialShopUI;
class RedDotComponent;
class TimeLimitedShopUI;
class TopCurrencyBoxComponent;
class UIManager;

// The general page: its four sections are started and stopped with the shop screen.
class GeneralShopUI : public engine::Component {
public:
    // Each section may be missing; Initialize and Cleanup skip the ones that are.
    engine::Ref<GachaUI> _gachaComponent;
    engine::Ref<MaterialShopUI> _materialShopComponent;
    engine::Ref<GoldShopUI> _goldShopComponent;
    engine::Ref<GemShopUI> _gemShopComponent;
    // Its visibility is set in Initialize, from the player's ad removal.
    engine::Ref<engine::Node> _membershipBanner;
    engine::Ref<engine::Button> _membershipButton;
    // Awake switches its node off, and nothing in this class turns it on.
    engine::Ref<engine::Button> _restorePurchasesButton;
    FIELDS(_gachaComponent, _materialShopComponent, _goldShopComponent, _gemShopComponent, _membershipBanner,
           _membershipButton, _restorePurchasesButton)

    void Initialize();
    // The counterpart of Initialize, run when the screen closes. It leaves the membership button
    // bound, as that lasts until OnDestroy.
    void Cleanup();

private:
    void Awake() override;
    void OnDestroy() override;
    void OnMembershipClicked();
};

class ShopMainUI : public UIBase {
public:
    // The tones are used for red, green and blue alike: 1.0 leaves the button's own colours and
    // 0.7 darkens them.
    static constexpr float kSelectedTabTone = 1.0f;
    static constexpr float kOtherTabTone = 0.7f;
    static constexpr float kLockedToastSeconds = 0.1f;

    engine::Ref<engine::Button> _generalShopTabButton, _timeLimitedShopTabButton, _eventShopTabButton;
    engine::Ref<engine::Node> _generalShopIndicator, _timeLimitedShopIndicator, _eventShopIndicator;
    engine::Ref<GeneralShopUI> _generalShopPanel;
    engine::Ref<TimeLimitedShopUI> _timeLimitedShopPanel;
    // A bare node, unlike the other two pages, so the screen only shows and hides it.
    engine::Ref<engine::Node> _eventShopPanel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    FIELDS(_generalShopTabButton, _timeLimitedShopTabButton, _eventShopTabButton, _generalShopIndicator,
           _timeLimitedShopIndicator, _eventShopIndicator, _generalShopPanel, _timeLimitedShopPanel,
           _eventShopPanel, _closeButton, _topCurrencyBox)

    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::Shop; }
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // The handler of the shop manager's signal, and the one place that switches panels after
    // opening.
    void OnShopTabChanged(EShopTabType tab);
    // Asks for a change and may refuse it with a toast; it does not switch the page itself.
    void OnTabButtonClicked(EShopTabType tab);
    void OnCloseButtonClicked();
    EShopTabType CurrentActiveTab() const { return _currentActiveTab; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void BindEventTabBadge();
    void BuildTabMaps();
    void UnbindButtons();
    void UpdateTabVisuals(EShopTabType selected);
    void SwitchToTab(EShopTabType tab);
    // The node of a tab's page, or null when the template has none.
    engine::Node* PanelOf(EShopTabType tab) const;

    // Looked up in Opened, so it is empty before the first opening.
    engine::Ref<ShopManager> _shopManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<EventShopManager> _eventShopManager;
    engine::Ref<RedDotComponent> _eventShopTabRedDot;
    // Follows the last tab switched to, and returns to General at each opening.
    EShopTabType _currentActiveTab = EShopTabType::General;
    // The maps are rebuilt from the fields above by BuildTabMaps at each opening.
    std::map<EShopTabType, engine::Ref<engine::Button>> _tabButtons;
    std::map<EShopTabType, engine::Ref<engine::Node>> _tabIndicators;
    // Holds no entry for a missing panel, so look a tab up with find.
    std::map<EShopTabType, engine::Ref<engine::Node>> _tabPanels;
};

}  // namespace cb
