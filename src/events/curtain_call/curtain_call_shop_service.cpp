/*
 * Sorts the package rows into groups and a lookup by store product, and counts purchases in the
 * event's record. A stored count holds only together with its stamp, a day for daily rows and a
 * season for the others; under another stamp it reads as zero. Counting and the daily reset both
 * change the record, ask its owner to save it and then have the badges checked again. A store
 * order goes from product id to row, wallet, count and popup, in that order.
 */
#include "events/curtain_call/curtain_call_shop_service.h"

#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

// The initialiser runs during static initialisation, so the row type is registered without a call
// from the service.
const bool kRegistered = [] {
    RegisterRowAsset<CurtainCallPackageDataSO>("CurtainCall package");
    return true;
}();

// A stamp of 0 means never and matches no day, so it is ruled out before it is decoded.
bool IsSameDay(int64_t stamp, engine::DateTime today) {
    return stamp != 0 && event_kit::DayOfBinary(stamp) == today.Date();
}

// The time of day is dropped, so purchases at 09:00 and 23:30 of one day carry the same stamp.
int64_t DayStamp(engine::DateTime today) {
    return engine::DateTime(today.Date().Ticks(), engine::DateTimeKind::Utc).ToBinary();
}

// The result points into the list, so it must not be used after the list has grown or been
// cleared.
ShopPurchaseEntry* EntryOf(std::vector<ShopPurchaseEntry>& list, int32_t itemId) {
    for (ShopPurchaseEntry& entry : list)
        if (entry.itemId == itemId) return &entry;
    return nullptr;
}

// One more under the current stamp; an entry of another stamp starts again at one.
void Count(std::vector<ShopPurchaseEntry>& list, int32_t itemId, int64_t stamp, bool sameStamp) {
    ShopPurchaseEntry* entry = EntryOf(list, itemId);
    if (!entry) {
        list.push_back({itemId, 1, stamp});
        return;
    }
    // A count of 3 becomes 4 under the same stamp and 1 under a new one. The caller compares the
    // stamps, because days and seasons are compared differently.
    entry->count = sameStamp ? entry->count + 1 : 1;
    entry->stamp = stamp;
}

}  // namespace

// With the first three slots empty the store slot is returned even if it is empty too, so the
// caller has to test the result.
const std::optional<CurtainCallPackageDataSO>& CurtainCallPackageGroup::GetPrimaryData() const {
    if (FreeData) return FreeData;
    if (AdData) return AdData;
    if (PurchaseData) return PurchaseData;
    return IapData;
}

void CurtainCallShopService::OnInitialize() {
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    LoadPackageData(event_kit::LoadTableRows<CurtainCallPackageDataSO>(PackageResourcePath));
}

// Loading no rows empties the list, the groups and the product lookup together.
void CurtainCallShopService::OnCleanup() { LoadPackageData({}); }

void CurtainCallShopService::UseRowsForTest(std::vector<CurtainCallPackageDataSO> rows) {
    LoadPackageData(std::move(rows));
}

// Rebuilds all three containers, so nothing of an earlier load remains. The groups are gathered in
// a map and therefore come out by ascending id, whatever the order of the rows. Of two rows with
// the same id and variant, the later one stays.
void CurtainCallShopService::LoadPackageData(std::vector<CurtainCallPackageDataSO> rows) {
    _packageList = std::move(rows);
    _packageGroups.clear();
    _packageByProductId.clear();
    std::map<int32_t, CurtainCallPackageGroup> groups;
    for (const CurtainCallPackageDataSO& row : _packageList) {
        CurtainCallPackageGroup& group = groups.try_emplace(row.id, row.id).first->second;
        switch (row.purchaseType) {
            case EPurchaseType::Purchase:
                group.PurchaseData = row;
                break;
            // An advert row may come as Ad or as Free with isAd set; both fill the same slot.
            case EPurchaseType::Free:
                (row.isAd ? group.AdData : group.FreeData) = row;
                break;
            case EPurchaseType::Ad:
                group.AdData = row;
                break;
            case EPurchaseType::IAP:
                group.IapData = row;
                // A store row without a product id still shows up in its group, but no order can
                // find it.
                if (!row.iapProductId.empty()) _packageByProductId[row.iapProductId] = row;
                break;
        }
    }
    for (auto& [id, group] : groups) _packageGroups.push_back(std::move(group));
}

// While the clock is unsynced, the day last reset stands in for today.
engine::DateTime CurtainCallShopService::GetToday() const {
    if (_serverTimeManager && _serverTimeManager->IsServerTimeSynced())
        return _serverTimeManager->NowUnscaled().Date();
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (record && record->ccPackageLastDailyResetDate != 0)
        return event_kit::DayOfBinary(record->ccPackageLastDailyResetDate);
    // Before the first reset there is no stored day either, and the device's UTC date has to do.
    return engine::DateTime::SystemUtcNow().Date();
}

// The owner's current season goes first and the record's number stands in for it. With neither, or
// with a negative number, the stamp is 0.
int64_t CurtainCallShopService::ResolveSeasonStamp() const {
    CurtainCallManager* owner = Owner();
    if (!owner) return 0;
    if (owner->CurrentSeasonId() > 0) return owner->CurrentSeasonId();
    auto record = owner->CurrentRecord();
    return record ? std::max(record->seasonNumber, 0) : 0;
}

// The stamp is checked on reading, so a limit opens again on a new day or season even before the
// stored lists are cleared.
int32_t CurtainCallShopService::GetPurchasedCount(const CurtainCallPackageDataSO* data) const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!data || !record) return 0;
    if (data->shopCycleType == EShopCycleType::Daily) {
        const ShopPurchaseEntry* entry = EntryOf(record->ccPackageDailyPurchases, data->id);
        return entry && IsSameDay(entry->stamp, GetToday()) ? std::max(entry->count, 0) : 0;
    }
    const ShopPurchaseEntry* entry = EntryOf(record->ccPackageSeasonPurchases, data->id);
    return entry && entry->stamp == ResolveSeasonStamp() ? std::max(entry->count, 0) : 0;
}

// With a limit of 3, counts 0 to 2 pass and 3 does not. A null row is refused.
bool CurtainCallShopService::CanPurchase(const CurtainCallPackageDataSO* data) const {
    return data && (data->purchaseLimit < 1 || GetPurchasedCount(data) < data->purchaseLimit);
}

void CurtainCallShopService::IncrementPurchasedCount(const CurtainCallPackageDataSO* data,
                                                     bool forceImmediateSave) {
    CurtainCallManager* owner = Owner();
    auto record = owner ? owner->CurrentRecord() : nullptr;
    if (!data || !record) return;
    if (data->shopCycleType == EShopCycleType::Daily) {
        const engine::DateTime today = GetToday();
        // The old stamp has to be judged before Count overwrites it.
        const ShopPurchaseEntry* entry = EntryOf(record->ccPackageDailyPurchases, data->id);
        Count(record->ccPackageDailyPurchases, data->id, DayStamp(today),
              entry && IsSameDay(entry->stamp, today));
    } else {
        const int64_t season = ResolveSeasonStamp();
        const ShopPurchaseEntry* entry = EntryOf(record->ccPackageSeasonPurchases, data->id);
        Count(record->ccPackageSeasonPurchases, data->id, season, entry && entry->stamp == season);
    }
    if (forceImmediateSave)
        owner->SaveImmediateAsync(false).Forget();
    else
        owner->RequestSave();
    RefreshBadges();
}

bool CurtainCallShopService::HasFreePackageAvailable() const {
    for (const CurtainCallPackageGroup& group : _packageGroups)
        if (group.FreeData && group.FreeData->purchaseType == EPurchaseType::Free && !group.FreeData->isAd &&
            CanPurchase(&*group.FreeData))
            return true;
    return false;
}

void CurtainCallShopService::EnsureDailyResetIfNeeded() {
    CurtainCallManager* owner = Owner();
    auto record = owner ? owner->CurrentRecord() : nullptr;
    if (!record || (_serverTimeManager && !_serverTimeManager->IsServerTimeSynced())) return;
    const engine::DateTime today = GetToday();
    if (IsSameDay(record->ccPackageLastDailyResetDate, today)) return;
    // The new stamp and the emptied list go into the same save request, so the day is not reset a
    // second time.
    record->ccPackageLastDailyResetDate = DayStamp(today);
    record->ccPackageDailyPurchases.clear();
    owner->RequestSave();
    RefreshBadges();
}

// On false, `data` is left as the caller passed it.
bool CurtainCallShopService::TryGetPackageByProductId(const std::string& productId,
                                                      CurtainCallPackageDataSO& data) const {
    auto found = _packageByProductId.find(productId);
    if (found == _packageByProductId.end()) return false;
    data = found->second;
    return true;
}

bool CurtainCallShopService::OnIapProductPurchased(const std::string& productId) {
    CurtainCallPackageDataSO package;
    if (productId.empty() || !TryGetPackageByProductId(productId, package)) return false;
    return GrantPackageReward(package);
}

bool CurtainCallShopService::GrantPackageReward(const CurtainCallPackageDataSO& package) {
    auto wallet = Managers::Find<CurrencyManager>();
    // ModifyCurrency stands last in the chain, so the wallet is only asked once the amount, the
    // owner and the wallet are known to be there. The purchase limit is not consulted: an order
    // already paid is granted even beyond it.
    if (package.rewardAmount < 1 || !Owner() || !wallet ||
        !wallet->ModifyCurrency(ECurrencyType::CurtainCallCurrency, package.rewardAmount, false, false))
        return false;
    wallet->SaveCurrencyDataAsync().Forget();
    IncrementPurchasedCount(&package, true);
    ShowRewardPopup(package.rewardAmount);
    return true;
}

// The tickets are booked before this runs, so a missing UI or popup does not undo the grant.
void CurtainCallShopService::ShowRewardPopup(int32_t amount) {
    if (amount < 1) return;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards({{ECurrencyType::CurtainCallCurrency, amount}},
                                             LocalizationManager::GetLocalizedText("congratulations"),
                                             LocalizationManager::GetLocalizedText("next_reward_claimed"),
                                             nullptr);
}

void CurtainCallShopService::RefreshBadges() {
    if (auto* badges = FeatureBadges::Find<CurtainCallBadges>()) badges->CheckAll();
}

}  // namespace cb
