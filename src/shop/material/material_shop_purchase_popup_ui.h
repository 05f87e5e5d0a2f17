// The shared quantity popup: the player picks how many (1 up to a maximum) with min, max, minus and
// plus, sees the total price and confirms. The material shop opens it with a table row; other
// features open it with a GenericPurchaseData that carries all it shows and a callback that buys.
// The popup buys nothing itself: it hands the quantity to its caller, or opens the gem shop when
// the wallet cannot pay.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "player/currency/currency_type.h"
#include "shop/material/material_shop_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class MaterialShopManager;

class MaterialShopPurchasePopupUI : public UIBase {
public:
    // A purchase of up to MaxPurchaseCount units: each unit costs CostAmount of CostType and gives
    // RewardAmount of RewardType; OnPurchase receives the quantity chosen.
    struct GenericPurchaseData {
        std::optional<std::string> ItemNameKey;  // none: the reward currency's name
        ECurrencyType RewardType = ECurrencyType::None;
        int32_t RewardAmount = 0;
        ECurrencyType CostType = ECurrencyType::None;
        int32_t CostAmount = 0;
        int32_t MaxPurchaseCount = 0;
        int32_t DailyPurchaseLimit = 0;
        int32_t CurrentPurchaseCount = 0;
        std::function<void(int32_t)> OnPurchase;
        std::vector<ECurrencyType> topCurrencyTypes;
    };
    using IconMap = std::map<ECurrencyType, std::string>;  // currency -> sprite path
    using MaterialCallback = std::function<void(int32_t itemID, int32_t quantity)>;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Button> _minButton;
    engine::Ref<engine::Button> _maxButton;
    engine::Ref<engine::Button> _decreaseButton;
    engine::Ref<engine::Button> _increaseButton;
    engine::Ref<engine::UiText> _quantityText;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _costAmountText;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _minText;
    engine::Ref<engine::UiText> _maxText;
    engine::Ref<engine::UiText> _minusText;
    engine::Ref<engine::UiText> _plusText;
    FIELDS(_popupContainer, _backgroundButton, _closeButton, _itemNameText, _rewardIcon, _rewardAmountText,
           _limitText, _minButton, _maxButton, _decreaseButton, _increaseButton, _quantityText, _costIcon,
           _costAmountText, _purchaseButton, _minText, _maxText, _minusText, _plusText)

    static void Show(const MaterialShopDataSO& itemData, IconMap currencyIcons,
                     MaterialCallback onPurchaseCallback);
    static void Show(GenericPurchaseData purchaseData);

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void SetupPopup();
    void SetupGenericPopup();
    void UpdateUI();
    void UpdateButtonStates();
    void Step(int32_t quantity);
    void OnPurchaseButtonClicked();
    void Close();
    void PlayShowAnimation();
    std::string IconOf(ECurrencyType type) const;

    engine::Ref<MaterialShopManager> _materialShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    std::optional<MaterialShopDataSO> _itemData;
    std::optional<GenericPurchaseData> _genericData;
    bool _isGenericMode = false;
    std::optional<IconMap> _currencyIcons;
    int32_t _currentQuantity = 1;
    int32_t _maxPurchasableQuantity = 1;
    MaterialCallback _onPurchaseCallback;
    engine::Ref<engine::Tween> _showSequence;
};

}  // namespace cb
