// One row of the special-price shop: the bundle's name and rewards, the discount badge, what is
// left of its season, and its button (free, or the store's price); and the list of such rows that
// the popup and the full screen both show.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/time_span.h"
#include "shop/special_price/special_price_shop_manager.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
class ItemDisplayComponent;
class RedDotComponent;
struct IAPPurchaseEventData;

class SpecialPriceShopItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::Node> _rewardContainer;
    std::string _rewardCellTemplate = "ItemCell";
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiImage> _purchaseButtonImage;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::Button> _freeButton;
    engine::Ref<engine::UiImage> _freeButtonImage;
    engine::Ref<engine::UiText> _freeButtonText;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Node> _discountLabel;
    engine::Ref<engine::UiText> _discountText;
    engine::Ref<engine::UiImage> _slotBackgroundImage;
    engine::Color _normalButtonColor = engine::Color::White();
    engine::Color _soldOutButtonColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_itemNameText, _rewardContainer, _rewardCellTemplate, _purchaseButton, _purchaseButtonImage,
           _purchaseButtonText, _freeButton, _freeButtonImage, _freeButtonText, _limitText, _discountLabel,
           _discountText, _slotBackgroundImage, _normalButtonColor, _soldOutButtonColor)

    void Initialize(const SpecialPriceShopDataData& itemData,
                    std::function<void(int32_t)> onPurchaseCallback);
    void UpdateUI();
    void SetSlotBackground(const std::string& sprite);
    int32_t ItemID() const { return _hasItem ? _itemData.itemID : 0; }

private:
    void OnDestroy() override;
    void SetupBaseUI();
    void SetupRewardIcons();
    void ClearRewardIcons();
    void UpdateDiscountLabel();
    void SetupButtonDisplay();
    void UpdateLimitText();
    void UpdateButtonState();
    void UpdatePriceDisplay();
    void UpdateSoldOutState();
    void UpdateFreeButtonRedDot();
    std::string GetPriceText() const;
    void OnButtonClicked();
    void OnIAPInitialized() { UpdatePriceDisplay(); }

    SpecialPriceShopDataData _itemData;
    bool _hasItem = false;
    std::function<void(int32_t)> _onPurchaseCallback;
    engine::Ref<SpecialPriceShopManager> _shopManager;
    engine::Ref<IAPManager> _iapManager;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardDisplays;
    engine::Ref<RedDotComponent> _freeButtonRedDot;
};

// The rows on sale now, buyable first, each group by id, growing in one after another.
class SpecialPriceShopList {
public:
    static constexpr float ITEM_APPEAR_DURATION = 0.3f;
    static constexpr float ITEM_APPEAR_DELAY = 0.1f;

    void Build(engine::Node* container, const std::string& rowTemplate, const std::string& slotBackground);
    void Clear();
    void UpdateAll();
    void UpdateItem(int32_t itemID);
    // Removes the rows whose item left the sale; true when none remains.
    bool RemoveExpired();
    const std::vector<engine::Ref<SpecialPriceShopItemUI>>& Rows() const { return _rows; }

    // The time left: days with hours and minutes, hours with minutes, or minutes with seconds.
    static std::string FormatTime(engine::TimeSpan remaining);

private:
    std::vector<engine::Ref<SpecialPriceShopItemUI>> _rows;
    std::set<int32_t> _cachedActiveItemIds;
};

// The purchase a row asks for: a free claim or a store purchase; the screens refresh from the
// purchase event, not from its result.
engine::Task<> RequestSpecialPricePurchaseAsync(int32_t itemID);

}  // namespace cb
