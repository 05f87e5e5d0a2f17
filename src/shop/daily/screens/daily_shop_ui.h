// The daily shop's screen: its items, taken free, for an advert or for a currency within their
// daily limits, and the time until the shop's next refresh. Nothing in the game opens it: the
// composition root makes no daily shop manager, and the screen does nothing without one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "shop/daily/daily_shop_manager.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Declared by name only, since this header holds nothing more than Refs to them; a source file
// that calls into one has to include that class's own header.
class Button;
class Node;
class Sequence;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;

// One row of the shop. SetupItem hands it a table row and the manager, UpdateItemState brings its
// look up to date afterwards, and OnItemPurchased carries an item id out to whoever listens, so
// the row holds no reference to the screen around it.
class DailyShopItemComponent : public engine::Component {
public:
    static constexpr engine::Color kUnaffordable{1, 0, 0, 1};
    // A pulse peaks a fifth above normal size; rising takes 0.1 and falling back 0.2, so a full
    // one lasts 0.3.
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseUp = 0.1f;
    static constexpr float kPulseDown = 0.2f;

    engine::Ref<engine::UiImage> _itemIcon;
    engine::Ref<engine::UiText> _itemNameText;
    engine::Ref<engine::UiText> _countText;
    engine::Ref<engine::UiImage> _costIcon;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::UiImage> _purchaseButtonImage;
    engine::Ref<engine::Button> _detailButton;
    engine::Ref<engine::Node> _soldOutOverlay;
    engine::Ref<engine::Node> _freeOverlayA;
    engine::Ref<engine::Node> _freeOverlayB;
    engine::Ref<engine::UiText> _soldOutText;
    engine::Ref<engine::Node> _pulseTransform;
    engine::Ref<RedDotComponent> _redDot;
    bool _autoCreateRedDot = true;
    FIELDS(_itemIcon, _itemNameText, _countText, _costIcon, _limitText, _purchaseButton, _purchaseButtonText,
           _purchaseButtonImage, _detailButton, _soldOutOverlay, _freeOverlayA, _freeOverlayB, _soldOutText,
           _pulseTransform, _redDot, _autoCreateRedDot)

    engine::Signal<int32_t> OnItemPurchased;

    void SetupItem(const DailyShopDataSO& row, DailyShopManager* manager);
    void UpdateItemState();
    // Reads the row's own copy, so before SetupItem this is merely the id of a default-made
    // DailyShopDataSO.
    int32_t ItemID() const { return _row.itemID; }

private:
    void Awake() override;
    void OnDestroy() override;
    void SetupRedDot();
    void ShowRow();
    void OnPurchaseClicked();
    void OnDetailClicked();
    void OnRewardClaimed();
    void Pulse();
    bool UnderLimit() const;

    DailyShopDataSO _row;
    // _row exists from construction on, so its contents cannot tell whether an item was ever set;
    // this flag can.
    bool _hasRow = false;
    engine::Ref<DailyShopManager> _manager;
    // Starts false, so a row cannot be taken until its state has been worked out.
    bool _canTake = false;
    bool _purchaseInProgress = false;
    engine::Color _normalButtonColor = engine::Color::White();
    // White at half alpha, against the opaque white that _normalButtonColor starts from.
    engine::Color _disabledButtonColor{1, 1, 1, 0.5f};
    engine::Ref<engine::Tween> _pulse;
};

// Holds its rows in _items; the int32_t of a row's signal matches the private OnItemPurchased
// here, which takes the item id.
class DailyShopUI : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _refreshTimerText;
    engine::Ref<engine::Node> _contentContainer;
    std::string _itemTemplate = "DailyShopItemComponent";
    engine::Ref<engine::Button> _closeButton;
    float _itemAnimationDelay = 0.15f;
    FIELDS(_titleText, _refreshTimerText, _contentContainer, _itemTemplate, _closeButton, _itemAnimationDelay)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    std::optional<EBottomTabType> OwningBottomTab() const override { return EBottomTabType::Shop; }
    void RefreshShopData();
    void ForceRefresh();
    // The live list, not a copy: adding or removing rows while a caller loops over it invalidates
    // the caller's iterators.
    const std::vector<engine::Ref<DailyShopItemComponent>>& Items() const { return _items; }
    // "{0:D2}:{1:D2}:{2:D2}", the hours not limited to a day.
    static std::string FormatRemaining(engine::TimeSpan remaining);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void ClearItems();
    void CreateItems();
    void PlayAppearance();
    void UpdateTimer();
    void OnItemPurchased(int32_t itemID);

    engine::Ref<DailyShopManager> _manager;
    std::vector<engine::Ref<DailyShopItemComponent>> _items;
    engine::Ref<engine::Sequence> _appearance;
    // -1 lies before any reading of a clock that counts up from zero, so it cannot be taken for a
    // real update time.
    double _lastTimerUpdate = -1;
};

}  // namespace cb
