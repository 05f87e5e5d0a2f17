// The material shop section of the shop's general page: a grid of three cards a row, each opening
// the quantity popup. The rules stay in MaterialShopManager.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/material/material_shop_manager.h"
#include "shop/material/material_shop_purchase_popup_ui.h"

namespace engine {
// These engine types are named here only inside engine::Ref, so forward declarations suffice. Code
// that calls into one of them has to include its header.
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
struct CurrencyChangedEventData;

using MaterialIconMap = MaterialShopPurchasePopupUI::IconMap;

class MaterialShopItemUI : public engine::Component {
public:
    static constexpr float kKitIconScale = 1.2f;

    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::Button> _costIconButton;
    engine::Ref<engine::UiText> _costAmountText;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Node> _disabledOverlay;
    // Only the public references are listed. The item copy, the callback and the manager
    // references are runtime state and stay out of the list.
    FIELDS(_itemNameText, _rewardIcon, _rewardAmountText, _costIcon, _costIconButton, _costAmountText,
           _purchaseButton, _limitText, _disabledOverlay)

    void Initialize(const MaterialShopDataSO& itemData, std::shared_ptr<const MaterialIconMap> currencyIcons,
                    std::function<void(int32_t)> onPurchaseCallback);
    void UpdateUI();
    // Gives 0 until the card is marked as having an item, so 0 stands for an empty card rather
    // than an item's id.
    int32_t ItemID() const { return _hasItem ? _itemData.itemID : 0; }

private:
    void SetupBaseUI();
    void OnPurchaseButtonClicked();
    void OnCostIconButtonClicked();
    // Buys what the popup chose; the manager's popup and events show the outcome.
    static engine::Task<> OnPurchaseFromPopup(int32_t itemID, int32_t quantity);

    // A copy held by value, so the card doesn't depend on the lifetime of the row passed to
    // Initialize. _hasItem tells whether it can be read.
    MaterialShopDataSO _itemData;
    bool _hasItem = false;
    // Shared ownership keeps the icons alive for as long as a card holds them. The const means a
    // card can't alter the map that other holders read.
    std::shared_ptr<const MaterialIconMap> _currencyIcons;
    std::function<void(int32_t)> _onPurchaseCallback;  // kept; the card buys through the popup
    engine::Ref<MaterialShopManager> _materialShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

class MaterialShopUI : public engine::Component {
public:
    // Seven cards at three a row fill two rows and leave one card on a third.
    static constexpr int kCardsPerRow = 3;
    static constexpr float kRowHeight = 610;
    static constexpr float kGridPadding = 40;
    static constexpr float kSectionExtra = 220;

    engine::Ref<engine::Node> _contentParent;
    std::string _itemTemplate = "MaterialShopItemUI";
    engine::Ref<engine::RectTransform> _sectionRect;
    engine::Ref<engine::RectTransform> _gridRect;
    FIELDS(_contentParent, _itemTemplate, _sectionRect, _gridRect)

    void Initialize();
    void Cleanup();
    void OnItemPurchaseRequested(int32_t itemID);
    // Returns the live list, not a copy, so a caller that keeps the reference sees later changes
    // to it.
    const std::vector<engine::Ref<MaterialShopItemUI>>& Cards() const { return _shopItemUIs; }

private:
    void OnDestroy() override;
    void LoadCurrencyIcons();
    void CreateShopItems();
    void AdjustUIHeight(size_t itemCount);
    void Unsubscribe();
    void OnMaterialShopPurchase(const MaterialShopPurchaseEventData& payload);
    void OnCurrencyChanged(const CurrencyChangedEventData& payload);

    engine::Ref<MaterialShopManager> _materialShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    std::vector<engine::Ref<MaterialShopItemUI>> _shopItemUIs;
    // Created with the component, so the pointer isn't null even before the icons are loaded.
    std::shared_ptr<MaterialIconMap> _currencyIcons = std::make_shared<MaterialIconMap>();
};

}  // namespace cb
