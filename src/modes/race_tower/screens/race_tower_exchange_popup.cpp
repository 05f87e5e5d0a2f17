/*
 * Lists the race tower's shop and carries out purchases. Opened lets the shop service apply its
 * resets, then BuildRows reads the items and their remaining counts, sorts them and fills one row
 * each. A buy click goes back through the row's callback to OnBuyClicked, which either buys one at
 * once or opens a quantity dialog. Both ways end in HandlePurchaseAsync, which waits for the
 * service, shows the result and rebuilds the rows. Rows keep copies of their item, so new counts
 * appear only with a rebuild.
 */
#include "modes/race_tower/screens/race_tower_exchange_popup.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_screen_kit.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/material/material_shop_purchase_popup_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(RaceTowerExchangePopup);
REGISTER_COMPONENT(RaceTowerExchangeItemUI);

namespace kit = race_tower_screens;

namespace {

constexpr int32_t kComingLaterFrom = 100;  // item ids above it are announced, not sold yet
constexpr float kFailureToastSeconds = 0.1f;

// A currency without an icon gets an empty sprite path, so a picture set before is not kept by
// mistake.
void SetCurrencyIcon(const engine::Ref<engine::UiImage>& image, ECurrencyType currency) {
    if (!image) return;
    std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(currency);
    image->SetSprite(icon ? icon->path : std::string());
}

template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool visible) {
    if (widget) widget->GetNode()->SetActive(visible);
}

// Cycles other than daily and weekly share the general limit text.
std::string LimitKey(EShopCycleType cycle) {
    switch (cycle) {
        case EShopCycleType::Daily:
            return RaceTowerExchangeItemUI::KEY_DAILY_PURCHASE_LIMIT;
        case EShopCycleType::Weekly:
            return RaceTowerExchangeItemUI::KEY_WEEKLY_PURCHASE_LIMIT;
        default:
            return RaceTowerExchangeItemUI::KEY_PURCHASE_LIMIT;
    }
}

}  // namespace

// ---- one item

void RaceTowerExchangeItemUI::Awake() {
    if (_buyButton) _buyButton->OnClick(this, &RaceTowerExchangeItemUI::OnClickBuy);
    if (_rewardIconButton) _rewardIconButton->OnClick(this, &RaceTowerExchangeItemUI::ShowRewardDetailPopup);
}

void RaceTowerExchangeItemUI::OnDestroy() { kit::Unhook({_buyButton.Get(), _rewardIconButton.Get()}, this); }

// Sets every part of the row for a sold item, or only the marker, dim and button box for one that
// is announced.
void RaceTowerExchangeItemUI::Setup(const RaceTowerShopDataSO& item, int32_t remaining,
                                    int32_t clearedStageId, BuyAction onBuy, bool comingLater) {
    kit::Show(_comingLaterMarker, comingLater);
    if (comingLater) {
        kit::Show(_dimOverlay, true);
        kit::Show(_buttonBox, false);
        // This flag is what disables an announced item: both click handlers test it and then do
        // nothing.
        _hasItem = false;
        return;
    }
    _data = item;
    _hasItem = true;
    _onBuy = std::move(onBuy);
    auto wallet = Managers::Find<CurrencyManager>();
    // The currency row can be null, for instance without a wallet. The rarity frame is then left
    // alone and the name falls back to the enum's own.
    const CurrencyDataSO* currency = wallet ? wallet->GetCurrencyData(item.rewardCurrencyType) : nullptr;

    SetCurrencyIcon(_rewardIcon, item.rewardCurrencyType);
    if (_rarityBackground && currency) {
        const std::string frame = ResourceUtility::GetChipRarityFramePath(currency->rarity);
        if (!frame.empty()) {
            _rarityBackground->SetSprite(frame);
            // White is the neutral tint, so the frame appears in its own colours.
            _rarityBackground->color = engine::Color::White();
        }
    }
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(item.rewardAmount));
    if (_itemNameText)
        _itemNameText->SetText(currency ? UIText::Get(currency->currencyName)
                                        : std::string(engine::EnumName(item.rewardCurrencyType)));
    SetCurrencyIcon(_costIcon, item.costType);
    if (_costAmountText) _costAmountText->SetText(std::to_string(item.costAmount));

    // A limit below 1 means there is no limit, and no count is shown. With a limit of 5 and 3
    // left, the text receives 3 and 5.
    if (_purchaseCountText)
        _purchaseCountText->SetText(
            item.purchaseLimit < 1
                ? std::string()
                : UIText::Format(LimitKey(item.shopCycleType),
                                 {std::to_string(remaining), std::to_string(item.purchaseLimit)}));

    // The lock compares stage ids, while the requirement text names the floor number taken from
    // the id.
    const bool locked = clearedStageId < item.reqStage;
    // Being locked or sold out both dim the row, but only the lock hides the button box. The test
    // of the limit keeps an unlimited item bright whatever its remaining count says.
    kit::Show(_dimOverlay, locked || (item.purchaseLimit > 0 && remaining < 1));
    kit::Show(_buttonBox, !locked);
    if (_requirementText) {
        ShowWidget(_requirementText, locked);
        if (locked)
            _requirementText->SetText(UIText::Format(
                KEY_PURCHASE_CONDITION, {std::to_string(RaceTowerUtility::GetStageNumber(item.reqStage))}));
    }
}

void RaceTowerExchangeItemUI::OnClickBuy() {
    AudioUtils::PlayButtonClick();
    if (_hasItem && _onBuy) _onBuy(_data);
}

// Skin boxes have a detail popup of their own; both popups take the currency type and the amount.
void RaceTowerExchangeItemUI::ShowRewardDetailPopup() {
    if (!_hasItem || !UIManager::Find()) return;
    AudioUtils::PlayButtonClick();
    ScreenRegistry::ShowByName(
        IsSkinBoxType(_data.rewardCurrencyType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
        UIParams{_data.rewardCurrencyType, _data.rewardAmount});
}

// ---- the popup

void RaceTowerExchangePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _manager = Managers::Find<RaceTowerManager>();
    if (_closeButton) _closeButton->OnClick(this, &RaceTowerExchangePopup::OnClickClose);
    if (_backgroundClose) _backgroundClose->OnClick(this, &RaceTowerExchangePopup::OnClickClose);
}

void RaceTowerExchangePopup::OnDestroy() {
    kit::Unhook({_closeButton.Get(), _backgroundClose.Get()}, this);
    ClearRows();
}

// The lobby hands over the selected race; every tower shares one shop.
void RaceTowerExchangePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Resets must come before the rows are built, or the rows would show the counts of the cycle
    // that has ended.
    if (_manager) _manager->ShopService().CheckResets();
    BuildRows();
}

void RaceTowerExchangePopup::Closed(const UIParams& params) {
    ClearRows();
    UIBase::Closed(params);
}

void RaceTowerExchangePopup::ClearRows() { kit::DestroyRows(_itemInstances); }

// Builds the whole list anew; it runs on opening and after each successful purchase.
void RaceTowerExchangePopup::BuildRows() {
    ClearRows();
    if (!_manager || !_contentRoot) return;
    RaceTowerShopService& shop = _manager->ShopService();
    // One stage value decides the lock for all rows. HandlePurchaseAsync asks for it again when
    // buying, so display and purchase use the same measure.
    const int32_t cleared = _manager->GetMinClearedStageAcrossAllRaces();
    // The remaining count is read once per item, so the sorting and the row agree on it.
    struct Entry {
        RaceTowerShopDataSO item;
        int32_t remaining;
    };
    std::vector<Entry> entries;
    for (const RaceTowerShopDataSO& item : shop.GetShopItems())
        entries.push_back({item, shop.GetRemainingPurchaseCount(item.itemID)});
    // Sold-out items go to the end, and within each group the table's order counts. If orders 1, 2
    // and 3 have 0, 3 and 1 left, the list reads 2, 3, 1.
    engine::StableSort(entries, [](const Entry& a, const Entry& b) {
        const bool soldA = a.remaining == 0, soldB = b.remaining == 0;
        return soldA != soldB ? soldB : a.item.order < b.item.order;
    });
    for (const Entry& entry : entries) {
        auto* row = kit::AddRow<RaceTowerExchangeItemUI>(kItemTemplate, _contentRoot.Get(),
                                                         "Item" + std::to_string(entry.item.itemID));
        if (!row) continue;
        // The last argument compares strictly: item 100 is still sold, item 101 is only announced.
        row->Setup(
            entry.item, entry.remaining, cleared,
            [this](const RaceTowerShopDataSO& item) { OnBuyClicked(item); },
            entry.item.itemID > kComingLaterFrom);
        _itemInstances.emplace_back(row);
    }
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

void RaceTowerExchangePopup::OnBuyClicked(const RaceTowerShopDataSO& item) {
    if (!_manager) return;
    // An item with a limit below POPUP_LIMIT is bought singly without asking for a quantity.
    if (item.purchaseLimit < POPUP_LIMIT) {
        HandlePurchaseAsync(item, 1).Forget();
        return;
    }
    RaceTowerShopService& shop = _manager->ShopService();
    MaterialShopPurchasePopupUI::GenericPurchaseData data;
    data.RewardType = item.rewardCurrencyType;
    data.RewardAmount = item.rewardAmount;
    data.CostType = item.costType;
    data.CostAmount = item.costAmount;
    data.CurrentPurchaseCount = shop.GetPurchaseCount(item.itemID);
    // The dialog's maximum is the smaller of two bounds: if the service allows 8 but 3 remain, the
    // player can choose up to 3.
    data.MaxPurchaseCount =
        std::min(shop.GetMaxPurchaseCount(item.itemID), shop.GetRemainingPurchaseCount(item.itemID));
    // This receives the item's limit whatever its cycle is, weekly ones included.
    data.DailyPurchaseLimit = item.purchaseLimit;
    engine::Ref<RaceTowerExchangePopup> self(this);
    // The dialog calls back later, so the item is copied and the popup is held as a Ref that is
    // tested first. If the shop is gone by then, nothing is bought.
    data.OnPurchase = [self, item](int32_t quantity) {
        if (self) self->HandlePurchaseAsync(item, quantity).Forget();
    };
    MaterialShopPurchasePopupUI::Show(std::move(data));
}

// The item is taken by value because the coroutine goes on after the row that supplied it may have
// been destroyed.
engine::Task<> RaceTowerExchangePopup::HandlePurchaseAsync(RaceTowerShopDataSO item, int32_t amount) {
    engine::Ref<RaceTowerManager> manager = _manager;
    if (!manager) co_return;
    engine::Ref<RaceTowerExchangePopup> self(this);
    auto [success, granted] = co_await manager->ShopService().TryPurchaseAsync(
        item.itemID, manager->GetMinClearedStageAcrossAllRaces(), amount);
    // A refusal and a success without a reward map end the same way, with a toast and the rows
    // left as they were.
    if (!success || !granted) {
        ToastManager::ShowToast(UIText::Get("iap_purchase_failed"), kFailureToastSeconds, ToastType::Default);
        co_return;
    }
    // A box that opened into chips or equipment leaves no wallet amount: the popup names the box.
    if (granted->empty()) (*granted)[item.rewardCurrencyType] = item.rewardAmount * amount;
    // The reward is shown before self is tested, so a player who closed the shop during the wait
    // still sees what was bought. Only the rebuild needs the popup.
    kit::ShowGranted(*granted, UIText::Get("congratulations"), RewardClaimPopupUI::DefaultDescription());
    if (self) self->BuildRows();
}

void RaceTowerExchangePopup::OnClickClose() {
    AudioUtils::PlayButtonClick();
    kit::Close(this);
}

}  // namespace cb
