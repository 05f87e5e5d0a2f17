// The HalfAnniversary shop: packs of the flip currency with bonus mileage, each bought in the store or
// after a rewarded advert within its limit of the day, ISO week, month or edition. The manager counts
// and grants; the popup lists the products, starts a purchase and shows what it brought.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/half_anniversary/half_anniversary_records.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HalfAnniversaryManager;

// One product in the list. Setup has to run before the buttons do anything, as it stores the row
// and the callback and connects the handlers.
class HalfAnniversaryShopItemComponent : public engine::Component {
public:
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::UiImage> _currencyIcon, _rarityBackground;
    engine::Ref<engine::UiText> _amountText, _mileageText, _priceText;
    // One of the two is shown, chosen by the product's isAd.
    engine::Ref<engine::Button> _buyButton, _adButton;
    engine::Ref<engine::UiText> _limitText;
    // The first two appear when the item is sold out, and the mileage is hidden at the same time.
    engine::Ref<engine::Node> _disabledOverlay, _dimObject, _mileageObject;
    FIELDS(_nameText, _currencyIcon, _rarityBackground, _amountText, _mileageText, _priceText, _buyButton,
           _adButton, _limitText, _disabledOverlay, _dimObject, _mileageObject)

    void Setup(const HalfAnniversaryShopDataData& product,
               std::function<void(const HalfAnniversaryShopDataData&)> onBuy);
    // Passing true does not enable a sold-out item.
    void SetInteractable(bool interactable);
    bool IsSoldOut() const { return _isSoldOut; }
    const HalfAnniversaryShopDataData& Data() const { return _data; }

private:
    void UpdateLimitState();
    void UpdateMileageState();
    void UpdateButtons();

    // The copy that the updates read and that a tap hands to _onBuy.
    HalfAnniversaryShopDataData _data;
    std::function<void(const HalfAnniversaryShopDataData&)> _onBuy;
    // Worked out during Setup and not followed afterwards; the popup gets a fresh value by
    // building the items again.
    bool _isSoldOut = false;
};

// Listens to the manager from Opened to Closed. Closing leaves the items in place, and the next
// opening that finds the manager replaces them.
class HalfAnniversaryShopPopupUI : public UIBase, public IEventRelatedUI {
public:
    engine::Ref<engine::Node> _itemContainer;
    engine::TemplateRef _itemTemplate;
    engine::Ref<engine::UiText> _balanceText;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_itemContainer, _itemTemplate, _balanceText, _closeButton)

    const std::vector<engine::Ref<HalfAnniversaryShopItemComponent>>& Items() const { return _items; }
    bool IsPurchasing() const { return _isPurchasing; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Does nothing while no manager has been found, so OnDestroy can call it for a popup that was
    // never opened.
    void Unsubscribe();
    void BuildItems();
    // Shows 0 when there is no wallet.
    void RefreshBalance();
    void OnShopCycleChanged();
    void OnBuyClicked(const HalfAnniversaryShopDataData& product);
    // Takes the answer of both the advert and the store; message matters for a failure only.
    void OnPurchaseFinished(const HalfAnniversaryShopDataData& product, bool success,
                            const std::string& message);
    void SetItemsInteractable(bool interactable);
    void ShowPurchaseRewardFeedback(const HalfAnniversaryShopDataData& product);
    void OnCloseClicked();

    engine::Ref<HalfAnniversaryManager> _manager;
    std::vector<engine::Ref<HalfAnniversaryShopItemComponent>> _items;
    // True from the start of a purchase until its answer. While it is set, further taps are
    // ignored and a new shop cycle does not rebuild the list.
    bool _isPurchasing = false;
};

}  // namespace cb
