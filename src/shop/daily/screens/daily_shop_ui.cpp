/*
 * Shows the daily shop's items and its countdown, and turns clicks into purchases. DailyShopUI
 * builds one component per active row when it opens or refreshes, and writes the timer about once
 * a second. An item takes its state from DailyShopManager in UpdateItemState and locks itself with
 * _purchaseInProgress from the click until the claim callback or a failure. The claim callback
 * emits OnItemPurchased, on which the screen brings its whole list up to date.
 */
#include "shop/daily/screens/daily_shop_ui.h"

#include <cctype>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/shop_badges.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(DailyShopUI);
REGISTER_COMPONENT(DailyShopItemComponent, "_costIcon", "_limitText", "_purchaseButtonImage", "_detailButton",
                   "_freeOverlayA", "_freeOverlayB", "_soldOutText", "_pulseTransform", "_redDot");

namespace {

constexpr int kLimitReachedToast = 11;
constexpr const char* kAdPage = "shop_purchase_gold_ad";
constexpr const char* kProcessing = "처리중...";
constexpr const char* kFree = "무료";
constexpr const char* kUnavailable = "구매불가";
constexpr const char* kSoldOut = "구매완료";
constexpr const char* kLimitFormat = "매일 한정 구매: {0}/{1}";
constexpr const char* kFreePurchaseSuffix = " 무료구매";
constexpr const char* kDailyNode = "Lobby.Shop.Daily";
constexpr float kItemGrowSeconds = 0.3f;
constexpr float kTimerFadeSeconds = 0.5f;
constexpr double kTimerStepSeconds = 1.0;

bool IsFree(const DailyShopDataSO& row) { return row.costType == DailyShopManager::kFreeCost; }
bool IsAd(const DailyShopDataSO& row) { return row.costType == DailyShopManager::kAdCost; }

}  // namespace

// ---------------------------------------------------------------- one item

void DailyShopItemComponent::Awake() {
    if (_purchaseButton) {
        _purchaseButton->OnClick(this, &DailyShopItemComponent::OnPurchaseClicked);
        if (!_purchaseButtonImage)
            _purchaseButtonImage = engine::Ref(_purchaseButton->GetNode()->GetComponent<engine::UiImage>());
    }
    if (_detailButton) _detailButton->OnClick(this, &DailyShopItemComponent::OnDetailClicked);
    // The template's own colour has to be read before UpdateItemState first tints the image; the
    // disabled form is that colour at half opacity.
    if (_purchaseButtonImage) {
        _normalButtonColor = _purchaseButtonImage->color;
        _disabledButtonColor = _normalButtonColor;
        _disabledButtonColor.a = 0.5f;
    }
}

// The handlers were connected with this component as owner and are removed the same way; a button
// that outlived it would otherwise call into a destroyed object.
void DailyShopItemComponent::OnDestroy() {
    if (_pulse) _pulse->Kill();
    if (_purchaseButton) _purchaseButton->onClick.DisconnectOwner(this);
    if (_detailButton) _detailButton->onClick.DisconnectOwner(this);
}

// Keeps a copy of the row, so a later table reload in the manager leaves it valid. The red dot is
// set up ahead of UpdateItemState, which is what lights it.
void DailyShopItemComponent::SetupItem(const DailyShopDataSO& row, DailyShopManager* manager) {
    _row = row;
    _hasRow = true;
    _manager = engine::Ref<DailyShopManager>(manager);
    SetupRedDot();
    ShowRow();
    UpdateItemState();
}

void DailyShopItemComponent::SetupRedDot() {
    if (!_redDot && _autoCreateRedDot && _purchaseButton)
        _redDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_purchaseButton->GetNode()));
    if (!_redDot) return;
    const std::string node = engine::Compose("Lobby.Shop.Daily.Item_{0}", _row.itemID);
    _redDot->SetNodeID(node);
    if (auto dots = Managers::Find<RedDotManager>()) {
        dots->AddNode(node, _row.itemName + kFreePurchaseSuffix, kDailyNode);
        dots->RegisterComponent(node, _redDot.Get());
    }
}

void DailyShopItemComponent::ShowRow() {
    if (_itemIcon && !_row.iconPath.empty()) _itemIcon->SetSprite(_row.iconPath);
    if (_itemNameText) {
        _itemNameText->SetText(_row.itemName);
        if (_countText) _countText->SetText(std::to_string(_row.rewardAmount));
    }
    if (!_costIcon) return;
    if (IsFree(_row)) {
        _costIcon->GetNode()->SetActive(false);
        return;
    }
    // The path built from the cost type is the fallback; a currency's own iconPath replaces it
    // when the wallet has one. Without a loadable sprite the icon is hidden rather than left with
    // the template's picture.
    std::string path = "Sprites/Currency/" + _row.costType;
    if (IsAd(_row)) {
        path = "Sprites/Currency/Ad";
    } else if (auto wallet = Managers::Find<CurrencyManager>()) {
        if (auto currency = engine::ParseEnum<ECurrencyType>(_row.costType, true))
            if (const CurrencyDataSO* data = wallet->GetCurrencyData(*currency);
                data && !data->iconPath.empty())
                path = data->iconPath;
    }
    // Shown only when the sprite is there to load.
    const std::optional<Sprite> sprite = ResourceUtility::LoadSprite(path);
    if (sprite) _costIcon->SetSprite(sprite->path);
    _costIcon->GetNode()->SetActive(sprite.has_value());
}

// Callers must have tested _manager first. With a limit of 3, a count of 2 is under it and 3 is
// not; with a limit of 0 no count is.
bool DailyShopItemComponent::UnderLimit() const {
    return _row.dailyLimit == DailyShopManager::kUnlimited ||
           _manager->GetItemPurchaseCount(_row.itemID) < _row.dailyLimit;
}

void DailyShopItemComponent::UpdateItemState() {
    if (!_hasRow || !_manager) return;
    _canTake = _manager->CanPurchaseItem(_row.itemID);
    if (_purchaseButton) _purchaseButton->SetInteractable(_canTake && !_purchaseInProgress);
    const bool free = IsFree(_row), advert = IsAd(_row);
    if (_purchaseButtonText) {
        engine::Color colour = engine::Color::White();
        std::string label;
        // The first match decides the label: a used-up limit leaves it empty, a running purchase
        // comes next, then the answer of CanPurchaseItem. A price of 500 that the wallet cannot
        // cover still reads 500, but in kUnaffordable.
        if (!UnderLimit()) {
            label = "";
        } else if (_purchaseInProgress) {
            label = kProcessing;
        } else if (_canTake) {
            label = free || advert ? std::string(kFree) : std::to_string(_row.costAmount);
        } else if (free || advert) {
            label = kUnavailable;
        } else {
            label = std::to_string(_row.costAmount);
            colour = kUnaffordable;
        }
        _purchaseButtonText->SetText(label);
        _purchaseButtonText->color = colour;
    }
    if (_purchaseButtonImage)
        _purchaseButtonImage->color = _canTake ? _normalButtonColor : _disabledButtonColor;
    if (_limitText) {
        _limitText->SetText(_row.dailyLimit == DailyShopManager::kUnlimited
                                ? std::string()
                                : engine::Compose(kLimitFormat, _manager->GetItemPurchaseCount(_row.itemID),
                                                  _row.dailyLimit));
    }
    const bool soldOut = !UnderLimit();
    // Switched off first and on again below only for a used-up item, so a view refreshed after a
    // daily reset loses the overlay.
    if (_soldOutOverlay) _soldOutOverlay->SetActive(false);
    if (_freeOverlayA && _freeOverlayB) {
        // Exactly one of the two is on: A for a paid or advert item still under its limit, B for a
        // free or used-up one.
        _freeOverlayA->SetActive(!soldOut && !free);
        _freeOverlayB->SetActive(soldOut || free);
    }
    if (_soldOutText) {
        if (soldOut) {
            _soldOutText->GetNode()->SetActive(true);
            _soldOutText->SetText(kSoldOut);
            if (_soldOutOverlay) _soldOutOverlay->SetActive(true);
        } else if (free) {
            _soldOutText->GetNode()->SetActive(true);
            _soldOutText->SetText(kFree);
        } else {
            _soldOutText->GetNode()->SetActive(false);
        }
    }
    // Advert items share the free label but light no dot.
    if (_redDot) _redDot->SetRedDotActive(free && _canTake);
}

void DailyShopItemComponent::OnPurchaseClicked() {
    if (_purchaseInProgress || !_canTake || !_hasRow || !_manager) return;
    // The flag goes up before the refresh, so the button stays disabled while an advert or a
    // reward popup is open. _canTake dates from the last UpdateItemState, which is why
    // PurchaseItem tests again before it charges.
    _purchaseInProgress = true;
    UpdateItemState();
    // The callbacks may run after ClearItems has destroyed this component, so they hold a Ref and
    // test it instead of capturing `this`.
    engine::Ref<DailyShopItemComponent> self(this);
    if (IsAd(_row)) {
        auto adverts = Managers::Find<RewardedAdManager>();
        if (!adverts) {
            _purchaseInProgress = false;
            UpdateItemState();
            return;
        }
        adverts->ShowRewardedAd(
            kAdPage,
            [self] {
                if (!self || !self->_manager) return;
                // Tested again because time has passed since the click, and OnAdWatchedForItem
                // raises the count without a limit test of its own.
                if (!self->UnderLimit()) {
                    ToastManager::ShowToast(kLimitReachedToast);
                    self->_purchaseInProgress = false;
                    self->UpdateItemState();
                    return;
                }
                self->_manager->OnAdWatchedForItem(self->_row.itemID, [self] {
                    if (self) self->OnRewardClaimed();
                });
                self->Pulse();
            },
            [self] {
                if (!self) return;
                // This second callback grants nothing and only frees the button for another try.
                self->_purchaseInProgress = false;
                self->UpdateItemState();
            });
        return;
    }
    if (UnderLimit() && _manager->PurchaseItem(_row.itemID, [self] {
            if (self) self->OnRewardClaimed();
        })) {
        // The flag is not lowered here on success: OnRewardClaimed does that, either already
        // inside PurchaseItem or later, when the popup closes.
        Pulse();
        return;
    }
    if (!UnderLimit()) ToastManager::ShowToast(kLimitReachedToast);
    // A refused grant has already run the callback, but the early returns of PurchaseItem have
    // not, and without this the button would stay locked.
    _purchaseInProgress = false;
    UpdateItemState();
}

void DailyShopItemComponent::OnRewardClaimed() {
    // The flag has to fall before UpdateItemState, which would otherwise keep the button disabled
    // and the processing label up. The signal follows, once this item is current.
    _purchaseInProgress = false;
    UpdateItemState();
    OnItemPurchased.Emit(_row.itemID);
    if (auto dots = FeatureBadges::Find<ShopBadges>()) dots->CheckDailyShopFreeItemAvailability();
}

void DailyShopItemComponent::Pulse() {
    if (_pulse) _pulse->Kill();
    engine::Node* node = _pulseTransform ? _pulseTransform.Get() : GetNode();
    const engine::Vec2 scale = node->LocalScale();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(node);
    sequence->Append(engine::Tweens::ScaleTo(node, scale * kPulseScale, kPulseUp));
    sequence->Append(engine::Tweens::ScaleTo(node, scale, kPulseDown));
    sequence->SetEase(engine::Ease::OutBounce);
    _pulse = engine::Ref<engine::Tween>(sequence);
}

void DailyShopItemComponent::OnDetailClicked() {
    if (!_hasRow || !Managers::Find<CurrencyManager>()) return;
    if (auto ui = UIManager::Find())
        ui->Show<ItemDetailPopupUI>(UIParams{_row.rewardType, _row.rewardAmount});
}

// ---------------------------------------------------------------- the screen

void DailyShopUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton)
        _closeButton->OnClick(this, [] {
            if (auto ui = UIManager::Find()) ui->Hide<DailyShopUI>();
        });
    if (_titleText) _titleText->SetText(UIText::Get("daily_shop"));
    _manager = Managers::Find<DailyShopManager>();
}

void DailyShopUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_manager) _manager = Managers::Find<DailyShopManager>();
    RefreshShopData();
    // A negative time makes the next Update write the timer at once instead of after a second.
    _lastTimerUpdate = -1;
}

void DailyShopUI::Closed(const UIParams& params) {
    ClearItems();
    UIBase::Closed(params);
}

void DailyShopUI::OnDestroy() {
    ClearItems();
    if (_appearance) _appearance->Kill();
}

void DailyShopUI::ForceRefresh() {
    if (_manager) _manager->RefreshShopData();
    RefreshShopData();
}

void DailyShopUI::RefreshShopData() {
    if (!_manager) return;
    if (!_manager->IsShopEnabled()) {
        if (_refreshTimerText) _refreshTimerText->SetText(UIText::Get("shop_maintenance"));
        return;
    }
    // Old items go first, or the list would show its rows twice; the animation comes last because
    // it walks the new _items.
    ClearItems();
    CreateItems();
    PlayAppearance();
}

void DailyShopUI::ClearItems() {
    for (auto& item : _items)
        if (item) {
            item->OnItemPurchased.DisconnectOwner(this);
            item->GetNode()->Destroy();
        }
    _items.clear();
}

void DailyShopUI::CreateItems() {
    if (!_manager || !_contentContainer || _itemTemplate.empty()) return;
    for (const DailyShopDataSO& row : _manager->ActiveShopItems()) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_itemTemplate, _contentContainer.Get());
        auto* item = node ? node->GetComponent<DailyShopItemComponent>() : nullptr;
        // An instance without the component cannot show a row, so it is removed rather than left
        // empty in the container.
        if (!item) {
            if (node) node->Destroy();
            continue;
        }
        node->SetName("Item_" + std::to_string(row.itemID));
        item->SetupItem(row, _manager.Get());
        item->OnItemPurchased.Connect(this, &DailyShopUI::OnItemPurchased);
        _items.emplace_back(item);
    }
}

void DailyShopUI::PlayAppearance() {
    // Two running sequences would both write the scales, so the old one is stopped first.
    if (_appearance) _appearance->Kill();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (_refreshTimerText) _refreshTimerText->color.a = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i]) continue;
        engine::Node* node = _items[i]->GetNode();
        node->SetLocalScale({0, 0});
        sequence->Insert(
            _itemAnimationDelay * static_cast<float>(i),
            engine::Tweens::ScaleTo(node, {1, 1}, kItemGrowSeconds)->SetEase(engine::Ease::OutBack));
    }
    if (_refreshTimerText) {
        engine::Ref<engine::UiText> timer = _refreshTimerText;
        // The timer fades in once the last item has grown: with a delay of 0.1 and 4 items, at 0.1
        // * 3 + 0.3 = 0.6 seconds. The max keeps an empty list from wrapping the unsigned 0 - 1,
        // and the fade then starts at 0.3.
        const float at = _itemAnimationDelay * static_cast<float>(std::max<size_t>(_items.size(), 1) - 1) +
                         kItemGrowSeconds;
        sequence->Insert(at, engine::Tweens::To<float>(
                                 timer.Get(), [timer] { return timer ? timer->color.a : 1.0f; },
                                 [timer](const float& a) {
                                     if (timer) timer->color.a = a;
                                 },
                                 1.0f, kTimerFadeSeconds)
                                 ->SetEase(engine::Ease::OutQuad));
    }
    _appearance = engine::Ref<engine::Sequence>(sequence);
}

void DailyShopUI::Update() {
    if (_lastTimerUpdate >= 0 && engine::Time::GameTime() - _lastTimerUpdate < kTimerStepSeconds) return;
    _lastTimerUpdate = engine::Time::GameTime();
    UpdateTimer();
}

// While the shop is off the maintenance notice stays: the clock would replace it at once.
void DailyShopUI::UpdateTimer() {
    if (!_manager || !_refreshTimerText || !_manager->IsShopEnabled()) return;
    const engine::TimeSpan remaining = _manager->TimeUntilReset();
    if (remaining.Ticks() <= 0) {
        _refreshTimerText->SetText(UIText::Get("refresh_available"));
        RefreshShopData();
        return;
    }
    _refreshTimerText->SetText(FormatRemaining(remaining));
}

// Hours come from the total, not from the hour part, so a full day reads 24:00:00 rather than
// 00:00:00. A remainder of 5 hours, 7 minutes and 9.8 seconds reads 05:07:09.
std::string DailyShopUI::FormatRemaining(engine::TimeSpan remaining) {
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", static_cast<int64_t>(remaining.TotalHours()),
                           remaining.Minutes(), remaining.Seconds());
}

// The id is not used: a purchase draws on the wallet that the other items are paid from too, so
// they may have become unaffordable.
void DailyShopUI::OnItemPurchased(int32_t) {
    for (auto& item : _items)
        if (item) item->UpdateItemState();
}

}  // namespace cb
