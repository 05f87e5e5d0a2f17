/*
 * Fills the event's package tab with offers and handles their purchase. Showing the tab rebuilds
 * it: old rows are destroyed, the shop service's groups are read, zero-cost free and advert groups
 * are merged, and one row is made per remaining group. A row picks the offer to present, draws it,
 * and on a click pays out, has the shop count the purchase and redraws. Balances and counts live
 * in the wallet and the shop service, so a row reads them again at each redraw. A row needs
 * Initialize first; without a group its draw and click methods do nothing.
 */
#include "events/curtain_call/screens/curtain_call_package_panel.h"

#include <algorithm>
#include <map>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(CurtaincallPackageItemUI, "_itemIconButton", "_soldOutOverlay", "_limitText",
                   "_freeButtonRedDot");
REGISTER_COMPONENT(CurtaincallPackagePanel, "_emptyStateObject", "_titleText", "_topCurrencyBox",
                   "_itemIcons");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr float kClickVolume = 1;
constexpr const char* kStoreHasNoPrice = "N/A";
constexpr const char* kNoPriceText = "Unavailable";

// Returns void, which lets a void handler report and leave in one statement with return
// Toast(...).
void Toast(const char* key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastSeconds, ToastType::Default);
}

// Unset refs are passed over, so a row template may leave out parts it doesn't use.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the button's whole node, so a hidden button disappears instead of turning grey.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

template <class Handler>
void Rebind(const engine::Ref<engine::Button>& button, CurtaincallPackageItemUI* owner, Handler handler) {
    if (!button) return;
    // UpdateUI runs again after each purchase and binds again each time. Without this disconnect
    // the handlers would pile up and one click would buy twice. Handlers of other owners stay
    // connected.
    button->onClick.DisconnectOwner(owner);
    button->OnClick(owner, handler);
}

// Looked up afresh at each call and null when there is no manager, so callers must check.
CurtainCallShopService* FindShop() {
    auto manager = Managers::Find<CurtainCallManager>();
    return manager ? manager->ShopService() : nullptr;
}

void ShowRewardPopup(ECurrencyType type, int32_t amount) {
    // The popup only reports: TryGrantReward has already credited the currency, so a missing UI
    // costs the player nothing.
    if (amount < 1) return;
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(
            {{type, amount}}, LocalizationManager::GetLocalizedText("congratulations"),
            LocalizationManager::GetLocalizedText("next_reward_claimed"), nullptr);
}

// Fills gaps and never replaces, so the first group to bring an offer wins. If the first has a
// free offer and the second a free and an advert offer, the result keeps the first's free offer
// and takes the second's advert; the second's free offer is not shown.
void MergeGroupData(CurtainCallPackageGroup& into, const CurtainCallPackageGroup& from) {
    if (!into.FreeData && from.FreeData) into.FreeData = from.FreeData;
    if (!into.AdData && from.AdData) into.AdData = from.AdData;
    if (!into.PurchaseData && from.PurchaseData) into.PurchaseData = from.PurchaseData;
    if (!into.IapData && from.IapData) into.IapData = from.IapData;
}

// The currencies that offers bought in the game cost, in the offers' order.
std::vector<ECurrencyType> PriceCurrencies(const std::vector<CurtainCallPackageGroup>& groups) {
    // Repeats are kept: two offers priced in one currency list it twice.
    std::vector<ECurrencyType> prices;
    for (const CurtainCallPackageGroup& group : groups)
        if (group.PurchaseData && group.PurchaseData->purchaseType == EPurchaseType::Purchase &&
            group.PurchaseData->costAmount >= 1)
            prices.push_back(group.PurchaseData->costType);
    return prices;
}

}  // namespace

// ---------------------------------------------------------------- an offer

void CurtaincallPackageItemUI::OnEnable() {
    // Either lookup may come back empty. RewardName then falls back to the enum's name, and
    // OnClickItemIcon does nothing without the UI manager.
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = UIManager::Find();
}

void CurtaincallPackageItemUI::OnDestroy() {
    // The handlers were connected with this row as their owner; left in place, a click could still
    // call into a destroyed row.
    for (auto& button : {_itemIconButton, _freeButton, _adButton, _buyButton})
        if (button) button->onClick.DisconnectOwner(this);
}

void CurtaincallPackageItemUI::Initialize(const CurtainCallPackageGroup& group,
                                          CurtainCallShopService* shopService,
                                          CurtaincallPackagePanel* panel) {
    // A copy, because the panel's list of groups is local to BuildSlots and is gone once that
    // returns. GetActiveData hands out pointers into this copy, so they hold only until the group
    // is assigned again.
    _group = group;
    _shopService = engine::Ref<CurtainCallShopService>(shopService);
    _panel = engine::Ref<CurtaincallPackagePanel>(panel);
    if (_itemIconButton) {
        // Clears handlers of any owner, where Rebind drops just this row's. The icon is bound once
        // here and not in UpdateUI.
        _itemIconButton->onClick.Clear();
        _itemIconButton->OnClick(this, &CurtaincallPackageItemUI::OnClickItemIcon);
    }
    UpdateUI();
}

void CurtaincallPackageItemUI::SetOverrideIcon(const std::string& sprite) {
    // Remembered as well as drawn, so that a later UpdateUI doesn't put the currency's own icon
    // back. An empty name ends the override, but the picture changes only at the next UpdateUI.
    _overrideIcon = sprite;
    if (_iconImage && !_overrideIcon.empty()) _iconImage->SetSprite(_overrideIcon);
}

bool CurtaincallPackageItemUI::CanPurchase(const std::optional<CurtainCallPackageDataSO>& row) const {
    // False without a shop service. A free or advert row then shows as sold out, and a buy button
    // stays visible but its click does nothing.
    return row && _shopService && _shopService->CanPurchase(&*row);
}

const CurtainCallPackageDataSO* CurtaincallPackageItemUI::GetActiveData() const {
    if (!_group) return nullptr;
    if (!_group->FreeData && !_group->AdData) {
        const auto& primary = _group->GetPrimaryData();
        return primary ? &*primary : nullptr;
    }
    // A free offer that can still be taken comes first, then the advert's, even when that is used
    // up too. With the free offer taken and no advert, the free row is returned anyway, so that
    // the texts have something to show.
    if (CanPurchase(_group->FreeData)) return &*_group->FreeData;
    if (_group->AdData) return &*_group->AdData;
    // Reached only without an advert offer, and the first test has ruled out both being empty, so
    // the free one must be there.
    return &*_group->FreeData;
}

std::string CurtaincallPackageItemUI::RewardName() const {
    const CurrencyDataSO* row =
        _currencyManager ? _currencyManager->GetCurrencyData(GetRewardType()) : nullptr;
    if (!row) return std::string(engine::EnumName(GetRewardType()));
    std::string name = LocalizationManager::GetLocalizedText(row->currencyName);
    // With no translation the row's raw currencyName is shown, so the label isn't blank.
    return name.empty() ? row->currencyName : name;
}

void CurtaincallPackageItemUI::UpdateUI() {
    const CurtainCallPackageDataSO* active = GetActiveData();
    if (!active) return;
    if (_iconImage) {
        if (!_overrideIcon.empty())
            _iconImage->SetSprite(_overrideIcon);
        else if (auto icon = ResourceUtility::GetCurrencyIcon(GetRewardType()))
            _iconImage->SetSprite(icon->path);
    }
    if (_amountText) _amountText->SetText(engine::Compose("x{0}", active->rewardAmount));
    if (_nameText) _nameText->SetText(RewardName());
    // A group with a free or advert offer never shows the buy button, even when it also carries a
    // purchase offer.
    if (_group->FreeData || _group->AdData) {
        UpdateFreeAdButtons();
        UpdateLimitText(*active);
        Show(_buyButton, false);
        return;
    }
    const int32_t bought = _shopService ? _shopService->GetPurchasedCount(active) : 0;
    // A limit of 0 or less means no limit. With a limit of 3 the third purchase sells the offer
    // out, and >= keeps it so if the count ever exceeds the limit.
    const bool soldOut = active->purchaseLimit > 0 && bought >= active->purchaseLimit;
    Show(_soldOutOverlay, soldOut);
    UpdateLimitText(*active);
    Show(_freeButton, false);
    Show(_adButton, false);
    SetupPurchaseButton(*active, soldOut);
}

// The free offer first; the advert's offer once the free one is taken; sold out after both.
void CurtaincallPackageItemUI::UpdateFreeAdButtons() {
    const bool canFree = CanPurchase(_group->FreeData);
    const bool canAd = CanPurchase(_group->AdData);
    if (_freeButton) {
        Show(_freeButton, canFree);
        Rebind(_freeButton, this, &CurtaincallPackageItemUI::OnClickFreeButton);
        // The badge is looked up or added just once; later redraws reuse the ref.
        if (!_freeButtonRedDot)
            _freeButtonRedDot =
                engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_freeButton->GetNode()));
        if (_freeButtonRedDot) _freeButtonRedDot->SetNodeID(FreeBadgeNode);
    }
    if (_adButton) {
        Show(_adButton, canAd && !canFree);
        Rebind(_adButton, this, &CurtaincallPackageItemUI::OnClickAdButton);
    }
    Show(_soldOutOverlay, !canFree && !canAd);
}

std::string CurtaincallPackageItemUI::LimitText(int32_t purchaseLimit, int32_t bought) {
    // The empty text is the signal for no limit, on which UpdateLimitText hides the label.
    if (purchaseLimit < 1) return {};
    // Limit 5 with 2 bought shows 3/5. With 7 bought the difference is -2, and max holds it at
    // 0/5.
    const int32_t left = std::max(0, purchaseLimit - bought);
    return UIText::Format("stamina_remaining_count", {engine::Compose("{0}/{1}", left, purchaseLimit)});
}

void CurtaincallPackageItemUI::UpdateLimitText(const CurtainCallPackageDataSO& row) {
    if (!_limitText) return;
    const int32_t bought = _shopService ? _shopService->GetPurchasedCount(&row) : 0;
    const std::string text = LimitText(row.purchaseLimit, bought);
    _limitText->GetNode()->SetActive(!text.empty());
    _limitText->SetText(text);
}

void CurtaincallPackageItemUI::SetupPurchaseButton(const CurtainCallPackageDataSO& row, bool soldOut) {
    if (!_buyButton) return;
    Show(_buyButton, true);
    // A sold-out paid offer keeps its button and price in view but can't be pressed, whereas free
    // and advert buttons are hidden.
    _buyButton->SetInteractable(!soldOut);
    Rebind(_buyButton, this, &CurtaincallPackageItemUI::OnClickBuyButton);
    if (_priceText) _priceText->SetText(PriceText(row));
}

std::string CurtaincallPackageItemUI::PriceText(const CurtainCallPackageDataSO& row) {
    if (row.purchaseType == EPurchaseType::IAP)
        if (auto iap = Managers::Find<IAPManager>()) {
            const std::string price = iap->GetProductPrice(row.iapProductId);
            // The condition groups as (empty or N/A) ? replacement : price, so both ways of having
            // no price lead to the same text.
            return price.empty() || price == kStoreHasNoPrice ? kNoPriceText : price;
        }
    // Gems get their icon inside the text through a sprite tag; a price in another currency is a
    // bare number.
    if (row.purchaseType == EPurchaseType::Purchase && row.costType == ECurrencyType::Gem)
        return engine::Compose("<sprite name=Gem> {0}", row.costAmount);
    return std::to_string(row.costAmount);
}

// ---------------------------------------------------------------- buying

bool CurtaincallPackageItemUI::TryGrantReward(const CurtainCallPackageDataSO* row) {
    // Called from the advert's callback, which captures no this, so it has to stay static, and so
    // do Record and GetRewardType. Reading a row's members here would tie the payout to a row that
    // may be gone.
    if (!row || row->rewardAmount < 1) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    // Only offers of type Purchase with a cost are charged; a free or advert row is granted
    // whatever its costAmount says. Payment comes before the grant, and a failed check or spend
    // leaves without a reward.
    if (row->purchaseType == EPurchaseType::Purchase && row->costAmount > 0 &&
        (!wallet->CanAfford(row->costType, row->costAmount, true) ||
         !wallet->SpendCurrency(row->costType, row->costAmount, true)))
        return false;
    if (!wallet->ModifyCurrency(GetRewardType(), row->rewardAmount, false, true)) return false;
    ShowRewardPopup(GetRewardType(), row->rewardAmount);
    return true;
}

// Counted by the service of the moment: a row may outlive the manager's modules.
void CurtaincallPackageItemUI::Record(const CurtainCallPackageDataSO& row) {
    if (CurtainCallShopService* shop = FindShop()) shop->IncrementPurchasedCount(&row, true);
}

void CurtaincallPackageItemUI::OnClickFreeButton() {
    // Checked again on the click, because the shop's counts may have changed since the button was
    // drawn.
    if (!_group || !_group->FreeData || !CanPurchase(_group->FreeData)) return;
    const CurtainCallPackageDataSO row = *_group->FreeData;
    if (!TryGrantReward(&row)) return;
    // Counted before the redraw: UpdateUI reads the count, and the other way round it would still
    // offer what was just taken.
    Record(row);
    UpdateUI();
}

// The advert was watched: its tickets are granted and counted even when the shop closed meanwhile.
void CurtaincallPackageItemUI::OnClickAdButton() {
    if (!_group || !_group->AdData || !CanPurchase(_group->AdData)) return;
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) return Toast("ad_not_ready");
    // Copied, since the callback may run after the row and its group are destroyed.
    const CurtainCallPackageDataSO row = *_group->AdData;
    engine::Ref<CurtaincallPackageItemUI> self(this);
    adverts->ShowRewardedAd(
        engine::Compose(AdPlacementFormat, row.id),
        [self, row] {
            // Granting and counting come before the test of self, so they don't depend on the row.
            // Just the redraw needs it.
            if (!TryGrantReward(&row)) return;
            Record(row);
            if (self) self->UpdateUI();
        },
        [] {});
}

void CurtaincallPackageItemUI::OnClickBuyButton() {
    if (!_group) return;
    const auto& primary = _group->GetPrimaryData();
    if (!primary || !CanPurchase(primary)) return;
    const CurtainCallPackageDataSO row = *primary;
    // All types but IAP are settled here at once; an IAP row goes on to the store and is answered
    // later through the callback.
    if (row.purchaseType != EPurchaseType::IAP) {
        if (!TryGrantReward(&row)) return;
        Record(row);
        UpdateUI();
        return;
    }
    // Both store checks come before the purchase starts, so the player gets a message and no
    // request is sent.
    if (row.iapProductId.empty()) return Toast("iap_error_invalid_product_id");
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) return Toast("iap_error_not_initialized");
    // The store has the tickets granted and counted before it answers.
    engine::Ref<CurtaincallPackageItemUI> self(this);
    // The callback only redraws. Calling TryGrantReward here would pay the tickets twice.
    iap->PurchaseProduct(row.iapProductId, [self](bool success, const std::string&) {
        // Placed before the test of success, so the popup also closes when the purchase fails or
        // the row is gone.
        ServerLoadingPopupUI::Hide();  // the store's waiting popup is its caller's to close
        if (success && self) self->UpdateUI();
    });
}

void CurtaincallPackageItemUI::OnClickItemIcon() {
    if (!GetActiveData() || !_uiManager) return;
    AudioUtils::PlayButtonClick(kClickVolume);
    const int32_t owned = _currencyManager ? _currencyManager->GetCurrency(GetRewardType()) : 0;
    ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{GetRewardType(), static_cast<int>(owned)});
}

// ---------------------------------------------------------------- the tab

void CurtaincallPackagePanel::SetActive(bool isActive) {
    GetNode()->SetActive(isActive);
    // Showing a tab that is already shown rebuilds it too, so row pointers from before the call
    // are no longer valid.
    if (isActive) RefreshUI();
}

void CurtaincallPackagePanel::RefreshUI() {
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("event_package_title"));
    if (_topCurrencyBox) _topCurrencyBox->Refresh();
    BuildSlots();
}

void CurtaincallPackagePanel::ClearSlots() {
    // Rows go first, then whatever else is left under the slot root, such as an instance that
    // lacked the row component. The root must therefore hold nothing that should survive a
    // refresh.
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
    if (!_slotRoot) return;
    // Each child leaves the list as it goes: walk a copy.
    for (engine::Node* child : std::vector<engine::Node*>(_slotRoot->Children())) child->DestroyImmediate();
}

void CurtaincallPackagePanel::BuildSlots() {
    // Clearing comes before the checks, so without a root, template or shop the tab is left
    // without its old rows instead of showing stale ones.
    ClearSlots();
    if (!_slotRoot || _slotTemplate.Empty()) return;
    if (!_shopService) _shopService = engine::Ref<CurtainCallShopService>(FindShop());
    if (!_shopService) return;
    // Must come before the groups and counts are read, or the rows would be drawn from the
    // previous day's counts.
    _shopService->EnsureDailyResetIfNeeded();
    const std::vector<CurtainCallPackageGroup> groups = BuildDisplayGroups(_shopService->GetPackageGroups());
    Show(_emptyStateObject, groups.empty());
    if (_topCurrencyBox) _topCurrencyBox->ShowWithPrices(PriceCurrencies(groups));
    for (size_t i = 0; i < groups.size(); ++i) {
        engine::Node* node = _slotTemplate.Instantiate(_slotRoot.Get());
        auto* item = node ? node->GetComponent<CurtaincallPackageItemUI>() : nullptr;
        if (!item) continue;
        node->SetName("Package" + std::to_string(groups[i].GroupId));
        item->Initialize(groups[i], _shopService.Get(), this);
        // Icons go by place in the displayed list, not by group id. If the first two of three
        // groups merge, the third moves to place 1 and takes the second icon.
        if (i < _itemIcons.size() && !_itemIcons[i].empty()) item->SetOverrideIcon(_itemIcons[i]);
        _items.emplace_back(item);
    }
}

// Writes key only when it returns true. The cost is 0 by then, so keys differ only in the cycle
// type: groups that renew on the same cycle share a row.
bool CurtaincallPackagePanel::IsZeroCostFreeAdGroup(const CurtainCallPackageGroup& group, std::string& key) {
    const auto& primary = group.GetPrimaryData();
    if (!primary || primary->costAmount != 0) return false;
    const bool freeOrAd = group.FreeData || group.AdData || primary->purchaseType == EPurchaseType::Free ||
                          primary->purchaseType == EPurchaseType::Ad || primary->isAd;
    if (!freeOrAd) return false;
    key = engine::Compose("{0}_{1}", engine::EnumName(primary->shopCycleType), primary->costAmount);
    return true;
}

std::vector<CurtainCallPackageGroup> CurtaincallPackagePanel::BuildDisplayGroups(
    const std::vector<CurtainCallPackageGroup>& groups) {
    std::vector<CurtainCallPackageGroup> result;
    // Holds indexes and not pointers, because the result may move its elements as it grows.
    std::map<std::string, size_t> mergedAt;  // a key's row in the result
    for (const CurtainCallPackageGroup& group : groups) {
        std::string key;
        if (!IsZeroCostFreeAdGroup(group, key)) {
            result.push_back(group);
            continue;
        }
        // If the key is new, result.size() is the place the next row will take; otherwise the
        // place found earlier is kept. For a free group, a paid group and an advert group of the
        // free one's cycle, the first opens place 0, the second goes to 1, and the third finds 0
        // and merges there: two rows.
        auto [at, created] = mergedAt.try_emplace(key, result.size());
        // Starts from the primary row's id alone, and the merge below then fills in the offers,
        // for the first group as for later ones. The primary is present, since
        // IsZeroCostFreeAdGroup refuses a group without it.
        if (created) result.emplace_back(group.GetPrimaryData()->id);
        MergeGroupData(result[at->second], group);
    }
    return result;
}

}  // namespace cb
