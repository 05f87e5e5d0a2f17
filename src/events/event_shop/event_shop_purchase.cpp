// A purchase in the exchange shop: the test, the advert or price, the grant, the count, the notice,
// the analytics and the reward popup.
#include <string>

#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/tasks/dropped_answer.h"
#include "events/event_shop/event_shop_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "shop/shop_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;

// The device key under which the shop screens keep the skin chosen for a selection-box row.
std::string ChoiceKey(int32_t itemId) { return "eventshop_" + std::to_string(itemId); }

}  // namespace

// A row is paid from the wallet unless its tab keeps a balance of its own in the row's price (the
// Ark's, but for its exchange currency).
bool EventShopManager::IsPricedInWallet(const EventShopDataSO& item) const {
    const IEventShopContext* context = ContextOf(item.eventType);
    return !context || !context->PaysFromOwnBalance(item.costType);
}

bool EventShopManager::CanPurchase(const EventShopDataSO* item) {
    if (!item) return false;
    if (item->purchaseLimit >= 1 && GetPurchasedCount(item) >= item->purchaseLimit) return false;
    if (item->isAd || item->isFree) return true;
    IEventShopContext* context = ContextOf(item->eventType);
    if (!(context && context->KeepsOwnBalance()) && !_currencyManager) return false;
    if (item->costAmount <= 0) return true;
    int32_t held = 0;
    if (IsPricedInWallet(*item)) {
        held = _currencyManager ? _currencyManager->GetCurrency(item->costType) : 0;
    } else {
        held = context->OwnBalance(item->costType);
    }
    return held >= item->costAmount;
}

// The test is made once per purchase; while it waits on an advert or a mode that sells itself, another
// tap on the same row would pass it again, so that row's second purchase is refused meanwhile.
engine::Task<bool> EventShopManager::PurchaseAsync(EventShopRow item,
                                                   std::optional<ECurrencyType> selectedSkin) {
    if (!item || _purchasesUnderWay.contains(item->itemID)) co_return false;
    const int32_t id = item->itemID;
    _purchasesUnderWay.insert(id);
    bool bought = false;
    try {
        bought = co_await PurchaseOnceAsync(std::move(item), selectedSkin);
    } catch (...) {
        _purchasesUnderWay.erase(id);
        throw;
    }
    _purchasesUnderWay.erase(id);
    co_return bought;
}

engine::Task<bool> EventShopManager::PurchaseOnceAsync(EventShopRow item,
                                                       std::optional<ECurrencyType> selectedSkin) {
    if (!CanPurchase(item.get())) co_return false;
    if (IEventShopContext* context = ContextOf(item->eventType); context && context->SellsItself()) {
        const EEventType tab = item->eventType;
        if (!co_await context->SellAsync(item)) co_return false;
        DispatchEventShopUpdated(tab);
        co_return true;
    }
    std::optional<ECurrencyType> chosen;
    if (item->productType == EProductType::SelectionBox) {
        chosen = ResolveChosenItem(*item, selectedSkin);
        if (!chosen) {
            ToastManager::ShowToast(kChooseItemToast, kToastSeconds, ToastType::Default);
            co_return false;
        }
    }
    bool paid = false;
    if (item->isAd) {
        if (!_rewardedAdManager) co_return false;
        const std::string page =
            "EventShop_" + engine::EnumName(item->eventType) + "_" + std::to_string(item->itemID);
        if (!co_await ShowRewardedAdTask(page)) co_return false;
    } else if (!item->isFree && item->costAmount >= 1) {
        if (!PayPrice(*item)) co_return false;
        paid = true;
    }
    Rewards rewards;
    if (!Grant(*item, chosen, rewards)) {
        // The wallet refused the reward after the price was taken: the price goes back the way it came.
        if (paid) RefundPrice(*item);
        co_return false;
    }
    IncrementPurchasedCount(*item);
    DispatchEventShopUpdated(item->eventType);
    LogEventShopPurchase(*item, rewards);
    if (_uiManager && !rewards.empty())
        if (auto* popup = _uiManager->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(rewards,
                                             LocalizationManager::GetLocalizedText("reward_obtained"),
                                             RewardClaimPopupUI::DefaultDescription(), nullptr);
    co_return true;
}

// The choice given, else the one kept on the device; only an item of the row's own box counts, so
// an edited settings file cannot name any currency it likes.
std::optional<ECurrencyType> EventShopManager::ResolveChosenItem(const EventShopDataSO& item,
                                                                 std::optional<ECurrencyType> selectedSkin) {
    std::optional<ECurrencyType> chosen = selectedSkin;
    if (!chosen) {
        engine::KeyValueStore* settings = engine::Device::CurrentSettings();
        const std::string stored = settings ? settings->GetString(ChoiceKey(item.itemID)) : std::string();
        if (!stored.empty()) chosen = engine::ParseEnum<ECurrencyType>(stored);
    }
    auto shop = Managers::Find<ShopManager>();
    if (!chosen || !shop || !shop->IsEntryOfBox(item.rewardBoxId, *chosen)) return std::nullopt;
    return chosen;
}

bool EventShopManager::PayPrice(const EventShopDataSO& item) {
    if (IsPricedInWallet(item))
        return _currencyManager && _currencyManager->SpendCurrency(item.costType, item.costAmount, true);
    IEventShopContext* context = ContextOf(item.eventType);
    return context && context->SpendOwnBalance(item.costType, item.costAmount);
}

void EventShopManager::RefundPrice(const EventShopDataSO& item) {
    if (IsPricedInWallet(item)) {
        if (_currencyManager) _currencyManager->ModifyCurrency(item.costType, item.costAmount, false, true);
    } else if (IEventShopContext* context = ContextOf(item.eventType)) {
        context->RefundOwnBalance(item.costType, item.costAmount);
    }
}

// Every reward goes to the wallet, a mode's row's too, once its tab can give them; a skin box is opened and
// what it gave is reported instead of the box.
bool EventShopManager::Grant(const EventShopDataSO& item, std::optional<ECurrencyType> chosen,
                             Rewards& rewards) {
    if (item.productType == EProductType::SelectionBox) {
        if (!_currencyManager || !_currencyManager->ModifyCurrency(*chosen, 1, false, true)) return false;
        rewards[*chosen] = 1;
        return true;
    }
    if (item.rewardAmount < 1) return true;
    IEventShopContext* context = ContextOf(item.eventType);
    if (!_currencyManager || (context && !context->CanGrantRewards())) return false;
    if (IsSkinBoxType(item.rewardCurrencyType)) {
        CurrencyManager::CurrencyMap obtained;
        if (!_currencyManager->ModifyCurrency(item.rewardCurrencyType, item.rewardAmount, obtained, false,
                                              false))
            return false;
        for (const auto& [type, amount] : obtained) rewards[type] = amount;
        return true;
    }
    if (!_currencyManager->ModifyCurrency(item.rewardCurrencyType, item.rewardAmount, false, true))
        return false;
    rewards[item.rewardCurrencyType] = item.rewardAmount;
    return true;
}

engine::Task<bool> EventShopManager::ShowRewardedAdTask(std::string logId) {
    if (!_rewardedAdManager) co_return false;
    engine::Task<bool> watched;
    try {
        watched = engine::AwaitAnswer<bool>([&](engine::Answer<bool> answer) {
            _rewardedAdManager->ShowRewardedAd(
                std::move(logId), [answer] { answer(true); }, [answer] { answer(false); });
        });
    } catch (const std::exception& error) {
        engine::Log::Debug("the exchange shop's advert did not start: {}", error.what());
        co_return false;
    }
    co_return co_await watched;
}

void EventShopManager::LogEventShopPurchase(const EventShopDataSO& item, const Rewards& rewards) {
    auto parameters = std::make_shared<AnalyticsMap>();
    auto& p = *parameters;
    p["event_type"] = engine::EnumName(item.eventType);
    p["item_id"] = item.itemID;
    p["item_name"] = item.itemName;
    p["product_type"] = engine::EnumName(item.productType);
    p["reward_currency_type"] = engine::EnumName(item.rewardCurrencyType);
    p["reward_amount"] = item.rewardAmount;
    p["cost_type"] = engine::EnumName(item.costType);
    p["cost_amount"] = item.costAmount;
    p["is_ad"] = item.isAd;
    p["is_free"] = item.isFree;
    p["shop_cycle_type"] = engine::EnumName(item.shopCycleType);
    p["purchase_count"] = GetPurchasedCount(&item);  // this purchase already counted
    if (!rewards.empty()) {
        std::string actual;
        for (const auto& [type, amount] : rewards)
            actual += (actual.empty() ? "" : ",") + engine::EnumName(type) + ":" + std::to_string(amount);
        p["actual_rewards"] = actual;
    }
    AnalyticsEventParams event("event_shop_purchase");
    event.WithAttributionAction(engine::EnumName(item.eventType))
        .WithAttributionLabel(std::to_string(item.itemID))
        .WithParameters(parameters)
        .SetSendToServer(false);
    AnalyticsEventLogger::LogEvent(event);
}

}  // namespace cb
