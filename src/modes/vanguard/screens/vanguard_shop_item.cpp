/*
 * Draws one shop row and keeps it current. Setup stores the row, connects UpdateUI to the
 * manager's OnShopChanged and draws once; after that, each such event redraws the item through
 * UpdateUI and then UpdateButtons. A row that recharges also runs a once-a-second loop that moves
 * its countdown and asks the manager to add the unit when the time is up. While the charge tooltip
 * is open, Update rewrites its text too. No count is kept here: stock, purchases and remaining
 * time are read from VanguardManager at each redraw.
 */
#include "modes/vanguard/screens/vanguard_shop_item.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/time_span.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_COMPONENT(VanguardShopItem, "_descriptionText", "_limitText", "_adTimerText", "_iconButton",
                   "_nextChargeTooltipButton", "_soldOutOverlay", "_chargeTooltip");

// Picture names by product id, joined to PackageIconFolder in IconPath. A product without an entry
// takes its currency's icon, so only packages with their own art belong here.
const std::map<std::string, std::string, std::less<>> VanguardShopItem::PackageIconByProductId = {
    {"cb_vanguard_2", "icon_duel_token_2"},
    {"cb_vanguard_4", "icon_specialkey_package_1"},
    {"cb_vanguard_6", "icon_special_package1"},
    {"cb_vanguard_7", "icon_special_package2"},
};

namespace {

constexpr std::string_view kResultTable = "LocalizationTables";
// UpdateButtons treats this price text like an empty one and shows "Unavailable" for both.
constexpr const char* kNoPrice = "N/A";

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Clears before connecting because UpdateButtons binds again on each redraw; without that,
// handlers would pile up and one click would run the purchase several times. It also drops
// listeners added elsewhere.
void Bind(const engine::Ref<engine::Button>& button, VanguardShopItem* owner,
          void (VanguardShopItem::*handler)()) {
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Connect(owner, handler);
}

}  // namespace

std::string VanguardShopItem::FormatCountdown(int64_t ticks) {
    const engine::TimeSpan left(ticks);
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

std::string VanguardShopItem::IconPath(const VanguardShopDataSO& row) {
    // A package picture that fails to load falls through to the currency icon. With neither, the
    // result is empty and UpdateUI leaves the present sprite alone. For example, "cb_vanguard_2"
    // loads "Sprites/Currency/Vanguard/icon_duel_token_2".
    if (const auto found = PackageIconByProductId.find(row.productId); found != PackageIconByProductId.end())
        if (auto sprite = ResourceUtility::LoadSprite(std::string(PackageIconFolder) + found->second))
            return sprite->path;
    if (std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(row.productType)) return icon->path;
    return {};
}

void VanguardShopItem::Setup(const VanguardShopDataSO& data) {
    // Kept as a copy, so the item does not depend on the caller's row list, which the panel clears
    // in Clean.
    _data = data;
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = UIManager::Find();
    // Connects only while no manager is held, so a second Setup does not make each shop change
    // redraw twice. If the manager was missing the first time, a later Setup tries again.
    if (!_vanguardManager) {
        _vanguardManager = Managers::Find<VanguardManager>();
        if (_vanguardManager) _vanguardManager->OnShopChanged.Connect(this, &VanguardShopItem::UpdateUI);
    }
    Bind(_iconButton, this, &VanguardShopItem::OnClickItemIcon);
    UpdateUI();
    // Needs _data to be set already; for a row that does not recharge, or when a loop is running,
    // the task ends at once.
    RechargeTimerAsync().Forget();
}

void VanguardShopItem::OnDestroy() {
    // Undoes the connection made in Setup, so a later shop change does not call into a destroyed
    // item.
    if (_vanguardManager) _vanguardManager->OnShopChanged.DisconnectOwner(this);
    _isTimerRunning = false;
    _isChargeTooltipOpen = false;
}

void VanguardShopItem::UpdateUI() {
    if (!_data) return;
    const VanguardShopDataSO& row = *_data;
    if (_iconImage)
        if (const std::string icon = IconPath(row); !icon.empty()) _iconImage->sprite = icon;
    if (_amountText) {
        _amountText->GetNode()->SetActive(true);
        _amountText->SetText(engine::Compose("x{0}", row.rewardAmount));
    }
    if (_nameText) {
        const CurrencyDataSO* currency =
            _currencyManager ? _currencyManager->GetCurrencyData(row.productType) : nullptr;
        const std::string name =
            currency ? LocalizationManager::GetLocalizedText(currency->currencyName) : "";
        // Three steps: the enum's name when the currency has no data, the raw currencyName when it
        // has no translation, else the translated name.
        _nameText->SetText(!currency      ? engine::EnumName(row.productType)
                           : name.empty() ? currency->currencyName
                                          : name);
    }
    const VanguardManager* manager = _vanguardManager.Get();
    if (_limitText) {
        _limitText->GetNode()->SetActive(row.maxCount >= 1);
        if (row.maxCount >= 1) {
            // A recharging row shows the units in stock; other rows show the maximum less the
            // purchases, held at zero. With maxCount 5, 2 purchases give "3/5" and 7 give "0/5".
            // Without a manager both kinds show the full count, "5/5".
            const int32_t left =
                row.IsRechargingAd()
                    ? (manager ? manager->GetShopStock(&row) : row.maxCount)
                    : std::max(0, row.maxCount - (manager ? manager->GetShopPurchasedCount(&row) : 0));
            _limitText->SetText(engine::Compose(
                LocalizationManager::GetLocalizedText(kResultTable, "stamina_remaining_count"),
                engine::Compose("{0}/{1}", left, row.maxCount)));
        }
    }
    const bool limitReached = manager && manager->IsShopPurchaseLimitReached(&row);
    // The overlay is for bought items only; an advert item at its limit just has its button
    // disabled in UpdateButtons.
    Show(_soldOutOverlay, !row.isAd && limitReached);
    UpdateButtons(limitReached);
}

// Shows one of the two buttons and sets up its side. The bought side returns early, so it must
// first hide the recharge widgets itself; the advert side shows them only for rows that recharge.
// Relies on _data being set, which UpdateUI has checked.
void VanguardShopItem::UpdateButtons(bool limitReached) {
    const VanguardShopDataSO& row = *_data;
    ShowButton(_buyButton, !row.isAd);
    ShowButton(_adButton, row.isAd);
    if (!row.isAd) {
        if (_buyButton) _buyButton->interactable = !limitReached;
        Bind(_buyButton, this, &VanguardShopItem::OnClickPurchase);
        ShowButton(_nextChargeTooltipButton, false);
        if (_adTimerText) _adTimerText->GetNode()->SetActive(false);
        engine::Ref<IAPManager> store = Managers::Find<IAPManager>();
        const std::string price = store ? store->GetProductPrice(row.productId) : "";
        if (_priceText) _priceText->SetText(price.empty() || price == kNoPrice ? "Unavailable" : price);
        return;
    }
    if (_adButton) _adButton->interactable = !limitReached;
    Bind(_adButton, this, &VanguardShopItem::OnClickPurchase);
    if (_priceText) _priceText->SetText("Free");
    ShowButton(_nextChargeTooltipButton, row.IsRechargingAd());
    if (row.IsRechargingAd()) Bind(_nextChargeTooltipButton, this, &VanguardShopItem::OnClickInfo);
    const bool charging =
        row.IsRechargingAd() && _vanguardManager && _vanguardManager->IsShopAdCoolTime(&row);
    if (_adTimerText) {
        _adTimerText->GetNode()->SetActive(charging);
        // Written at once, so that the countdown never shows empty until its next second.
        if (charging) _adTimerText->SetText(FormatCountdown(_vanguardManager->GetShopAdRemainingTicks(&row)));
    }
}

void VanguardShopItem::OnClickPurchase() {
    if (!_data || !_vanguardManager) return;
    AudioUtils::PlayButtonClick(1);
    // Nothing is redrawn here; new counts appear when OnShopChanged runs UpdateUI.
    _vanguardManager->PurchaseShopItem(&*_data);
}

// Once a second while the stock is empty: at its time the manager adds the unit and the item redraws.
engine::Task<> VanguardShopItem::RechargeTimerAsync() {
    // The flag allows one loop per item, however often Setup is called.
    if (!_data || !_data->IsRechargingAd() || _isTimerRunning) co_return;
    _isTimerRunning = true;
    const engine::CancelToken token = DestroyToken();
    while (_isTimerRunning) {
        engine::Ref<VanguardManager> manager = _vanguardManager;
        if (manager && manager->IsShopAdCoolTime(&*_data)) {
            const int64_t left = manager->GetShopAdRemainingTicks(&*_data);
            if (left <= 0) {
                manager->CheckShopAdCharge();
            } else {
                if (_adTimerText) {
                    _adTimerText->GetNode()->SetActive(true);
                    _adTimerText->SetText(FormatCountdown(left));
                }
                if (_adButton) _adButton->interactable = false;
            }
        } else {
            if (_adTimerText) _adTimerText->GetNode()->SetActive(false);
            if (_adButton) _adButton->interactable = true;
        }
        // The wait is tied to the item's destruction. When it is cut short the coroutine leaves
        // here, before the loop condition reads a member of an object that is gone.
        if (!co_await engine::Quietly(engine::DelayMs(kTimerStepMs, token))) co_return;
    }
}

std::string VanguardShopItem::BuildChargeTooltipMessage() const {
    if (!_vanguardManager || !_data) return UIText::Get("ARK_SHOP_NEXT_CHARGE");
    // The check on maxCount keeps a row with a maximum of 0 from reading as full, since a stock of
    // 0 would pass the comparison. With a maximum of 3, a stock of 3 gives the full message, while
    // 2 gives the heading, the countdown and the interval on three lines.
    if (_data->maxCount > 0 && _vanguardManager->GetShopStock(&*_data) >= _data->maxCount)
        return UIText::Get("ARK_PATROL_CHARGE_FULL");
    return UIText::Get("ARK_SHOP_NEXT_CHARGE") + "\n" +
           FormatCountdown(_vanguardManager->GetShopAdRemainingTicks(&*_data)) + "\n(" +
           UIText::Get("vanguard_recharge_interval_4h") + ")";
}

void VanguardShopItem::OnClickInfo() {
    if (!_chargeTooltip) return;
    // Toggle's result is kept so that Update knows whether there is a text to refresh.
    _isChargeTooltipOpen =
        _chargeTooltip->Toggle(BuildChargeTooltipMessage(),
                               _nextChargeTooltipButton ? _nextChargeTooltipButton->GetNode() : nullptr);
}

// Rebuilds the message on each update while the tooltip is open, so its countdown moves.
// RefreshIfShown's answer goes back into the flag, so once the tooltip is no longer shown the work
// stops at the first check.
void VanguardShopItem::Update() {
    if (!_isChargeTooltipOpen || !_chargeTooltip) return;
    _isChargeTooltipOpen = _chargeTooltip->RefreshIfShown(
        BuildChargeTooltipMessage(),
        _nextChargeTooltipButton ? _nextChargeTooltipButton->GetNode() : nullptr);
}

void VanguardShopItem::OnClickItemIcon() {
    if (!_data || !_uiManager) return;
    AudioUtils::PlayButtonClick(1);
    // The popup gets the amount the player owns, not the amount this row gives; it is 0 without a
    // currency manager.
    _uiManager->Show<ItemDetailPopupUI>(
        {_data->productType, _currencyManager ? _currencyManager->GetCurrency(_data->productType) : 0});
}

}  // namespace cb
