/*
 * Keeps an event's ticket packages in memory and runs every way of getting one, from the check to
 * the grant. Rows are loaded once by Initialize, sorted by id, and looked up by id or store
 * product id. The free, advert, currency and store routes each make their own checks, then meet in
 * GrantPackageReward, which pays the tickets into the wallet and then counts the purchase in the
 * host's record. Limits are worked out on each question from those counts, so nothing about them
 * is cached here. Initialize must run before any claim, and after Dispose no package is found and
 * no grant succeeds.
 */
#include "events/kit/ticket_package_shop.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// The value is never read: initialising it registers the row type when the program starts, so no
// call from elsewhere is needed.
const bool kRegistered = [] {
    RegisterRowAsset<TicketPackageRow>("ticket package row");
    return true;
}();

// A stamp of 0, or one that is no date, is never today.
bool IsSameDay(int64_t stamp, engine::DateTime today) {
    if (stamp <= 0) return false;
    return event_kit::DayOfBinary(stamp) == today.Date();
}

}  // namespace

void TicketPackageShop::Initialize(TicketPackageHost* host, EventActive isEventActive,
                                   TicketPackageSettings settings) {
    _host = host;
    // A missing predicate becomes one that answers false, so an event that gives none has its
    // claims refused.
    _isEventActive = isEventActive ? std::move(isEventActive) : [] { return false; };
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _settings = std::move(settings);
    // The folder is read from the member because the parameter was moved from on the line above.
    LoadPackageData(event_kit::LoadTableRows<TicketPackageRow>(_settings.folder));
}

// The host is borrowed, so it is only let go here. Loading an empty list clears the rows and all
// the lookups together.
void TicketPackageShop::Dispose() {
    _host = nullptr;
    _isEventActive = nullptr;
    _serverTimeManager = {};
    LoadPackageData({});
}

void TicketPackageShop::UseRowsForTest(std::vector<TicketPackageRow> rows) {
    LoadPackageData(std::move(rows));
}

// The first row of an id wins; a later row of one product id replaces the earlier.
void TicketPackageShop::LoadPackageData(std::vector<TicketPackageRow> rows) {
    // Every container is emptied first, so a reload leaves no entry of the old rows. Pointers
    // handed out by TryGetPackage point into this list and must not be kept across a load.
    _packages.clear();
    _packageById.clear();
    _packageByProductId.clear();
    _packageIds.clear();
    // The product ids are taken in load order, before the list is sorted by id.
    for (TicketPackageRow& row : rows) {
        if (!_packageIds.insert(row.id).second) continue;
        // The product id has to be copied out before the row is moved into the list below.
        if (!row.iapProductId.empty()) _packageByProductId[row.iapProductId] = row.id;
        _packages.push_back(std::move(row));
    }
    std::sort(_packages.begin(), _packages.end(),
              [](const TicketPackageRow& a, const TicketPackageRow& b) { return a.id < b.id; });
    // Positions are stored only after the sort, since sorting moves the rows. Rows loaded as 3, 1,
    // 3 end as 1, 3 with the positions 1 to 0 and 3 to 1.
    for (size_t i = 0; i < _packages.size(); ++i) _packageById[_packages[i].id] = i;
}

const TicketPackageRow* TicketPackageShop::TryGetPackage(int32_t packageId) const {
    auto found = _packageById.find(packageId);
    return found == _packageById.end() ? nullptr : &_packages[found->second];
}

const TicketPackageRow* TicketPackageShop::TryGetPackageByProductId(const std::string& productId) const {
    if (productId.empty()) return nullptr;
    auto found = _packageByProductId.find(productId);
    return found == _packageByProductId.end() ? nullptr : TryGetPackage(found->second);
}

engine::DateTime TicketPackageShop::GetToday() const {
    // Server time is used where its manager exists, else the system's UTC clock; the time of day
    // is dropped so that days compare as equal.
    return (_serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow()).Date();
}

int32_t TicketPackageShop::GetPurchasedCount(const TicketPackageRow& row) const {
    if (!_host) return 0;
    // Daily rows read the daily list and every other cycle type reads the season list.
    // IncrementPurchaseCount must split them the same way, or a purchase would land in a list that
    // its limit never reads.
    if (row.shopCycleType == EShopCycleType::Daily) {
        std::vector<ShopPurchaseEntry>* daily = _host->DailyPurchases();
        if (!daily) return 0;
        ShopPurchaseEntry* entry = shop_purchases::Find(*daily, row.id);
        // A count stamped on another day reads 0 even before the daily list has been emptied, and
        // a negative stored count also reads 0.
        return entry && IsSameDay(entry->stamp, GetToday()) ? std::max(0, entry->count) : 0;
    }
    std::vector<ShopPurchaseEntry>* season = _host->SeasonPurchases();
    return season ? shop_purchases::CountAt(*season, row.id, _host->SeasonNumber()) : 0;
}

bool TicketPackageShop::IsSoldOut(int32_t packageId) const {
    const TicketPackageRow* row = TryGetPackage(packageId);
    // An unknown id is not sold out here, though GetRemainingPurchaseCount gives 0 for it; callers
    // that need to tell the cases apart should look the row up.
    return row && IsSoldOut(*row);
}

bool TicketPackageShop::IsSoldOut(const TicketPackageRow& row) const {
    // With a limit of 3, a count of 2 is still open and 3 is sold out. A limit of 0 is sold out
    // from the start, as 0 >= 0.
    return !HasUnlimitedPurchaseLimit(row) && GetPurchasedCount(row) >= row.purchaseLimit;
}

int32_t TicketPackageShop::GetRemainingPurchaseCount(int32_t packageId) const {
    const TicketPackageRow* row = TryGetPackage(packageId);
    if (!row) return 0;
    if (HasUnlimitedPurchaseLimit(*row)) return kUnlimited;
    // The clamp covers a count above the limit: a limit of 3 with 5 bought leaves 0, not -2.
    return std::max(0, row->purchaseLimit - GetPurchasedCount(*row));
}

// The badge's test: a limit of 0 counts as open here, though the shop reads it as sold out.
bool TicketPackageShop::CanPurchase(const TicketPackageRow& row) const {
    return row.purchaseLimit < 1 || GetPurchasedCount(row) < row.purchaseLimit;
}

bool TicketPackageShop::HasFreePackageAvailable() const {
    return std::any_of(_packages.begin(), _packages.end(), [this](const TicketPackageRow& row) {
        return row.purchaseType == EPurchaseType::Free && !row.isAd && CanPurchase(row);
    });
}

void TicketPackageShop::EnsureDailyResetIfNeeded() {
    if (!_host || !_host->LastDailyResetDate()) return;
    // An unsynced server clock could give the wrong day, so the reset waits for a later call
    // rather than clear counts on it.
    if (_serverTimeManager && !_serverTimeManager->IsServerTimeSynced()) return;
    const engine::DateTime today = GetToday();
    int64_t& last = *_host->LastDailyResetDate();
    // The marker makes repeat calls on one day do nothing. It tests for a different day, not a
    // later one, and a marker of 0 always leads to a reset.
    if (IsSameDay(last, today)) return;
    last = today.ToBinary();
    if (auto* daily = _host->DailyPurchases()) daily->clear();
    _host->RequestSave();
    _host->RefreshBadges();
}

const TicketPackageRow* TicketPackageShop::CheckClaim(int32_t packageId, EPurchaseType type) const {
    const TicketPackageRow* row = TryGetPackage(packageId);
    // An unknown id or a package of another purchase type is refused without a toast; an inactive
    // event or a used-up limit tells the player.
    if (!row || row->purchaseType != type) return nullptr;
    if (!IsEventActive()) {
        ShowToast("purchase_failed");
        return nullptr;
    }
    if (IsSoldOut(*row)) {
        ShowSoldOutToast();
        return nullptr;
    }
    return row;
}

bool TicketPackageShop::ClaimFreePackage(int32_t packageId) {
    // A refused claim passes null on, which GrantPackageReward answers with false.
    return GrantPackageReward(CheckClaim(packageId, EPurchaseType::Free));
}

bool TicketPackageShop::CompleteAdPurchase(int32_t packageId) {
    return GrantPackageReward(CheckClaim(packageId, EPurchaseType::Ad));
}

// A grant the wallet refuses after the price was taken gives the price back.
engine::Task<bool> TicketPackageShop::PurchasePackageWithCurrencyAsync(int32_t packageId) {
    // The purchase runs in full before this returns, so the task is already finished when the
    // caller gets it.
    return engine::Task<bool>::FromResult(PurchasePackageWithCurrencyInternal(packageId));
}

bool TicketPackageShop::PurchasePackageWithCurrencyInternal(int32_t packageId) {
    const TicketPackageRow* row = TryGetPackage(packageId);
    if (!row || row->purchaseType != EPurchaseType::Purchase) return false;
    if (!IsEventActive()) {
        ShowToast("purchase_failed");
        return false;
    }
    // A package of no tickets is refused before its price is taken.
    if (row->costAmount <= 0 || row->costType == ECurrencyType::None || row->rewardAmount < 1) return false;
    if (IsSoldOut(*row)) {
        ShowSoldOutToast();
        return false;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    // The price is checked and taken before the grant. For a price of 50, a failed grant adds the
    // 50 back below and the purchase is not counted.
    if (!wallet->CanAfford(row->costType, row->costAmount, true)) return false;
    if (!wallet->SpendCurrency(row->costType, row->costAmount, true)) return false;
    if (GrantPackageReward(row)) return true;
    wallet->ModifyCurrency(row->costType, row->costAmount, false, true);
    return false;
}

bool TicketPackageShop::TryStartIapPurchase(int32_t packageId, IapCallback callback) {
    const TicketPackageRow* row = TryGetPackage(packageId);
    if (!row || row->purchaseType != EPurchaseType::IAP) return false;
    if (!IsEventActive()) {
        ShowToast("purchase_failed");
        return false;
    }
    if (row->iapProductId.empty()) return false;
    if (IsSoldOut(*row)) {
        ShowSoldOutToast();
        return false;
    }
    auto store = Managers::Find<IAPManager>();
    if (!store || !store->IsStoreInitialized()) {
        ShowToast("iap_error_not_initialized");
        return false;
    }
    // Returning true means only that the order went to the store. No tickets are granted and
    // nothing is counted here; that happens in OnIapProductPurchased. On the refusals above the
    // callback is not called, so the caller must act on the false.
    store->PurchaseProduct(row->iapProductId, std::move(callback));
    return true;
}

// Neither the running event nor the limit is asked: the order is paid for.
bool TicketPackageShop::OnIapProductPurchased(const std::string& productId) {
    return GrantPackageReward(TryGetPackageByProductId(productId));
}

bool TicketPackageShop::GrantPackageReward(const TicketPackageRow* row) {
    if (!row || row->rewardAmount < 1 || !_host) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    // The wallet comes first: if it refuses, the method leaves before the count is raised, and the
    // player's limit is not used up.
    if (!wallet || !wallet->ModifyCurrency(_settings.ticketCurrency, row->rewardAmount, false, false))
        return false;
    // The wallet's save is started without waiting for it, and the count is raised before the host
    // saves so that the save holds it.
    wallet->SaveCurrencyDataAsync().Forget();
    IncrementPurchaseCount(*row);
    _host->SaveImmediately();
    _host->RefreshBadges();
    // The popup is only a display: without a UI manager the tickets are still granted and the
    // result is still true.
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards({{_settings.ticketCurrency, row->rewardAmount}},
                                             LocalizationManager::GetLocalizedText("congratulations"),
                                             LocalizationManager::GetLocalizedText("next_reward_claimed"),
                                             nullptr);
    return true;
}

void TicketPackageShop::IncrementPurchaseCount(const TicketPackageRow& row) {
    if (row.shopCycleType == EShopCycleType::Daily) {
        if (auto* daily = _host->DailyPurchases())
            shop_purchases::CountOne(*daily, row.id, GetToday().ToBinary());
        return;
    }
    if (auto* season = _host->SeasonPurchases())
        shop_purchases::CountOne(*season, row.id, _host->SeasonNumber());
}

void TicketPackageShop::OnDailyReset(bool saveAfter) {
    if (!_host) return;
    std::vector<ShopPurchaseEntry>* daily = _host->DailyPurchases();
    // An empty list asks for no save. The day marker is left alone here; only
    // EnsureDailyResetIfNeeded moves it.
    if (!daily || daily->empty()) return;
    daily->clear();
    if (saveAfter) _host->RequestSave();
}

void TicketPackageShop::OnSeasonChanged(int32_t /*newSeason*/) {
    if (!_host) return;
    std::vector<ShopPurchaseEntry>* season = _host->SeasonPurchases();
    if (!season || season->empty()) return;
    season->clear();
    _host->RequestSave();
}

void TicketPackageShop::ShowToast(const char* key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastSeconds, ToastType::Default);
}

void TicketPackageShop::ShowSoldOutToast() const {
    std::string text = LocalizationManager::GetLocalizedText(kSoldOutKey);
    // A lookup that gives back the key itself is taken as having no text. With the fallback
    // switched off, the key is what the player sees.
    if (text == kSoldOutKey && _settings.soldOutFallback) text = kSoldOutFallback;
    ToastManager::ShowToast(text, kToastSeconds, ToastType::Default);
}

}  // namespace cb
