// The gold shop section of the shop's general page: one card a gold pack, each bought for a
// currency, taken free or for an advert within its daily limit. The rules stay in GoldShopManager.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/gold/gold_shop_manager.h"

namespace engine {
// Names are enough for the references below; the source file includes the full types.
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
struct CurrencyChangedEventData;

// One offer of the gold shop. It shows a row and reports clicks through its callback, and it
// neither pays nor counts. Until Initialize has given it a row, refreshes and clicks do nothing.
class GoldShopItemUI : public engine::Component {
public:
    using PurchaseCallback = std::function<void(int32_t itemID, EPurchaseType type)>;
    // Completed with the item id less one.
    static constexpr std::string_view ICON_PATH_PREFIX = "Sprites/Shop/gold_";

    // The parts are tested before use, so a template may leave some unset and the card simply does
    // not fill them.
    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiText> _itemCountText;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _limitText;
    // Active while the daily limit is used up.
    engine::Ref<engine::Node> _disabledOverlay;
    // Also decides over the rate and the original price: without this node neither text is
    // written.
    engine::Ref<engine::Node> _discountGroup;
    engine::Ref<engine::UiText> _discountRateText;
    engine::Ref<engine::UiText> _originalCostText;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _costAmountText;
    engine::Ref<engine::Button> _freeButton;
    engine::Ref<engine::UiText> _freeButtonText;
    // Marks a free offer that can still be taken today.
    engine::Ref<engine::Node> _freeButtonClaimableOverlay;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::UiText> _adButtonText;
    FIELDS(_itemNameText, _itemCountText, _rewardIcon, _limitText, _disabledOverlay, _discountGroup,
           _discountRateText, _originalCostText, _purchaseButton, _costIcon, _costAmountText, _freeButton,
           _freeButtonText, _freeButtonClaimableOverlay, _adButton, _adButtonText)

    void Initialize(const GoldShopDataSO& itemData, PurchaseCallback onPurchaseCallback);
    // Redraws what can change, the limit, buttons and discount; names, amounts and icon are set in
    // Initialize only.
    void UpdateUI();
    // Gives 0 before a row is set, so the purchase event's search by id can ask any card.
    int32_t ItemID() const { return _hasItem ? _itemData.itemID : 0; }

protected:
    // The rewarded advert's page name for this row.
    virtual std::string AdPageOf(int32_t itemID) const;

private:
    void SetupBaseUI();
    void UpdateLimitText();
    void UpdateButtonStates();
    void UpdateDiscountDisplay();
    bool IsSoldOut();
    void OnPurchaseButtonClicked(EPurchaseType type);

    GoldShopDataSO _itemData;
    // Needed because a default _itemData looks like a row with id 0 and no limit left.
    bool _hasItem = false;
    // May be empty; a click then ends without a request.
    PurchaseCallback _onPurchaseCallback;
    engine::Ref<GoldShopManager> _goldShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

// The list of cards and the link between them and the manager. Derived panels change what an
// answer or a missing part leads to, and keep the rest.
class GoldShopUI : public engine::Component {
public:
    engine::Ref<engine::Node> _contentParent;
    // Names the template each card is made from; an empty name counts as a missing part.
    std::string _itemTemplate = "GoldShopItemUI";
    FIELDS(_contentParent, _itemTemplate)

    void Initialize();
    void Cleanup();
    // Returns before the purchase is decided.
    void OnItemPurchaseRequested(int32_t itemID, EPurchaseType purchaseType);
    const std::vector<engine::Ref<GoldShopItemUI>>& Cards() const { return _shopItemUIs; }

protected:
    // A refused purchase opens the gem shop: the cards' own checks leave a shortage as its cause.
    virtual void OnPurchaseAnswered(int32_t itemID, EPurchaseType purchaseType, bool bought);
    // Called when the manager, the content parent or the template name is missing; the plain
    // section stays silent.
    virtual void OnMissingParts() {}

private:
    void OnDestroy() override;
    void CreateShopItems();
    void Unsubscribe();
    engine::Task<> PurchaseAsync(int32_t itemID, EPurchaseType purchaseType);
    void OnGoldShopPurchase(const GoldShopPurchaseEventData& payload);
    void OnCurrencyChanged(const CurrencyChangedEventData& payload);

    engine::Ref<GoldShopManager> _goldShopManager;
    // Replaced as a whole by CreateShopItems and emptied through Cleanup; entries are tested
    // before use, since a card can go before the list does.
    std::vector<engine::Ref<GoldShopItemUI>> _shopItemUIs;
};

}  // namespace cb
