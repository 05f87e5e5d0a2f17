/*
 * Keeps the day's purchase counts of the daily shop, decides whether an item may be taken, charges
 * its cost, grants the reward and saves the counts. The settings table supplies the refresh hour,
 * and the reset test compares the clock with that hour and _lastResetTime on load, during
 * initialization and from Update. A purchase passes CanPurchaseItem, the wallet, the count and
 * GrantAndShow, then the counts are saved and the badges checked. An advert item enters through
 * OnAdWatchedForItem once the advert has been seen.
 */
#include "shop/daily/daily_shop_manager.h"

#include <cctype>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/common/shop_popups.h"
#include "shop/shop_badges.h"

namespace cb {

namespace {

using engine::DateTime;
using engine::TimeSpan;

const SaveKindRecord<DailyShopSaveDataType> kDailyShopKind(ESaveDataType::DailyShop);
constexpr int kApplyPlace = 12;
constexpr int kGatherPlace = 18;

// The loaded record, or a new one for an account without it; nothing while no manager exists.
engine::Task<> ApplyDailyShop(std::shared_ptr<DailyShopSaveDataType> record) {
    auto shop = Managers::Find<DailyShopManager>();
    if (!shop) co_return;
    shop->LoadFromSaveData(record ? *record : DailyShopSaveDataType{});
}
const SaveApplyRegistration<DailyShopSaveDataType> kApply(ESaveDataType::DailyShop, kApplyPlace,
                                                          &ApplyDailyShop);
// Without a manager the gather leaves the kind out, so a stored document stays as it is.
const SaveGatherRegistration kGather(ESaveDataType::DailyShop, kGatherPlace,
                                     &GatherRecordOf<DailyShopManager>);

const bool kRegistered = [] {
    RegisterRowAsset<DailyShopDataSO>("daily shop row");
    RegisterRowAsset<DailyShopSettingsDataSO>("daily shop setting row");
    ResourceManager::RegisterAlias(std::string(DailyShopManager::kRowFolder), "tables/shop/DailyShopData");
    ResourceManager::RegisterAlias(std::string(DailyShopManager::kSettingsFolder),
                                   "tables/shop/DailyShopSettingsData");
    return true;
}();

constexpr std::string_view kRefreshHourSetting = "REFRESH_HOUR_UTC";
constexpr std::string_view kEnabledSetting = "SHOP_ENABLED";

}  // namespace

DailyShopManager::DailyShopManager() : _lastResetTime(DateTime::SystemUtcNow().Date()) {}

// The order matters: the settings give the refresh hour that InitializePurchaseRecords stamps
// with, and the test after it compares the server clock with that stamp.
engine::Task<> DailyShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadTables();
    InitializePurchaseRecords();
    CheckAndProcessOfflineDailyReset();
    CheckBadges();
}

void DailyShopManager::SetTables(std::vector<DailyShopDataSO> rows,
                                 std::vector<DailyShopSettingsDataSO> settings) {
    _dailyShopData = std::move(rows);
    _dailyShopSettings = std::move(settings);
    ApplySettings();
}

// ---------------------------------------------------------------- time

DateTime DailyShopManager::Now() {
    auto clock = Managers::Find<ServerTimeManager>();
    return clock ? clock->NowUnscaled() : DateTime::SystemUtcNow();
}

// Midnight of the given day plus the refresh hour: with hour 5, any time on the 10th gives the
// 10th at 05:00. LatestRefreshMoment steps back one day at most, which fits hours 0 to 23.
DateTime DailyShopManager::RefreshMomentOf(DateTime day) const {
    return day.Date().AddHours(_refreshHourUTC);
}

DateTime DailyShopManager::LatestRefreshMoment(DateTime now) const {
    const DateTime today = RefreshMomentOf(now);
    return now >= today ? today : today.AddDays(-1);
}

// With hour 5, 04:59 gives today's 05:00, while 05:00 itself already gives tomorrow's, so the
// countdown starts again from a full day.
DateTime DailyShopManager::GetNextResetTime() const {
    const DateTime now = Now();
    const DateTime today = RefreshMomentOf(now);
    return now >= today ? today.AddDays(1) : today;
}

TimeSpan DailyShopManager::TimeUntilReset() const { return GetNextResetTime() - Now(); }

// Finds the first refresh moment strictly after the last reset. With hour 5, a reset stamped 00:00
// on the 10th makes the next one due at 05:00 that day, but one stamped 05:00 makes it due at
// 05:00 on the 11th. The strict `<` keeps a reset stamped on a refresh moment from being due again
// at once.
bool DailyShopManager::IsResetDue(DateTime now) const {
    const DateTime sameDay = RefreshMomentOf(_lastResetTime);
    const DateTime firstAfter = _lastResetTime < sameDay ? sameDay : sameDay.AddDays(1);
    return now >= firstAfter;
}

void DailyShopManager::Update() {
    if (engine::Time::GameTime() - _lastResetCheckTime < kResetCheckSeconds) return;
    _lastResetCheckTime = engine::Time::GameTime();
    CheckDailyResetImmediate();
}

// The reset lands on the latest refresh moment that has come, never on one still ahead: a reset
// stamped with today's later moment would skip it, and purchases made before it would still count.
void DailyShopManager::CheckDailyResetImmediate() {
    // Clears memory only. A stored record that still carries the old counts also carries the old
    // reset time, so LoadFromSaveData meets the same test and drops them again.
    const DateTime now = Now();
    if (!IsResetDue(now)) return;
    ClearCounts(LatestRefreshMoment(now));
}

// After a time away the same test decides, so a restart after midnight but before the refresh
// hour keeps the day's counts.
void DailyShopManager::CheckAndProcessOfflineDailyReset() {
    try {
        auto clock = Managers::Find<ServerTimeManager>();
        // This path also writes the cleared counts to the save, so it waits for synced server time
        // and does not fall back to the device clock.
        if (!clock || !clock->IsServerTimeSynced()) return;
        const DateTime now = clock->NowUnscaled();
        if (!IsResetDue(now)) return;
        ClearCounts(LatestRefreshMoment(now));
        SavePurchaseData();
    } catch (const std::exception& error) {
        engine::Log::Debug("the daily shop's reset after a time away failed: {}", error.what());
    }
}

// The stamp changes together with the counts; an old stamp would keep the reset due, and the next
// test would wipe purchases made since.
void DailyShopManager::ClearCounts(DateTime resetMoment) {
    _dailyPurchaseRecords.Clear();
    _lastResetTime = resetMoment;
    CheckBadges();
}

void DailyShopManager::InitializePurchaseRecords() {
    _lastResetTime = LatestRefreshMoment(DateTime::SystemUtcNow());
}

void DailyShopManager::ResetToDefaultValues() {
    _dailyPurchaseRecords.Clear();
    _lastResetTime = Now().Date();
    CheckBadges();
}

// ---------------------------------------------------------------- tables

void DailyShopManager::LoadTables() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    _dailyShopData.clear();
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<DailyShopDataSO>(kRowFolder))
            if (row) _dailyShopData.push_back(*row);
    } catch (const std::exception& error) {
        // Drops rows gathered before the failure, so no partly read table is used; the settings
        // below still load.
        _dailyShopData.clear();
        engine::Log::Warn("the daily shop rows did not load: {}", error.what());
    }
    _dailyShopSettings.clear();
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<DailyShopSettingsDataSO>(kSettingsFolder))
            if (row) _dailyShopSettings.push_back(*row);
    } catch (const std::exception& error) {
        _dailyShopSettings.clear();
        engine::Log::Warn("the daily shop settings did not load: {}", error.what());
    }
    ApplySettings();
}

// The first row of each setting applies; a missing one keeps its value.
void DailyShopManager::ApplySettings() {
    bool hourSeen = false, enabledSeen = false;
    for (const DailyShopSettingsDataSO& setting : _dailyShopSettings) {
        if (setting.settingID == kRefreshHourSetting && !hourSeen) {
            _refreshHourUTC = setting.value;
            hourSeen = true;
        } else if (setting.settingID == kEnabledSetting && !enabledSeen) {
            _isShopEnabled = setting.value > 0;
            enabledSeen = true;
        }
    }
}

void DailyShopManager::RefreshShopData() {
    LoadTables();
    CheckBadges();
}

std::vector<DailyShopDataSO> DailyShopManager::ActiveShopItems() const {
    std::vector<DailyShopDataSO> items;
    for (const DailyShopDataSO& row : _dailyShopData)
        if (row.isActive) items.push_back(row);
    return items;
}

// The pointer leads into _dailyShopData and is good only until the tables are loaded or set again.
// With duplicate ids the first row wins; an unknown id gives null.
const DailyShopDataSO* DailyShopManager::GetShopItemData(int32_t itemID) const {
    for (const DailyShopDataSO& row : _dailyShopData)
        if (row.itemID == itemID) return &row;
    return nullptr;
}

// ---------------------------------------------------------------- buying

bool DailyShopManager::CanPurchaseItem(int32_t itemID) const {
    if (!_isShopEnabled) return false;
    const DailyShopDataSO* row = GetShopItemData(itemID);
    if (!row || !row->isActive) return false;
    // With a limit of 3, counts 0 to 2 pass and 3 is refused; a limit of 0 refuses the item from
    // the start.
    if (row->dailyLimit != kUnlimited && GetItemPurchaseCount(itemID) >= row->dailyLimit) return false;
    // Advert items pass too, which keeps their button usable; PurchaseItem refuses them, and their
    // grant comes through OnAdWatchedForItem.
    if (row->costType == kFreeCost || row->costType == kAdCost) return true;
    std::optional<ECurrencyType> currency = engine::ParseEnum<ECurrencyType>(row->costType);
    auto wallet = Managers::Find<CurrencyManager>();
    // A number is no member name: only names count.
    if (!currency || !std::isalpha(static_cast<unsigned char>(row->costType[0])) || !wallet) return false;
    return wallet->CanAfford(*currency, row->costAmount, false);
}

// The callback runs when the reward popup closes, or at once when no popup opened or the grant was
// refused. It does not run on the early returns, so after a false result the caller has to release
// its own state.
bool DailyShopManager::PurchaseItem(int32_t itemID, RewardClaimed onRewardClaimed) {
    const DailyShopDataSO* found = GetShopItemData(itemID);
    if (!found || !CanPurchaseItem(itemID)) return false;
    // A copy, because a callback that reloads the tables would leave `found` dangling.
    const DailyShopDataSO row = *found;
    if (row.costType == kAdCost) return false;
    std::optional<ECurrencyType> currency;
    if (row.costType != kFreeCost) {
        currency = engine::ParseEnum<ECurrencyType>(row.costType);
        auto wallet = Managers::Find<CurrencyManager>();
        if (!currency || !wallet || !wallet->SpendCurrency(*currency, row.costAmount, true)) return false;
    }
    // Counted before the grant, since GrantAndShow may run the callback at once, and the item's
    // view then reads the count to show what is left.
    _dailyPurchaseRecords[itemID] = GetItemPurchaseCount(itemID) + 1;
    // A grant that the wallet refuses gives the cost and the count back.
    const bool granted = GrantAndShow(row, onRewardClaimed);
    if (!granted) {
        _dailyPurchaseRecords[itemID] = GetItemPurchaseCount(itemID) - 1;
        if (currency)
            if (auto wallet = Managers::Find<CurrencyManager>())
                wallet->ModifyCurrency(*currency, row.costAmount, false, true);
        if (onRewardClaimed) onRewardClaimed();
    }
    SavePurchaseData();
    CheckBadges();
    return granted;
}

// The advert was the payment, so no wallet is charged. The day's limit is the caller's to test
// right before the call, as DailyShopItemComponent does.
void DailyShopManager::OnAdWatchedForItem(int32_t itemID, RewardClaimed onRewardClaimed) {
    const DailyShopDataSO* found = GetShopItemData(itemID);
    if (!found || found->costType != kAdCost) return;
    const DailyShopDataSO row = *found;
    _dailyPurchaseRecords[itemID] = GetItemPurchaseCount(itemID) + 1;
    if (!GrantAndShow(row, onRewardClaimed)) {
        _dailyPurchaseRecords[itemID] = GetItemPurchaseCount(itemID) - 1;
        if (onRewardClaimed) onRewardClaimed();
    }
    SavePurchaseData();
    CheckBadges();
}

// False when the wallet refused the reward (nothing shown, the callback left to the caller).
bool DailyShopManager::GrantAndShow(const DailyShopDataSO& row, RewardClaimed onRewardClaimed) {
    ShopRewards shown;
    if (auto wallet = Managers::Find<CurrencyManager>()) {
        const ECurrencyType type = row.rewardType;
        if (type == ECurrencyType::RandomKit) {
            ShopRewards kits;
            if (!wallet->ModifyCurrency(type, row.rewardAmount, kits, false, true)) return false;
            // A random kit is shown as what the wallet wrote into `kits`; if that is nothing, no
            // popup is tried.
            shown = kits;
        } else if (IsRandomChipType(type) || IsSpecificRarityChipType(type) || IsRandomEquipmentType(type)) {
            ShopRewards granted;
            std::vector<std::shared_ptr<Chip>> chips;
            std::vector<std::shared_ptr<Equipment>> equipment;
            if (!wallet->ModifyCurrency(type, row.rewardAmount, granted, chips, equipment, false, true))
                return false;
            shown[type] = row.rewardAmount;
        } else {
            shown[type] = row.rewardAmount;
            wallet->ModifyCurrency(type, row.rewardAmount, false, true);
        }
    }
    // The callback has one owner in either case: an opened popup takes it as its close action, and
    // with nothing to show or no popup it runs here.
    if (shown.empty() || !ShowClaimedRewards(shown, row.itemName, row.itemDescription, onRewardClaimed))
        if (onRewardClaimed) onRewardClaimed();
    return true;
}

// ---------------------------------------------------------------- saving

std::shared_ptr<DailyShopSaveDataType> DailyShopManager::BuildSaveRecord() const {
    auto record = std::make_shared<DailyShopSaveDataType>();
    for (const auto& [item, count] : _dailyPurchaseRecords)
        record->dailyShopPurchases.push_back({item, count});
    record->lastDailyShopResetTime = _lastResetTime.ToBinary();
    return record;
}

// Tables come first because the reset test needs the refresh hour from the settings. Of two
// entries with the same id the later one wins.
void DailyShopManager::LoadFromSaveData(const DailyShopSaveDataType& record) {
    if (_dailyShopData.empty()) LoadTables();
    _dailyPurchaseRecords.Clear();
    for (const DailyShopPurchaseSaveData& entry : record.dailyShopPurchases)
        _dailyPurchaseRecords[entry.itemID] = entry.purchaseCount;
    // A zero time becomes today's midnight. With hour 5 and a load at 06:00 the test below then
    // clears the counts and stamps 05:00; with hour 0 they stay.
    _lastResetTime = record.lastDailyShopResetTime != 0 ? DateTime::FromBinary(record.lastDailyShopResetTime)
                                                        : Now().Date();
    CheckDailyResetImmediate();
    CheckBadges();
}

// Nothing awaits this save, so SavePurchaseDataAsync catches and logs failures itself.
void DailyShopManager::SavePurchaseData() { SavePurchaseDataAsync().Forget(); }

engine::Task<> DailyShopManager::SavePurchaseDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::DailyShop, engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        engine::Log::Debug("the daily shop counts were not saved: {}", error.what());
    }
}

void DailyShopManager::CheckBadges() {
    if (auto dots = FeatureBadges::Find<ShopBadges>()) dots->CheckDailyShopFreeItemAvailability();
}

}  // namespace cb
