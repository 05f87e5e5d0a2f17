// The time-limited shop's tab of the shop screen: the daily, weekly and monthly items under three
// tabs, each with the time left in its cycle; items taken free, for an advert or for a currency,
// and selection boxes whose skin the player picks first. The rules stay in TimeLimitedShopManager.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/time_limited/time_limited_shop_manager.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class ShopManager;
class TimeManager;
struct CurrencyChangedEventData;

using CurrencyIconMap = std::map<ECurrencyType, std::string>;

// One card of the shop. It works on its own copy of a row and reports an item ID through the two
// callbacks given to Initialize, so it needs no pointer back to the screen that made it.
class TimeLimitedShopItemUI : public engine::Component {
public:
    static constexpr engine::Color kUnavailableLabel{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::Button> _rewardIconButton;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::UiImage> _rewardBG;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _costAmountText;
    engine::Ref<engine::UiText> _originalCostText;
    engine::Ref<engine::Node> _discountOverlay;
    engine::Ref<engine::UiText> _discountText;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Node> _disabledOverlay;
    engine::Ref<engine::UiImage> _disableOverlayImage;
    engine::Ref<engine::Button> _freeButton, _adButton, _purchaseButton;
    engine::Ref<engine::UiText> _freeButtonText, _adButtonText, _purchaseButtonText;
    engine::Ref<engine::UiImage> _selectionBoxTypeIcon;
    std::string _selectionBoxPlusSprite;
    FIELDS(_itemNameText, _rewardIcon, _rewardIconButton, _rewardAmountText, _rewardBG, _costIcon,
           _costAmountText, _originalCostText, _discountOverlay, _discountText, _limitText, _disabledOverlay,
           _disableOverlayImage, _freeButton, _adButton, _purchaseButton, _freeButtonText, _adButtonText,
           _purchaseButtonText, _selectionBoxTypeIcon, _selectionBoxPlusSprite)

    void Initialize(const TimeLimitedShopDataSO& itemData,
                    std::shared_ptr<const CurrencyIconMap> currencyIcons,
                    std::function<void(int32_t)> onPurchaseCallback,
                    std::function<void(int32_t)> onAdCallback);
    void UpdateUI();
    // Gives 0 while the card holds no item. A default row has itemID 0 as well, so the flag and
    // not the number is what marks a card as filled.
    int32_t ItemID() const { return _hasItem ? _itemData.itemID : 0; }
    ECurrencyType SelectedCurrency() const { return _selectedCurrency; }

private:
    // Reads the row without looking at _hasItem. That works on an empty card because productType
    // starts as Currency, so the answer there is false.
    bool IsSelectionBox() const { return _itemData.productType == EProductType::SelectionBox; }
    // Built by the manager's own function, so the card and the purchase checks look up a pick
    // under the same settings key.
    std::string PickKey() const { return TimeLimitedShopManager::SelectionPrefKey(_itemData.itemID); }
    const std::string* IconOf(ECurrencyType type) const;
    void SetupBaseUI();
    void SetupCurrencyRewardDisplay();
    void SetupSelectionBoxDisplay();
    void ApplySelectionVisuals();
    bool TryGetSavedSelection(ECurrencyType& pick) const;
    void UpdateButtonStates();
    void UpdateCostDisplay();
    void UpdateDiscountDisplay();
    // A member coroutine keeps only the this pointer across a wait. The card must therefore
    // outlive any suspended run of this and the tasks below, and a field read before a co_await
    // may have changed after it.
    engine::Task<bool> EnsureSelectionAsync();
    engine::Task<bool> HandleSelectionBoxIconClickAsync();
    engine::Task<> OnFreeClicked();
    engine::Task<> OnAdClicked();
    engine::Task<> OnPurchaseClicked();
    engine::Task<> OnRewardIconClicked();

    // Held by value, so a reload of the manager's rows cannot leave the card with a dangling
    // pointer. The price and limit shown are those of the row as it was copied.
    TimeLimitedShopDataSO _itemData;
    bool _hasItem = false;
    // Shares ownership of the icon table but sees it as const: the card can look icons up and keep
    // the table alive, yet cannot alter what other holders read.
    std::shared_ptr<const CurrencyIconMap> _currencyIcons;
    std::function<void(int32_t)> _onPurchaseCallback;
    std::function<void(int32_t)> _onAdCallback;
    engine::Ref<TimeLimitedShopManager> _timeLimitedShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ShopManager> _shopManager;
    ECurrencyType _selectedCurrency = ECurrencyType::None;
    bool _hasSelection = false;
    std::string _selectionBoxDefaultSprite;
    std::string _selectionBoxTypeSprite;
};

class TimeLimitedShopUI : public engine::Component {
public:
    engine::Ref<engine::Button> _dailyTabButton, _weeklyTabButton, _monthlyTabButton;
    engine::Ref<engine::UiText> _dailyTabButtonText, _weeklyTabButtonText, _monthlyTabButtonText;
    engine::Ref<engine::Node> _contentParent;
    std::string _itemTemplate = "TimeLimitedShopItemUI";
    engine::Ref<engine::UiText> _countdownText;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_dailyTabButton, _weeklyTabButton, _monthlyTabButton, _dailyTabButtonText, _weeklyTabButtonText,
           _monthlyTabButtonText, _contentParent, _itemTemplate, _countdownText, _dimmedColor)

    void Initialize();
    void Cleanup();
    void RefreshShopItems();
    void ChangeTab(EShopCycleType tab);
    void UpdateAllItems();
    void OnItemPurchaseRequested(int32_t itemID);
    void OnAdItemRequested(int32_t itemID);
    EShopCycleType CurrentTab() const { return _currentTab; }
    // Hands out the live list, not a copy. Adding or removing cards while a caller loops over it
    // invalidates the caller's iterators.
    const std::vector<engine::Ref<TimeLimitedShopItemUI>>& Cards() const { return _shopItemUIs; }

private:
    void Awake() override;
    void OnDestroy() override;
    void BuildTabMaps();
    void LoadCurrencyIcons();
    void CreateShopItems();
    void UpdateTabVisuals();
    void UpdateCountdown();
    void Unsubscribe();
    void OnCurrencyChanged(const CurrencyChangedEventData& payload);
    void OnCycleChanged(EShopCycleType cycle);

    // There are three tab buttons but four cycles in the enum, so a lookup must allow for a
    // missing key. Using operator[] with Seasonal would insert an empty Ref instead of reporting
    // that there is no such tab.
    std::map<EShopCycleType, engine::Ref<engine::Button>> _tabButtons;
    std::map<EShopCycleType, engine::Ref<engine::UiText>> _tabButtonTexts;
    EShopCycleType _currentTab = EShopCycleType::Daily;
    engine::Ref<TimeLimitedShopManager> _timeLimitedShopManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<TimeManager> _timeManager;
    std::vector<engine::Ref<TimeLimitedShopItemUI>> _shopItemUIs;
    // Made with the object, so the pointer is valid before any icon is loaded. Filling this same
    // map is visible to each holder of the pointer, whereas assigning a new map would leave
    // earlier holders with the old one.
    std::shared_ptr<CurrencyIconMap> _currencyIcons = std::make_shared<CurrencyIconMap>();
    bool _mapsBuilt = false;
};

}  // namespace cb
