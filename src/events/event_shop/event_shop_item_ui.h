// One item of an exchange shop: the reward with its amount, its name, the price or a free or advert
// button, how many are left, a cover once sold out, and for a selection box the skin the player
// chose. The cell buys nothing itself: a confirmed press hands the row back to its owner.
#pragma once
#include <functional>
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "events/event_shop/event_shop_data.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class MembershipManager;
class ShopManager;

class EventShopItemUI : public engine::Component {
public:
    using Row = std::shared_ptr<const EventShopDataSO>;
    using PurchaseTest = std::function<bool(const EventShopDataSO&)>;
    using BuyCallback = std::function<void(Row)>;

    engine::Ref<engine::UiText> _nameText, _quantityText;
    engine::Ref<engine::UiImage> _itemIcon, _itemIconBackground;
    engine::Ref<engine::Button> _iconButton;
    engine::Ref<engine::Node> _plusBadge;
    engine::Ref<engine::UiImage> _selectionBoxDefaultIcon;
    engine::Ref<engine::Node> _disabledOverlay;
    engine::Ref<engine::UiImage> _disableOverlayImage;
    engine::Ref<engine::Button> _freeButton, _adButton;
    engine::Ref<engine::Node> _costGroup;
    engine::Ref<engine::UiText> _freeButtonText, _adButtonText, _purchaseButtonText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _costText, _limitText;
    FIELDS(_nameText, _quantityText, _itemIcon, _itemIconBackground, _iconButton, _plusBadge,
           _selectionBoxDefaultIcon, _disabledOverlay, _disableOverlayImage, _freeButton, _adButton,
           _costGroup, _freeButtonText, _adButtonText, _purchaseButtonText, _buyButton, _costIcon, _costText,
           _limitText)

    // Binds the row, the counts its owner gives and the owner's test and purchase, and draws it.
    void Setup(Row data, int32_t purchasedCount, int32_t limit, PurchaseTest canPurchase, BuyCallback onBuy);
    void RefreshInteractable();
    // True when no skin needs choosing, or a stored choice is adopted; otherwise starts the choice.
    bool TryHandleSelectionRequirement();

    // The device key that keeps the skin chosen for a selection-box row.
    static std::string SelectionKey(int32_t itemId);
    const EventShopDataSO* Data() const { return _data.get(); }
    bool HasSelection() const { return _hasSelection; }
    ECurrencyType SelectedCurrency() const { return _selectedCurrency; }

private:
    void Awake() override;
    void OnDestroy() override;
    void CacheManagers();
    void BindButtons();

    void DrawFixedParts();
    void DrawRewardVisuals();
    void DrawStoredSelection();
    void DrawLimit();
    void DrawCost();
    bool AdFree();

    void OnIconClicked();
    void OnFreeClicked();
    void OnAdClicked();
    void OnBuyClicked();
    engine::Task<> ConfirmAndBuyAsync();
    engine::Task<bool> EnsureSelectionAsync();
    engine::Task<> HandleSelectionBoxIconClickAsync();
    void StartSkinChoice();

    Row _data;
    PurchaseTest _canPurchase;
    BuyCallback _onBuy;
    int32_t _purchasedCount = 0;
    int32_t _purchaseLimit = 0;
    bool _hasSelection = false;
    ECurrencyType _selectedCurrency = ECurrencyType::None;
    engine::Ref<ShopManager> _shopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<MembershipManager> _membershipManager;
};

}  // namespace cb
