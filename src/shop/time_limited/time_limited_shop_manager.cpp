/*
 * Keeps the shop's rows, the purchase counts per item and the start of the current day, week and
 * month, and turns a request to buy into a cost, a grant and a save. At startup the reset moments
 * are set from the clock and then replaced by saved ones; a throttled update compares them with
 * the clock and zeroes the counts of a finished cycle. Direct purchases and watched adverts meet
 * in Grant, which counts first, hands out the reward and takes the count and any payment back on
 * refusal. Selection boxes also need a pick from the device settings.
 */
#include "shop/time_limited/time_limited_shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/analytics/analytics_event_logger.h"
#include "shop/common/shop_popups.h"
#include "shop/shop_badges.h"
#include "shop/shop_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

using engine::DateTime;

// Registration happens in the constructors of these namespace-scope constants. Nothing reads them
// afterwards, but removing one removes its registration.
const ManagerRegistration<TimeLimitedShopManager> kTimeLimitedShopRow("TimeLimitedShopManager");
const SaveKindRecord<TimeLimitedShopSaveDataType> kTimeLimitedShopKind(ESaveDataType::TimeLimitedShop);
constexpr int kGatherPlace = 17;
const SaveGatherRegistration kGather(ESaveDataType::TimeLimitedShop, kGatherPlace,
                                     &GatherRecordOf<TimeLimitedShopManager>);

// The lambda only gives the two calls a place to run during static initialisation. The alias ties
// kRowFolder, the name LoadTimeLimitedShopData asks for, to the folder path of the tables.
const bool kRegistered = [] {
    RegisterRowAsset<TimeLimitedShopDataSO>("time-limited shop row");
    ResourceManager::RegisterAlias(std::string(TimeLimitedShopManager::kRowFolder),
                                   "tables/shop/TimeLimitedShopData");
    return true;
}();

constexpr const char* kChooseItemToast = "아이템을 지정하세요";
constexpr float kChooseItemToastSeconds = 0.1f;

// Cuts a time back to the first of its month, so 17 March 15:40 becomes 1 March 00:00, and keeps
// the kind of the input.
DateTime StartOfMonth(DateTime time) {
    return DateTime::Make(time.Year(), time.Month(), 1, 0, 0, 0, time.Kind());
}

// A moment of 0 takes the fallback, which callers set to the start of the current cycle. The reset
// check then finds nothing newer and leaves the loaded counts alone.
DateTime FromSaved(int64_t binary, DateTime fallback) {
    return binary == 0 ? fallback : DateTime::FromBinary(binary);
}
int64_t ToSaved(DateTime time) { return time.ToBinary(); }

}  // namespace

// ---------------------------------------------------------------- time

DateTime TimeLimitedShopManager::GetCurrentServerTime() {
    // Until the server clock has synced, the device's UTC time stands in, so callers get a usable
    // time at any point of startup.
    auto clock = Managers::Find<ServerTimeManager>();
    if (clock && clock->IsServerTimeSynced()) return clock->NowUnscaled();
    return DateTime::SystemUtcNow();
}

// Weeks start on Monday 00:00.
DateTime TimeLimitedShopManager::GetStartOfWeek(DateTime date) {
    // Weekdays count from Sunday as 0. Wednesday is 3 and goes back (3 + 6) % 7 = 2 days, Monday
    // goes back 0, and Sunday goes back 6 to the Monday before it, not forward to the next.
    const int dayOfWeek = static_cast<int>(date.WeekDay());
    return date.AddDays(-((dayOfWeek + 6) % 7)).Date();
}

void TimeLimitedShopManager::InitializeTimeBasedProperties() {
    const DateTime now = GetCurrentServerTime();
    LastDailyResetTime = now.Date();
    LastWeeklyResetTime = GetStartOfWeek(now);
    LastMonthlyResetTime = StartOfMonth(now);
}

void TimeLimitedShopManager::Update() {
    // Limits the check to once per kResetCheckSeconds of game time, since this runs on each
    // update.
    if (engine::Time::GameTime() - _lastResetCheckTime < kResetCheckSeconds) return;
    _lastResetCheckTime = engine::Time::GameTime();
    CheckResetsImmediate();
}

// The three cycles are tested separately, so on a Monday that is also the first of the month all
// three reset. The comparisons are strict: a clock that moves back resets nothing, and three days
// away cause one daily reset, not three.
void TimeLimitedShopManager::CheckResetsImmediate() {
    const DateTime now = GetCurrentServerTime();
    if (now.Date() > LastDailyResetTime.Date()) ResetDailyPurchases(now);
    if (GetStartOfWeek(now) > LastWeeklyResetTime) ResetWeeklyPurchases(now);
    if (StartOfMonth(now) > LastMonthlyResetTime) ResetMonthlyPurchases(now);
}

// Zeroes the daily field and keeps the records, because the weekly and monthly counts live in the
// same entries. Moving the moment forward is what ends the reset; without it each later check
// would wipe the counts again.
void TimeLimitedShopManager::ResetDailyPurchases(DateTime now) {
    for (auto& record : _purchaseRecords) record.dailyPurchaseCount = 0;
    LastDailyResetTime = now.Date();
    UpdateRedDotStates();
}

// Stores the start of the week, not the time of the check. If the first check comes on Thursday,
// that week's Monday 00:00 is kept and the next Monday is the first start to exceed it.
void TimeLimitedShopManager::ResetWeeklyPurchases(DateTime now) {
    for (auto& record : _purchaseRecords) record.weeklyPurchaseCount = 0;
    LastWeeklyResetTime = GetStartOfWeek(now);
    UpdateRedDotStates();
}

void TimeLimitedShopManager::ResetMonthlyPurchases(DateTime now) {
    for (auto& record : _purchaseRecords) record.monthlyPurchaseCount = 0;
    LastMonthlyResetTime = StartOfMonth(now);
    UpdateRedDotStates();
}

// ---------------------------------------------------------------- loading and saving

engine::Task<> TimeLimitedShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadTimeLimitedShopData();
    // Must come before the saved data is read. With no save manager, no record or a failed load,
    // these starting moments are the ones that stay in force.
    InitializeTimeBasedProperties();
    _lastResetCheckTime = engine::Time::GameTime();
    co_await LoadSavedDataAsync();
    UpdateRedDotStates();
}

void TimeLimitedShopManager::LoadTimeLimitedShopData() {
    // Called from startup and from LoadFromSaveData, so a filled list is kept and not appended to
    // twice. An empty list is tried again on the next call.
    if (!_timeLimitedShopData.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<TimeLimitedShopDataSO>(kRowFolder))
            if (row) _timeLimitedShopData.push_back(*row);
    } catch (const std::exception& error) {
        // Drops a half-read list; otherwise the check for an empty list above would take it for
        // complete and block another attempt.
        _timeLimitedShopData.clear();
        engine::Log::Warn("the time-limited shop rows did not load: {}", error.what());
    }
}

engine::Task<> TimeLimitedShopManager::LoadSavedDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record =
            co_await saves->LoadDataAsync<TimeLimitedShopSaveDataType>(ESaveDataType::TimeLimitedShop);
        if (record) LoadFromSaveData(record.get());
    } catch (const std::exception& error) {
        // A failed load is logged and swallowed, so startup goes on with the counts and moments
        // already in memory.
        engine::Log::Warn("the time-limited shop counts did not load: {}", error.what());
    }
}

void TimeLimitedShopManager::LoadFromSaveData(const TimeLimitedShopSaveDataType* record) {
    if (!record) return;
    LoadTimeLimitedShopData();
    const DateTime now = GetCurrentServerTime();
    // Replaces the counts in memory as a whole; nothing is merged, so a purchase counted before
    // this point is lost unless the record holds it.
    _purchaseRecords = record->timeLimitedShopPurchases;
    LastDailyResetTime = FromSaved(record->lastDailyResetTime, now.Date());
    LastWeeklyResetTime = FromSaved(record->lastWeeklyResetTime, GetStartOfWeek(now));
    LastMonthlyResetTime = FromSaved(record->lastMonthlyResetTime, StartOfMonth(now));
    // Has to follow the three moments above, as it judges the loaded counts by them. A daily count
    // of 2 saved yesterday becomes 0 here, while a weekly count from the same week stays.
    CheckResetsImmediate();
    UpdateRedDotStates();
}

// Counts and reset moments travel together, because a count means nothing without the cycle it
// belongs to. The list is copied, so later purchases do not change a record already built.
std::shared_ptr<TimeLimitedShopSaveDataType> TimeLimitedShopManager::BuildSaveRecord() const {
    auto record = std::make_shared<TimeLimitedShopSaveDataType>();
    record->timeLimitedShopPurchases = _purchaseRecords;
    record->lastDailyResetTime = ToSaved(LastDailyResetTime);
    record->lastWeeklyResetTime = ToSaved(LastWeeklyResetTime);
    record->lastMonthlyResetTime = ToSaved(LastMonthlyResetTime);
    return record;
}

engine::Task<> TimeLimitedShopManager::SavePurchaseDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::TimeLimitedShop, engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        engine::Log::Debug("the time-limited shop counts were not saved: {}", error.what());
    }
}

// ---------------------------------------------------------------- queries

const TimeLimitedShopDataSO* TimeLimitedShopManager::GetShopItemData(int32_t itemID) const {
    // The first row wins if an ID occurs twice. The pointer leads into the vector and holds only
    // until the rows change, which is why the purchase paths copy the row.
    for (const auto& row : _timeLimitedShopData)
        if (row.itemID == itemID) return &row;
    return nullptr;
}

const TimeLimitedShopPurchaseSaveData* TimeLimitedShopManager::FindRecord(int32_t itemID) const {
    for (const auto& record : _purchaseRecords)
        if (record.itemID == itemID) return &record;
    return nullptr;
}

int32_t TimeLimitedShopManager::GetItemPurchaseCount(int32_t itemID, EShopCycleType cycle) const {
    const TimeLimitedShopPurchaseSaveData* record = FindRecord(itemID);
    // An item without a record has not been counted yet, so it reads as 0, as does a seasonal
    // cycle below.
    if (!record) return 0;
    switch (cycle) {
        case EShopCycleType::Daily:
            return record->dailyPurchaseCount;
        case EShopCycleType::Weekly:
            return record->weeklyPurchaseCount;
        case EShopCycleType::Monthly:
            return record->monthlyPurchaseCount;
        default:
            return 0;
    }
}

// The limit applies to whichever cycle is asked for, despite the field's name. With a limit of 3,
// a count of 2 is still open and 3 is sold out; an unknown item or one without a limit is not sold
// out.
bool TimeLimitedShopManager::IsItemSoldOut(int32_t itemID, EShopCycleType cycle) const {
    const TimeLimitedShopDataSO* row = GetShopItemData(itemID);
    if (!row || row->dailyLimit < 1) return false;
    return GetItemPurchaseCount(itemID, cycle) >= row->dailyLimit;
}

int32_t TimeLimitedShopManager::GetSortPriority(const TimeLimitedShopDataSO& item) {
    // Tested before isAd, so an item with both flags ranks as free.
    if (item.isFree) return 0;
    return item.isAd ? 1 : 2;
}

std::vector<TimeLimitedShopDataSO> TimeLimitedShopManager::GetActiveShopItems(EShopCycleType cycle) const {
    std::vector<TimeLimitedShopDataSO> items;
    for (const auto& row : _timeLimitedShopData)
        if (row.isActive && row.shopCycleType == cycle) items.push_back(row);
    engine::StableSort(items, [](const auto& a, const auto& b) {
        const int32_t pa = GetSortPriority(a), pb = GetSortPriority(b);
        return pa != pb ? pa < pb : a.itemID < b.itemID;
    });
    // A second stable pass moves sold-out items to the end and keeps the order of the first pass
    // within each group. Free item 5 (sold out), advert item 8 and paid item 2 come out of the
    // first sort as 5, 8, 2 and end as 8, 2, 5.
    engine::StableSortBy(items,
                         [this](const auto& item) { return IsItemSoldOut(item.itemID, item.shopCycleType); });
    return items;
}

// The discount is rounded down, so the price rounds up: 99 at 15 percent takes off 14 and costs
// 85. The product is formed in 64 bits because a large cost times the rate can exceed 32. The
// check, the payment and the refund share this function and so agree on the amount.
int32_t TimeLimitedShopManager::CalculateDiscountedCost(const TimeLimitedShopDataSO& item) {
    if (item.discountRate < 1) return item.costAmount;
    return item.costAmount - static_cast<int32_t>(int64_t{item.costAmount} * item.discountRate / 100);
}

bool TimeLimitedShopManager::CanPurchaseItem(int32_t itemID) const {
    if (!IsShopEnabled) return false;
    const TimeLimitedShopDataSO* row = GetShopItemData(itemID);
    if (!row || !row->isActive) return false;
    if (row->dailyLimit > 0 && GetItemPurchaseCount(itemID, row->shopCycleType) >= row->dailyLimit)
        return false;
    // Free and advert items need no wallet. For an advert item true means only that the limit
    // allows it, not that the advert was watched.
    if (row->isFree || row->isAd) return true;
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->CanAfford(row->costType, CalculateDiscountedCost(*row), false);
}

std::string TimeLimitedShopManager::SelectionPrefKey(int32_t itemID) {
    return std::string(SelectionPrefKeyPrefix) + std::to_string(itemID);
}

bool TimeLimitedShopManager::TryGetSelectionRewardCurrency(int32_t itemID, ECurrencyType& selected) {
    return TryGetSelectionRewardCurrency(GetShopItemData(itemID), selected, true);
}

// A stored pick is device data that anyone can edit: it counts only as an entry of the item's own
// box, so that an edited store cannot name any currency as the reward.
bool TimeLimitedShopManager::TryGetSelectionRewardCurrency(const TimeLimitedShopDataSO* item,
                                                           ECurrencyType& selected, bool showToast) {
    // Cleared first, so a caller that reuses a variable does not keep an earlier pick after a
    // false result.
    selected = ECurrencyType::None;
    if (!item || item->productType != EProductType::SelectionBox) return false;
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    const std::string key = SelectionPrefKey(item->itemID);
    if (store && store->HasKey(key)) {
        std::optional<ECurrencyType> pick = engine::ParseEnum<ECurrencyType>(store->GetString(key));
        if (!pick) {
            // Text that names no currency can't become valid later, so the key is removed. A pick
            // that parses but is not confirmed by the box is refused and left stored, which also
            // covers the case where ShopManager is not found.
            store->DeleteKey(key);
        } else {
            auto shop = Managers::Find<ShopManager>();
            if (shop && shop->IsEntryOfBox(item->rewardBoxId, *pick)) {
                selected = *pick;
                return true;
            }
        }
    }
    if (showToast) ToastManager::ShowToast(kChooseItemToast, kChooseItemToastSeconds, ToastType::Default);
    return false;
}

// ---------------------------------------------------------------- buying

bool TimeLimitedShopManager::ProcessItemCost(const TimeLimitedShopDataSO& item) {
    // True means that nothing is left to pay. Free is tested before advert, and an advert item is
    // turned down here because its reward comes through OnAdWatchedForItem.
    if (item.isFree) return true;
    if (item.isAd) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->SpendCurrency(item.costType, CalculateDiscountedCost(item), true);
}

void TimeLimitedShopManager::IncrementPurchaseCount(int32_t itemID, EShopCycleType cycle, int32_t by) {
    auto found = std::find_if(_purchaseRecords.begin(), _purchaseRecords.end(),
                              [itemID](const auto& record) { return record.itemID == itemID; });
    // Creates the entry on first purchase. The iterator is taken again after push_back, which may
    // move the whole vector.
    if (found == _purchaseRecords.end()) {
        _purchaseRecords.push_back({itemID, 0, 0, 0});
        found = _purchaseRecords.end() - 1;
    }
    switch (cycle) {
        case EShopCycleType::Daily:
            found->dailyPurchaseCount += by;
            break;
        case EShopCycleType::Weekly:
            found->weeklyPurchaseCount += by;
            break;
        case EShopCycleType::Monthly:
            found->monthlyPurchaseCount += by;
            break;
        default:
            break;
    }
}

// Returns true once the reward is granted, even if its window did not open. The early exits leave
// onRewardClaimed uncalled, while a refusal inside Grant does run it, so a caller can't rely on
// the callback alone to learn of a failure.
bool TimeLimitedShopManager::PurchaseItem(int32_t itemID, RewardClaimed onRewardClaimed) {
    const TimeLimitedShopDataSO* found = GetShopItemData(itemID);
    if (!found || !CanPurchaseItem(itemID)) return false;
    const TimeLimitedShopDataSO item = *found;
    ECurrencyType selection = ECurrencyType::None;
    // The pick is settled before any payment, so a player who has not chosen yet sees the toast
    // and loses nothing.
    if (item.productType == EProductType::SelectionBox &&
        !TryGetSelectionRewardCurrency(&item, selection, true))
        return false;
    if (!ProcessItemCost(item)) return false;
    return Grant(item, item.isFree ? "Free" : (item.isAd ? "Ad" : "Purchase"), selection,
                 std::move(onRewardClaimed));
}

void TimeLimitedShopManager::OnAdWatchedForItem(int32_t itemID, RewardClaimed onRewardClaimed) {
    const TimeLimitedShopDataSO* found = GetShopItemData(itemID);
    // Checked again after the advert, since the limit may have been reached or the item switched
    // off while it played. No cost step follows: watching was the price.
    if (!found || !found->isAd || !CanPurchaseItem(itemID)) return;
    const TimeLimitedShopDataSO item = *found;
    ECurrencyType selection = ECurrencyType::None;
    if (item.productType == EProductType::SelectionBox &&
        !TryGetSelectionRewardCurrency(&item, selection, true))
        return;
    Grant(item, "Ad", selection, std::move(onRewardClaimed));
}

// A grant that the wallet refuses gives the cost and the count back: the player keeps what they
// paid and may try again.
bool TimeLimitedShopManager::Grant(const TimeLimitedShopDataSO& item, const char* purchaseType,
                                   ECurrencyType selection, RewardClaimed onRewardClaimed) {
    // Counted before the grant because the callback may run inside ShowRewardPopup, and code that
    // asks for the count there should already see this purchase.
    IncrementPurchaseCount(item.itemID, item.shopCycleType);
    const bool granted = ShowRewardPopup(item, std::move(onRewardClaimed), selection);
    if (granted) {
        LogPurchaseEvent(item, purchaseType, selection);
    } else {
        IncrementPurchaseCount(item.itemID, item.shopCycleType, -1);
        // Only paid items get currency back. An item of 500 at 20 percent off took 400 and returns
        // 400, as the same formula runs on the same copy of the row.
        if (!item.isFree && !item.isAd)
            if (auto wallet = Managers::Find<CurrencyManager>())
                wallet->ModifyCurrency(item.costType, CalculateDiscountedCost(item), false, true);
    }
    // The save is started without waiting, so the caller gets its answer at once. A failed write
    // is only logged and the counts in memory stand.
    SavePurchaseDataAsync().Forget();
    UpdateRedDotStates();
    return granted;
}

// Called only after a successful grant. For a selection box currency_type names the picked
// currency, otherwise the row's reward, and the cost fields are added just for paid items.
void TimeLimitedShopManager::LogPurchaseEvent(const TimeLimitedShopDataSO& item, const char* purchaseType,
                                              ECurrencyType selection) const {
    AnalyticsEventParams event("shop_purchase");
    event.WithAttributionAction("Shop")
        .WithAttributionLabel("TimeLimitedShop")
        .WithParameter("shop_type", std::string("TimeLimitedShop"))
        .WithParameter("shop_cycle", engine::EnumName(item.shopCycleType))
        .WithParameter("item_id", item.itemID)
        .WithParameter("item_name", item.itemName)
        .WithParameter("currency_type",
                       engine::EnumName(selection != ECurrencyType::None ? selection : item.rewardType))
        .WithParameter("currency_amount", item.rewardAmount)
        .WithParameter("purchase_type", std::string(purchaseType));
    if (!item.isFree && !item.isAd)
        event.WithParameter("cost_type", engine::EnumName(item.costType))
            .WithParameter("cost_amount", CalculateDiscountedCost(item));
    AnalyticsEventLogger::LogEvent(event);
}

// Grants the reward and shows it; false, with the callback run, when nothing was granted.
bool TimeLimitedShopManager::ShowRewardPopup(const TimeLimitedShopDataSO& item, RewardClaimed onRewardClaimed,
                                             ECurrencyType selection) {
    // Returns true either way, because the reward is already in the wallet by then. If no window
    // took over the callback it is run here, which is why the calls below pass onRewardClaimed as
    // a copy and don't move it away.
    auto shown = [&](bool opened) {
        if (!opened && onRewardClaimed) onRewardClaimed();
        return true;
    };
    auto refused = [&] {
        if (onRewardClaimed) onRewardClaimed();
        return false;
    };
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return refused();
    const std::string title = UIText::Get(item.itemName);
    ShopRewards rewards;
    if (item.productType == EProductType::Currency) {
        const ECurrencyType type = item.rewardType;
        // For these types the wallet decides which chips or equipment come out, so the overload
        // that reports the pieces is used and the window shows those in place of the row's type
        // and amount.
        if (IsRandomChipType(type) || IsSpecificRarityChipType(type) || IsRandomEquipmentType(type)) {
            ShopRewards granted;
            std::vector<std::shared_ptr<Chip>> chips;
            std::vector<std::shared_ptr<Equipment>> equipment;
            if (!wallet->ModifyCurrency(type, item.rewardAmount, granted, chips, equipment, false, true))
                return refused();
            return shown(ShowClaimedRewards({}, chips, equipment, title, "", onRewardClaimed));
        }
        if (type == ECurrencyType::RandomKit || type == ECurrencyType::RandomEquipmentKit ||
            IsSkinBoxType(type)) {
            ShopRewards granted;
            if (!wallet->ModifyCurrency(type, item.rewardAmount, granted, false, true)) return refused();
            // When the wallet reports no contents, the && skips the window and the callback runs
            // directly. The purchase still counts as granted.
            return shown(!granted.empty() && ShowClaimedRewards(granted, title, "", onRewardClaimed));
        }
        if (!wallet->ModifyCurrency(type, item.rewardAmount, false, true)) return refused();
        rewards[type] = item.rewardAmount;
    } else {
        // Both purchase paths pass in the pick they checked before payment, so the settings are
        // read again only if none was given, and then without a toast.
        ECurrencyType pick = selection;
        if (pick == ECurrencyType::None && !TryGetSelectionRewardCurrency(&item, pick, false))
            return refused();
        // A box row with an amount of 0 still gives 1 of the picked currency; an amount of 5 stays
        // 5.
        const int32_t amount = std::max(item.rewardAmount, 1);
        if (!wallet->ModifyCurrency(pick, amount, false, true)) return refused();
        rewards[pick] = amount;
    }
    return shown(ShowClaimedRewards(rewards, title, "", onRewardClaimed));
}

// Run after loading, resets and grants, the points where a free item may become available or run
// out.
void TimeLimitedShopManager::UpdateRedDotStates() {
    if (auto dots = FeatureBadges::Find<ShopBadges>()) dots->CheckShopFreeItemAvailability();
}

}  // namespace cb
