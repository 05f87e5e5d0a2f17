// The package tab of the CurtainCall shop: one row a ticket offer, each bought free, after an
// advert, for a game currency or in the store. Free and advert offers of one cycle at no cost show
// as one row with both buttons. The shop service keeps the limits and counts; this tab grants the
// free, advert and currency offers itself and then records them there.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/curtain_call/curtain_call_shop_service.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class CurtaincallPackagePanel;
class RedDotComponent;
class TopCurrencyBoxComponent;
class UIManager;

class CurtaincallPackageItemUI : public engine::Component {
public:
    static constexpr const char* FreeBadgeNode = "Lobby.Event.CurtainCall.Shop.Package";
    static constexpr const char* AdPlacementFormat = "curtaincall_package_shop_{0}";

    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::UiText> _amountText, _nameText;
    engine::Ref<engine::Button> _itemIconButton, _freeButton, _adButton, _buyButton;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Node> _soldOutOverlay;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<RedDotComponent> _freeButtonRedDot;
    FIELDS(_iconImage, _amountText, _nameText, _itemIconButton, _freeButton, _adButton, _buyButton,
           _priceText, _soldOutOverlay, _limitText, _freeButtonRedDot)

    void Initialize(const CurtainCallPackageGroup& group, CurtainCallShopService* shopService,
                    CurtaincallPackagePanel* panel);
    void SetOverrideIcon(const std::string& sprite);
    static ECurrencyType GetRewardType() { return ECurrencyType::CurtainCallCurrency; }
    // The free row while it may be taken, else the advert row, else the free row; a group without
    // either shows its first row.
    const CurtainCallPackageDataSO* GetActiveData() const;
    void UpdateUI();

    void OnClickFreeButton();
    void OnClickAdButton();
    void OnClickBuyButton();
    void OnClickItemIcon();

    // Pays a currency row's price and grants its tickets with the rewards popup; free, advert and
    // store rows pay nothing here. Whether the tickets were granted.
    static bool TryGrantReward(const CurtainCallPackageDataSO* row);
    // "stamina_remaining_count" of the offers left in the cycle; empty: no limit to show.
    static std::string LimitText(int32_t purchaseLimit, int32_t bought);
    // The store's price of a store row, the gem price with its icon, else the bare cost.
    static std::string PriceText(const CurtainCallPackageDataSO& row);

private:
    void OnEnable() override;
    void OnDestroy() override;
    bool CanPurchase(const std::optional<CurtainCallPackageDataSO>& row) const;
    void UpdateFreeAdButtons();
    void UpdateLimitText(const CurtainCallPackageDataSO& row);
    void SetupPurchaseButton(const CurtainCallPackageDataSO& row, bool soldOut);
    std::string RewardName() const;
    static void Record(const CurtainCallPackageDataSO& row);

    std::optional<CurtainCallPackageGroup> _group;
    engine::Ref<CurtainCallShopService> _shopService;
    engine::Ref<CurtaincallPackagePanel> _panel;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    std::string _overrideIcon;  // a sprite path; empty: the ticket's icon
};

class CurtaincallPackagePanel : public engine::Component {
public:
    engine::Ref<engine::Node> _slotRoot;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::Node> _emptyStateObject;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    std::vector<std::string> _itemIcons;  // sprite paths by place in the list
    FIELDS(_slotRoot, _slotTemplate, _emptyStateObject, _titleText, _topCurrencyBox, _itemIcons)

    void SetActive(bool isActive);
    void RefreshUI();
    const std::vector<engine::Ref<CurtaincallPackageItemUI>>& Items() const { return _items; }

    // The rows as they show: zero-cost free and advert offers of one cycle merge into the row of
    // the first of them, which takes its id; every other group stands as it is.
    static std::vector<CurtainCallPackageGroup> BuildDisplayGroups(
        const std::vector<CurtainCallPackageGroup>& groups);
    static bool IsZeroCostFreeAdGroup(const CurtainCallPackageGroup& group, std::string& key);

private:
    void BuildSlots();
    void ClearSlots();

    std::vector<engine::Ref<CurtaincallPackageItemUI>> _items;
    engine::Ref<CurtainCallShopService> _shopService;
};

}  // namespace cb
