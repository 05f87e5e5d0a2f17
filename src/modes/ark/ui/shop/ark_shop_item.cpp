/*
 * Fills one row of the Ark shop and handles its clicks. Setup copies the row data, finds the
 * managers, subscribes, draws the row and starts the countdown; UpdateUI redraws it after a
 * purchase call and whenever ArkManager reports a charge. Counts, stock and cool-downs are read
 * from ArkManager at each redraw and not kept here. Advert rows also run a once-a-second loop, and
 * an open charge tooltip is refreshed from Update.
 */
#include "modes/ark/ui/shop/ark_shop_item.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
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
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/shop/ark_shop_panel.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/ad_status_image_controller.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_COMPONENT(ArkShopItem, "_ItemIconButton", "_soldOutOverlay", "_limitText", "_adTimerText",
                   "_nextChargeTooltipButton", "_chargeTooltip", "_adStatusImageController");

namespace {

constexpr std::string_view kResultTable = "LocalizationTables";
constexpr const char* kNoPrice = "N/A";

using ArkUi::Show;
using ArkUi::Write;

// A null button is skipped, so a row template may leave out buttons it does not use.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

}  // namespace

// Each part is padded to two digits: 1 hour, 5 minutes and 9 seconds give "01:05:09".
std::string ArkShopItem::FormatCountdown(int64_t ticks) {
    const engine::TimeSpan left(ticks);
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

void ArkShopItem::Setup(const ArkShopDataSO& data, ArkShopPanel* panel) {
    // A copy, so the row does not depend on the table entry staying where it was.
    _data = data;
    _panel = engine::Ref<ArkShopPanel>(panel);
    // Found before UpdateUI, which without them shows a purchase count of zero and the enum name
    // in place of the currency's name.
    _arkManager = Managers::Find<ArkManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    // OnEnable may have subscribed already, and then this returns at once. If ArkManager was
    // missing at that time, this is the second try.
    Subscribe();
    BindIconButton();
    ApplyArkContextToAdIcon();
    UpdateUI();
    StartTimerIfNeeded().Forget();
}

void ArkShopItem::OnEnable() { Subscribe(); }

void ArkShopItem::OnDisable() {
    Unsubscribe();
    // The countdown loop sees this at its next wake-up and ends. Only Setup starts it again, which
    // ArkShopPanel calls on new rows each time it is enabled.
    _isTimerRunning = false;
    _isChargeTooltipOpen = false;
}

// _subscribed keeps OnEnable and Setup from connecting the handlers twice. It is set only once
// ArkManager is found; until then the membership events are not subscribed either, and a later
// call tries again.
void ArkShopItem::Subscribe() {
    if (_subscribed) return;
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    if (!_arkManager) return;
    _subscribed = true;
    _arkManager->OnShopItemCharged.Connect(this, [this] { HandleShopChanged(); });
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &ArkShopItem::OnMembershipStatusChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this, &ArkShopItem::OnMembershipStatusChanged);
}

void ArkShopItem::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    // ArkManager may already be gone here; the membership events are dropped all the same.
    if (_arkManager) _arkManager->OnShopItemCharged.DisconnectOwner(this);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &ArkShopItem::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &ArkShopItem::OnMembershipStatusChanged);
}

void ArkShopItem::HandleShopChanged() { UpdateUI(); }

void ArkShopItem::BindIconButton() {
    ArkUi::Bind(_ItemIconButton, this, [this] { OnClickItemIcon(); });
}

// ---------------------------------------------------------------- the row

void ArkShopItem::UpdateUI() {
    if (!_data) return;
    const ArkShopDataSO& row = *_data;
    if (_iconImage)
        if (std::optional<Sprite> icon = ResourceUtility::GetCurrencyIcon(row.productType))
            _iconImage->sprite = icon->path;
    if (_amountText) {
        _amountText->GetNode()->SetActive(true);
        _amountText->SetText(engine::Compose("x{0}", row.rewardAmount));
    }
    const CurrencyDataSO* currency =
        _currencyManager ? _currencyManager->GetCurrencyData(row.productType) : nullptr;
    // The name falls back in two steps so that the label is not left blank: the raw key when there
    // is no translation, and the enum name when there is no currency entry.
    if (currency) {
        const std::string name = LocalizationManager::GetLocalizedText(currency->currencyName);
        Write(_nameText, name.empty() ? currency->currencyName : name);
    } else {
        Write(_nameText, engine::EnumName(row.productType));
    }
    const int32_t count = _arkManager ? _arkManager->GetArkShopPurchaseCount(row.index) : 0;
    // Only store rows sell out, and a maxCount of 0 means no limit. With maxCount 5, a count of 4
    // leaves the row on sale and a count of 5 closes it.
    const bool soldOut = !row.isAd && row.maxCount > 0 && count >= row.maxCount;
    Show(_soldOutOverlay, soldOut);
    if (_limitText) {
        _limitText->GetNode()->SetActive(row.maxCount >= 1);
        if (row.maxCount >= 1) {
            // A store row shows what is left of its limit, an advert row its stock: maxCount 5
            // with 2 bought gives "3/5", while an advert row with 2 in stock gives "2/5".
            const int32_t remaining =
                row.isAd ? (_arkManager ? _arkManager->GetArkShopStock(row.index) : 0) : row.maxCount - count;
            _limitText->SetText(engine::Compose(
                LocalizationManager::GetLocalizedText(kResultTable, "stamina_remaining_count"),
                engine::Compose("{0}/{1}", remaining, row.maxCount)));
        }
    }
    const bool cooling = _arkManager && _arkManager->IsArkShopAdCoolTime(row.index);
    if (row.isAd) {
        ShowButton(_adButton, true);
        ArkUi::Bind(_adButton, this, [this] { OnClickAdButton(); });
        ShowButton(_buyButton, false);
        ShowButton(_nextChargeTooltipButton, true);
        ArkUi::Bind(_nextChargeTooltipButton, this, [this] { OnClickInfo(); });
        // Follows the cool-down alone; OnClickAdButton tests the stock at the click.
        if (_adButton) _adButton->interactable = !cooling;
        if (cooling) {
            // Written at once, so that the countdown never shows empty until its next second.
            if (_adTimerText) {
                _adTimerText->GetNode()->SetActive(true);
                _adTimerText->SetText(FormatCountdown(_arkManager->GetArkShopAdRemainingTicks(row.index)));
            }
        } else {
            if (_adTimerText) _adTimerText->GetNode()->SetActive(false);
            Show(_soldOutOverlay, false);
        }
    } else {
        ShowButton(_buyButton, true);
        if (_buyButton) _buyButton->interactable = !soldOut;
        ArkUi::Bind(_buyButton, this, [this] { OnClickBuyButton(); });
        UpdatePriceText();
        ShowButton(_adButton, false);
        ShowButton(_nextChargeTooltipButton, false);
    }
}

// UpdateUI calls this for store rows only, so the advert branch matters just for direct calls.
void ArkShopItem::UpdatePriceText() {
    if (!_priceText || !_data) return;
    if (_data->isAd) {
        _priceText->SetText("Free");
        return;
    }
    auto store = Managers::Find<IAPManager>();
    // Without a store the text stays as it was.
    if (!store) return;
    const std::string price = store->GetProductPrice(_data->productId);
    // An empty price and the store's own "N/A" mean the same to the player.
    _priceText->SetText(price.empty() || price == kNoPrice ? "Unavailable" : price);
}

// ---------------------------------------------------------------- purchases

void ArkShopItem::OnClickBuyButton() {
    if (!_data || !_arkManager) return;
    _arkManager->PurchaseArkShopItem(*_data, false);
    // Redraws whatever came of the call, whose outcome is not looked at here; the count is read
    // again from ArkManager.
    UpdateUI();
}

void ArkShopItem::OnClickAdButton() {
    if (!_arkManager || !_data) return;
    // The button shows the state of the last redraw, so cool-down and stock are both read again at
    // the click.
    if (_arkManager->IsArkShopAdCoolTime(_data->index) || _arkManager->GetArkShopStock(_data->index) < 1)
        return;
    ProcessAdReward();
}

// Uses _arkManager and _data unchecked. OnClickAdButton has tested both, and a new caller must do
// the same.
void ArkShopItem::ProcessAdReward() {
    _arkManager->PurchaseArkShopItem(*_data, true);
    UpdateUI();
}

// The countdown shows the time to the next charge and never charges: the shop does that the next
// time its tab is shown.
engine::Task<> ArkShopItem::StartTimerIfNeeded() {
    if (!_data || !_data->isAd) co_return;
    _isTimerRunning = true;
    const engine::CancelToken token = DestroyToken();
    while (_isTimerRunning) {
        // Read again at each step, so a cool-down that begins or ends between two steps shows up
        // at the next one, about a second later at most.
        const bool cooling = _arkManager && _arkManager->IsArkShopAdCoolTime(_data->index);
        if (cooling) {
            if (_adTimerText) {
                _adTimerText->GetNode()->SetActive(true);
                _adTimerText->SetText(FormatCountdown(_arkManager->GetArkShopAdRemainingTicks(_data->index)));
            }
            if (_adButton) _adButton->interactable = false;
        } else {
            if (_adTimerText) _adTimerText->GetNode()->SetActive(false);
            if (_adButton) _adButton->interactable = true;
        }
        // A cancelled wait gives false, and the coroutine leaves before it touches any member of a
        // destroyed row.
        if (!co_await engine::Quietly(engine::DelayMs(kTimerStepMs, token))) co_return;
    }
}

// ---------------------------------------------------------------- the charge tooltip

std::string ArkShopItem::BuildChargeTooltipMessage() const {
    if (!_arkManager || !_data) return UIText::Get("ARK_SHOP_NEXT_CHARGE");
    // With maxCount 3, a stock of 3 gives the full message without a time; a stock of 2 gives the
    // heading, the time left and the interval in brackets, on three lines. With maxCount 0 the
    // full message is not chosen.
    if (_data->maxCount > 0 && _arkManager->GetArkShopStock(_data->index) >= _data->maxCount)
        return UIText::Get("ARK_PATROL_CHARGE_FULL");
    return UIText::Get("ARK_SHOP_NEXT_CHARGE") + "\n" +
           FormatCountdown(_arkManager->GetArkShopAdRemainingTicks(_data->index)) + "\n(" +
           UIText::Get("ARK_SHOP_CHARGE_INTERVAL") + ")";
}

void ArkShopItem::OnClickInfo() {
    if (!_chargeTooltip) return;
    // The result tells whether the tooltip is now open, and Update refreshes the text only while
    // it is.
    _isChargeTooltipOpen =
        _chargeTooltip->Toggle(BuildChargeTooltipMessage(),
                               _nextChargeTooltipButton ? _nextChargeTooltipButton->GetNode() : nullptr);
}

void ArkShopItem::Update() { RefreshChargeTooltipIfNeeded(); }

void ArkShopItem::RefreshChargeTooltipIfNeeded() {
    if (!_isChargeTooltipOpen || !_chargeTooltip) return;
    // The message is rebuilt every frame so that its countdown keeps running. The result replaces
    // the flag, so once the tooltip is no longer shown the refreshing stops until the next
    // OnClickInfo.
    _isChargeTooltipOpen = _chargeTooltip->RefreshIfShown(
        BuildChargeTooltipMessage(),
        _nextChargeTooltipButton ? _nextChargeTooltipButton->GetNode() : nullptr);
}

// ---------------------------------------------------------------- the icon and the advert mark

void ArkShopItem::OnClickItemIcon() {
    auto ui = UIManager::Find();
    if (!_data || !ui) return;
    AudioUtils::PlayButtonClick(1);
    // The popup gets the amount the player holds, not the amount this row sells; it is 0 without a
    // currency manager.
    ui->Show<ItemDetailPopupUI>(
        {_data->productType, _currencyManager ? _currencyManager->GetCurrency(_data->productType) : 0});
}

void ArkShopItem::ApplyArkContextToAdIcon() {
    // Searched for only while the reference is empty, so an assigned controller is kept and a
    // found one is reused when the membership changes.
    if (!_adStatusImageController && _adButton)
        _adStatusImageController = engine::Ref<AdStatusImageController>(
            _adButton->GetNode()->GetComponentInChildren<AdStatusImageController>(true));
    if (_adStatusImageController) _adStatusImageController->SetArkContext(true);
}

void ArkShopItem::OnMembershipStatusChanged() { ApplyArkContextToAdIcon(); }

}  // namespace cb
