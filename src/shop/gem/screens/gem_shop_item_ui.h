// One gem pack card: name, icon, amount, the first-purchase bonus, the store's price on its button
// and the anniversary mileage; and the list of such cards that the shop's gem section and the gem
// shop popup both show.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/gem/gem_shop_manager.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
struct CurrencyChangedEventData;
struct IAPPurchaseEventData;

class GemShopItemUI : public engine::Component {
public:
    static constexpr std::string_view ICON_PATH_PREFIX = "Sprites/Shop/gem_";
    // The first three packs' icons are drawn larger.
    static constexpr int32_t kLargeIconPacks = 2;
    static constexpr float kLargeIconScale = 1.2f;

    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::Button> _rewardIconButton;
    engine::Ref<engine::UiText> _rewardAmountText1;
    engine::Ref<engine::UiText> _rewardAmountText2;
    engine::Ref<engine::Node> _bonusRewardBanner;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::Node> _disabledOverlay;
    engine::Ref<engine::Node> _mileageObject;
    engine::Ref<engine::UiText> _mileageText;
    FIELDS(_itemNameText, _rewardIcon, _rewardIconButton, _rewardAmountText1, _rewardAmountText2,
           _bonusRewardBanner, _purchaseButton, _purchaseButtonText, _disabledOverlay, _mileageObject,
           _mileageText)

    void Initialize(const GemShopDataSO& itemData, std::function<void(int32_t)> onPurchaseCallback);
    void UpdateUI();
    int32_t ItemID() const { return _hasItem ? _itemData.itemID : 0; }
    // "N0" below a million, else "{0:F1}M".
    static std::string FormatAmount(int32_t amount);

private:
    void OnDestroy() override;
    void SetupBaseUI();
    std::string GetPriceText() const;
    bool IsBonusOffered() const;
    void OnPurchaseButtonClicked();
    void OnRewardIconButtonClicked();
    void OnIAPInitialized();

    GemShopDataSO _itemData;
    bool _hasItem = false;
    std::function<void(int32_t)> _onPurchaseCallback;
    engine::Ref<GemShopManager> _gemShopManager;
    engine::Ref<IAPManager> _iapManager;
};

// The cards of every pack under one container, following the five events of a gem list. The
// section and the popup each hold one; they differ only in their failure toast.
class GemShopList {
public:
    using FailureToast = void (*)(const IAPPurchaseEventData& payload);

    GemShopList(engine::Component* owner, FailureToast failureToast)
        : _owner(owner), _failureToast(failureToast) {}
    GemShopList(const GemShopList&) = delete;
    GemShopList& operator=(const GemShopList&) = delete;

    void Open(engine::Node* container, const std::string& cardTemplate);
    void Close();
    const std::vector<engine::Ref<GemShopItemUI>>& Cards() const { return _cards; }

    // The store's start-up failed: the same toast in both places.
    static void ShowStoreUnavailable();

private:
    void Subscribe();
    void Unsubscribe();
    void OnGemShopPurchase(const GemShopPurchaseEventData& payload);
    void OnCurrencyChanged(const CurrencyChangedEventData& payload);
    void RefreshAll();
    void OnPurchaseFailed(const IAPPurchaseEventData& payload);
    void OnIAPInitializeFailed() { ShowStoreUnavailable(); }

    engine::Component* _owner;
    FailureToast _failureToast;
    engine::Ref<GemShopManager> _gemShopManager;
    std::vector<engine::Ref<GemShopItemUI>> _cards;
    bool _subscribed = false;
};

}  // namespace cb
