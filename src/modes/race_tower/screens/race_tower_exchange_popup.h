// The race tower's exchange shop: every item with its price, how many are left in its cycle, and
// the floor that every tower must have reached; sold out items last. Items sold by the ten and
// more open the quantity popup; the rest are bought one at a tap.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/race_tower/race_tower_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations are enough here because the header only holds these types through
// engine::Ref. Code that calls into them includes the full headers.
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RaceTowerManager;

class RaceTowerExchangeItemUI : public engine::Component {
public:
    using BuyAction = std::function<void(const RaceTowerShopDataSO&)>;
    static constexpr const char* KEY_PURCHASE_LIMIT = "special_shop_remaining";
    static constexpr const char* KEY_DAILY_PURCHASE_LIMIT = "daily_limited_purchase";
    static constexpr const char* KEY_WEEKLY_PURCHASE_LIMIT = "weekly_limited_purchase";
    static constexpr const char* KEY_PURCHASE_CONDITION = "racetower_shop_condition";

    engine::Ref<engine::UiImage> _rewardIcon, _rarityBackground, _costIcon;
    engine::Ref<engine::UiText> _rewardAmountText, _itemNameText, _costAmountText, _purchaseCountText,
        _requirementText;
    engine::Ref<engine::Button> _rewardIconButton, _buyButton;
    engine::Ref<engine::Node> _dimOverlay, _comingLaterMarker, _buttonBox;
    // Names the same thirteen widget references as the declarations above and leaves the private
    // state out. Keep the two in step when a widget is added or removed.
    FIELDS(_rewardIcon, _rarityBackground, _costIcon, _rewardAmountText, _itemNameText, _costAmountText,
           _purchaseCountText, _requirementText, _rewardIconButton, _buyButton, _dimOverlay,
           _comingLaterMarker, _buttonBox)

    void Setup(const RaceTowerShopDataSO& item, int32_t remaining, int32_t clearedStageId, BuyAction onBuy,
               bool comingLater);
    void OnClickBuy();
    void ShowRewardDetailPopup();
    bool HasItem() const { return _hasItem; }

private:
    void Awake() override;
    void OnDestroy() override;

    // Held by value, so the row does not depend on the reference given to Setup staying alive.
    RaceTowerShopDataSO _data;
    // Stays false until the row is given an item. _data is a plain value and cannot show by itself
    // that it is still empty.
    bool _hasItem = false;
    BuyAction _onBuy;
};

class RaceTowerExchangePopup : public UIBase {
public:
    static constexpr int32_t POPUP_LIMIT = 10;
    static constexpr const char* kItemTemplate = "RaceTowerExchangeItemUI";

    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::Button> _closeButton, _backgroundClose;
    FIELDS(_contentRoot, _scrollRect, _closeButton, _backgroundClose)

    void OnBuyClicked(const RaceTowerShopDataSO& item);
    // Takes the item by value because a coroutine can outlive its caller's variables. A reference
    // could dangle after the first wait, for instance if the row it came from is cleared
    // meanwhile.
    engine::Task<> HandlePurchaseAsync(RaceTowerShopDataSO item, int32_t amount);
    void OnClickClose();
    // Returns the popup's own list, not a copy. Iterators into it must not be kept while rows are
    // being added or cleared.
    const std::vector<engine::Ref<RaceTowerExchangeItemUI>>& Rows() const { return _itemInstances; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void BuildRows();
    void ClearRows();

    engine::Ref<RaceTowerManager> _manager;
    std::vector<engine::Ref<RaceTowerExchangeItemUI>> _itemInstances;
};

}  // namespace cb
