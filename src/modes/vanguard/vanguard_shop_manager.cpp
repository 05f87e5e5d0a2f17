// The duel mode's shop and exchange as the manager runs them: the clock, the wallet, the advert
// and the store around the ledger's rules, and the record saved after each change.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "events/event_shop/event_shop_data.h"
#include "meta/passes/battle_pass_tables.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

// The initializer runs at program start for its side effects; the constant itself carries no
// information. GetShopDataList depends on the row type and the folder alias set here.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardShopDataSO>("Vanguard shop row");
    ResourceManager::RegisterAlias(std::string(VanguardManager::ShopDataFolder), "tables/vanguard/shop");
    ResourceManager::RegisterAlias(std::string(PassTablePaths::VanguardRows), "tables/vanguard/pass");
    return true;
}();

// The exchange opens with the mode on Tuesday and closes at Thursday 00:00 of the server's date.
constexpr int kThursday = 11;

}  // namespace

// ---- the shop's rows and the ledger ----

const std::vector<VanguardShopDataSO>& VanguardManager::GetShopDataList() {
    // Rows are copied out of the assets on the first call and null entries are dropped. Later
    // calls return the same list, so pointers to its rows stay good as long as the list is left
    // alone.
    if (!_shopDataList) {
        _shopDataList.emplace();
        if (auto resources = GetManager<ResourceManager>())
            for (const auto& row : resources->LoadAllResourcesInFolder<VanguardShopDataSO>(ShopDataFolder))
                if (row) _shopDataList->push_back(*row);
    }
    return *_shopDataList;
}

std::string VanguardManager::ShopPeriodKey(EShopCycleType cycle) const {
    // Reading and writing a count both go through this key, so they agree on the period. Without a
    // save the season part is empty.
    return VanguardShopLedger::PeriodKey(cycle, DuelTokenNowUtc(), _saveData ? _saveData->lastSeasonId : "");
}

int32_t VanguardManager::GetShopPurchaseCountRaw(int32_t key, EShopCycleType cycle) const {
    // Counts the purchases of the current period, since the key is built anew from the clock at
    // each call.
    return _saveData ? VanguardShopLedger::PurchaseCount(_saveData->shopPurchases, key, ShopPeriodKey(cycle))
                     : 0;
}

void VanguardManager::IncrementShopPurchase(int32_t key, EShopCycleType cycle) {
    // Changes the ledger in memory; the caller has to save. Without a save the purchase goes
    // uncounted.
    if (_saveData) VanguardShopLedger::Increment(_saveData->shopPurchases, key, ShopPeriodKey(cycle));
}

int32_t VanguardManager::GetShopPurchasedCount(const VanguardShopDataSO* row) const {
    return row ? GetShopPurchaseCountRaw(row->index, row->shopCycleType) : 0;
}

bool VanguardManager::IsShopPurchaseLimitReached(const VanguardShopDataSO* row) const {
    // A null row counts as not limited, so callers that go on to use the row must test it
    // themselves, as PurchaseShopItem does.
    if (!row) return false;
    // A recharging advert row is limited by its stock and not by its count, because stock comes
    // back with time within a period. For the other rows a maxCount of 0 or less means no limit:
    // with 3, the third purchase closes the row.
    if (row->IsRechargingAd()) return GetShopStock(row) < 1;
    return row->maxCount > 0 && GetShopPurchasedCount(row) >= row->maxCount;
}

int32_t VanguardManager::GetShopStock(const VanguardShopDataSO* row) const {
    return row && _saveData ? VanguardShopLedger::Stock(_saveData->shopPurchases, *row) : 0;
}

bool VanguardManager::IsShopItemSoldOut(const VanguardShopDataSO* row) const {
    // Advert rows are left out even when their limit is reached; a recharging one reports its
    // empty stock through IsShopAdCoolTime instead.
    return row && !row->isAd && IsShopPurchaseLimitReached(row);
}

bool VanguardManager::IsShopAdCoolTime(const VanguardShopDataSO* row) const {
    return row && row->IsRechargingAd() && GetShopStock(row) < 1;
}

int64_t VanguardManager::GetShopAdRemainingTicks(const VanguardShopDataSO* row) const {
    // Zero means there is nothing to wait for, which is also the answer without a row or a save.
    if (!row || !_saveData) return 0;
    return VanguardShopLedger::RemainingTicks(_saveData->shopPurchases, *row, DuelTokenNowUtc().Ticks());
}

std::optional<int64_t> VanguardManager::ShopSeasonStartTicks() const {
    // No value tells the ledger that the season's start is unknown, which differs from a start at
    // tick 0.
    if (!_seasonService) return std::nullopt;
    return _seasonService->ResolveSeasonStartUtc().Ticks();
}

VanguardShopPurchaseEntry* VanguardManager::GetOrCreateAdEntry(const VanguardShopDataSO& row,
                                                               int64_t nowTicks) {
    if (!_saveData) return nullptr;
    // The result points into the save's own ledger, so changes through it are part of the next
    // Save. Both callers use it at once and do not keep it.
    return &VanguardShopLedger::GetOrCreateAdEntry(_saveData->shopPurchases, row, nowTicks,
                                                   ShopPeriodKey(row.shopCycleType), ShopSeasonStartTicks());
}

// Brings the stock of the recharging advert rows up to the present. It saves and signals once
// after the loop, however many rows have grown.
void VanguardManager::CheckShopAdCharge() {
    if (!_saveData) return;
    const int64_t now = DuelTokenNowUtc().Ticks();
    bool grew = false;
    for (const VanguardShopDataSO& row : GetShopDataList()) {
        if (!row.IsRechargingAd()) continue;
        // TryRecharge stands to the left of the || on purpose. The other way round, the first row
        // that grows would short-circuit the test and the rows after it would not be recharged in
        // this pass.
        if (VanguardShopPurchaseEntry* entry = GetOrCreateAdEntry(row, now))
            grew = VanguardShopLedger::TryRecharge(*entry, row, now) || grew;
    }
    // With nothing recharged there is no save and no signal, so frequent calls stay cheap for the
    // listeners.
    if (!grew) return;
    Save();
    OnShopChanged.Emit();
}

void VanguardManager::ConsumeAdStock(const VanguardShopDataSO& row) {
    // One reading of the clock serves both calls, so the entry is created and consumed at the same
    // moment. Saving is left to GrantShopItem.
    const int64_t now = DuelTokenNowUtc().Ticks();
    if (VanguardShopPurchaseEntry* entry = GetOrCreateAdEntry(row, now))
        VanguardShopLedger::Consume(*entry, row, now);
}

// ---- buying and granting ----

void VanguardManager::PurchaseShopItem(const VanguardShopDataSO* row) {
    // Starts a purchase and returns before it is settled. An advert row grants its goods from the
    // advert's reward callback, a paid row through the store, so the row's count does not move
    // here.
    if (!row || IsShopPurchaseLimitReached(row)) return;
    // The callbacks run after this method has returned, when the caller's pointer may no longer be
    // good. They work on this copy.
    const VanguardShopDataSO bought = *row;
    if (bought.isAd) {
        if (bought.IsRechargingAd() && GetShopStock(row) < 1) return;
        engine::Ref<RewardedAdManager> adverts = GetManager<RewardedAdManager>();
        if (!adverts) return;
        // The callback holds a Ref and tests it before use, because the manager may be gone by the
        // time the advert ends.
        engine::Ref<VanguardManager> self(this);
        adverts->ShowRewardedAd(
            std::string(kShopAdPage),
            [self, bought] {
                if (self) self->GrantShopItem(&bought);
            },
            [] {});
        return;
    }
    // The goods come with the store's confirmation, through GrantShopPurchase. The store leaves its
    // waiting popup to the buyer, which ends it on every answer.
    engine::Ref<IAPManager> store = GetManager<IAPManager>();
    if (!store) return;
    engine::Ref<VanguardManager> self(this);
    store->PurchaseProduct(bought.productId, [self](bool success, const std::string&) {
        ServerLoadingPopupUI::Hide();
        if (success && self) self->OnShopChanged.Emit();
    });
}

bool VanguardManager::GrantShopPurchase(const std::string& productId) {
    // An empty id would match the first row that has no product id, such as an advert row, and
    // hand out its goods.
    if (productId.empty()) return false;
    // The first row with the id wins, so product ids have to be unique in the table. False tells
    // the caller that the product belongs to no row of this shop.
    for (const VanguardShopDataSO& row : GetShopDataList())
        if (row.productId == productId) {
            GrantShopItem(&row);
            return true;
        }
    return false;
}

// The common end of the advert and the store path. It does not test the purchase limit again: by
// now the advert has been watched or the price paid, so the goods are due. The limit is tested in
// PurchaseShopItem, before either begins.
void VanguardManager::GrantShopItem(const VanguardShopDataSO* row) {
    if (!row) return;
    // Works on a copy, so the steps below do not depend on the caller's row while the wallet and
    // the listeners run.
    const VanguardShopDataSO item = *row;
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    if (engine::Ref<CurrencyManager> wallet = GetManager<CurrencyManager>();
        wallet && item.rewardAmount > 0) {
        wallet->ModifyCurrency(item.productType, item.rewardAmount, false, true);
        rewards[item.productType] += item.rewardAmount;
        // Read after the credit, so both analytics calls report the balance that includes this
        // reward.
        const int32_t balance = wallet->GetCurrency(item.productType);
        VanguardAnalytics::AccumulateCurrencyFlow(item.productType, item.rewardAmount, "shop", balance);
        if (item.productType == ECurrencyType::VanguardDuelToken)
            VanguardAnalytics::DualTokenBuy(item.isAd ? "AD_FREE" : "PAID", balance);
    }
    // Stock and count are both changed before the single Save, so the record written holds the two
    // together. The signals follow, and listeners that query the shop see the new state.
    if (item.IsRechargingAd()) ConsumeAdStock(item);
    IncrementShopPurchase(item.index, item.shopCycleType);
    Save();
    OnShopChanged.Emit();
    EventManager::Dispatch(GameEventType::VanguardShopPurchased);
    ShowShopRewardPopup(rewards);
}

void VanguardManager::ShowShopRewardPopup(const engine::OrderedMap<ECurrencyType, int32_t>& rewards) {
    // A row that credited nothing opens no popup.
    if (rewards.empty()) return;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowRewards(rewards, UIText::Get("reward_obtained"), "", nullptr);
}

// ---- the exchange ----

int32_t VanguardManager::GetExchangePurchasedCount(const EventShopDataSO& item) const {
    // Shop rows and exchange rows share one ledger. The offset keeps an exchange item's id from
    // meeting a shop row's index, and PurchaseExchangeItemAsync must count under the same sum.
    return GetShopPurchaseCountRaw(item.itemID + ExchangeProductIdOffset, item.shopCycleType);
}

// Gives the time to the next Thursday 00:00 on the server's clock, or zero when the clock is
// missing or the mode is hidden.
engine::TimeSpan VanguardManager::GetExchangeScheduleTimeRemaining() const {
    auto clock = GetManager<ServerTimeManager>();
    if (!clock || !IsVanguardVisibleByLocalSchedule()) return {};
    const engine::DateTime now = clock->NowUnscaled();
    // The constant is Thursday (4, with Sunday as 0) plus a week, which keeps the difference
    // positive on Friday and Saturday. Tuesday gives (11 - 2) % 7 = 2, Saturday (11 - 6) % 7 = 5.
    int days = (kThursday - static_cast<int>(now.WeekDay())) % 7;
    // On a Thursday the remainder is 0, which would point at the midnight already past; the next
    // closing is a week away.
    if (days == 0) days = 7;
    // Counts from midnight to midnight and then takes off the time of day: on Tuesday at 18:00 two
    // days from the date's start leave 1 day and 6 hours.
    const engine::TimeSpan left = now.Date().AddDays(days) - now;
    return left.Ticks() > 0 ? left : engine::TimeSpan{};
}

bool VanguardManager::IsExchangeShopTabNew() const { return _saveData && _saveData->vanguardEventShopTabNew; }

void VanguardManager::MarkExchangeShopTabSeen() {
    // Writes the save just for the first visit; once the mark is cleared, opening the tab again
    // costs nothing.
    if (!_saveData || !_saveData->vanguardEventShopTabNew) return;
    _saveData->vanguardEventShopTabNew = false;
    Save();
}

bool VanguardManager::CanPurchaseExchange(const EventShopDataSO& row) const {
    engine::Ref<CurrencyManager> wallet = GetManager<CurrencyManager>();
    if (!wallet) return false;
    // A purchaseLimit of 0 or less means unlimited. With a limit of 5, a count of 4 still passes
    // and 5 is refused.
    if (row.purchaseLimit > 0 && GetExchangePurchasedCount(row) >= row.purchaseLimit) return false;
    return wallet->GetCurrency(row.costType) >= row.costAmount;
}

// A row that grants no currency (a selection box) is refused before it is paid: the mode's
// exchange has no way to grant it.
engine::Task<bool> VanguardManager::PurchaseExchangeItemAsync(std::shared_ptr<const EventShopDataSO> item) {
    // The shared pointer is taken by value, so the coroutine owns a share of the row and can read
    // it across the suspension below.
    if (!item || item->productType != EProductType::Currency) co_return false;
    engine::Ref<CurrencyManager> wallet = GetManager<CurrencyManager>();
    if (!wallet || !CanPurchaseExchange(*item)) co_return false;
    // A negative price is treated as free. A free row skips the payment and its analytics entry,
    // since there is no flow to report.
    const int32_t cost = std::max(0, item->costAmount);
    if (cost >= 1) {
        // Payment comes before the goods, so a refused payment ends the purchase with nothing
        // granted or counted.
        if (!wallet->SpendCurrency(item->costType, cost, false)) co_return false;
        VanguardAnalytics::AccumulateCurrencyFlow(item->costType, -cost, "shop",
                                                  wallet->GetCurrency(item->costType));
    }
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    if (item->rewardAmount > 0) {
        CurrencyManager::CurrencyMap obtained;
        // The popup and the analytics take their amounts from what the wallet reports in obtained,
        // not from the row, so they match what was credited if the two differ.
        if (wallet->ModifyCurrency(item->rewardCurrencyType, item->rewardAmount, obtained, false, false))
            for (const auto& [currency, amount] : obtained)
                if (amount > 0) {
                    rewards[currency] += amount;
                    VanguardAnalytics::AccumulateCurrencyFlow(currency, amount, "shop",
                                                              wallet->GetCurrency(currency));
                }
    }
    // Counted before the save below, so the record written already holds this purchase.
    IncrementShopPurchase(item->itemID + ExchangeProductIdOffset, item->shopCycleType);
    VanguardAnalytics::ExchangePurchase(AnalyticsSeasonId(), _saveData ? _saveData->currentTier : 0,
                                        item->itemID, item->itemName, cost, item->rewardCurrencyType,
                                        item->rewardAmount, wallet->GetCurrency(item->costType));
    // The mode's record is awaited first; the wallet's save then starts and is not waited for. The
    // event and the popup therefore come after the count has gone through its save, but perhaps
    // before the wallet's has ended.
    co_await SaveDataAsync();
    wallet->SaveCurrencyDataAsync().Forget();
    EventManager::Dispatch(GameEventType::VanguardShopPurchased);
    ShowShopRewardPopup(rewards);
    co_return true;
}

}  // namespace cb
