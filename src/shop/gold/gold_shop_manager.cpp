/*
 * Sells the active rows of the gold shop table and keeps count of what was taken today. Startup
 * loads the rows, then the saved counts, then applies the day change to them. A purchase goes
 * through check, payment, grant, count, save, event, analytics and completion popup in that order,
 * and leaves at the first refusal. The rows and the counts are shared by all of this, and
 * questions about a day's count first move the counts to the current day, so even a query can
 * reset them and start a save.
 */
#include "shop/gold/gold_shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/analytics/analytics_event_logger.h"
#include "shop/common/shop_popups.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<GoldShopManager> kGoldShopRow("GoldShopManager");
const SaveKindRecord<GoldShopSaveDataType> kGoldShopKind(ESaveDataType::GoldShop);
constexpr int kGatherPlace = 15;
const SaveGatherRegistration kGather(ESaveDataType::GoldShop, kGatherPlace, &GatherRecordOf<GoldShopManager>);

// The constant exists for its initialiser, which registers the row type and points kRowFolder at
// the packed table's folder; LoadRows relies on both.
const bool kRegistered = [] {
    RegisterRowAsset<GoldShopDataSO>("gold shop row");
    ResourceManager::RegisterAlias(std::string(GoldShopManager::kRowFolder), "tables/shop/GoldShopData");
    return true;
}();

}  // namespace

engine::Task<> GoldShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Dated today before anything loads, because LoadSavedDataAsync leaves the counts untouched
    // when there is no save manager.
    _counts.LastResetTime = RecordNow().Date();
    LoadRows();
    co_await LoadSavedDataAsync();
    CheckAndResetDailyLimits();
}

void GoldShopManager::Cleanup() {
    BaseManager::Cleanup();
    // LoadRows keeps a table that is not empty, so the rows must go for a later initialisation to
    // read them again.
    _rows.clear();
    _counts.Clear();
}

void GoldShopManager::LoadRows() {
    // Rows that are already there stay, whether from an earlier load or handed over through
    // SetRows.
    if (!_rows.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<GoldShopDataSO>(kRowFolder))
            if (row) _rows.push_back(*row);
    } catch (const std::exception& error) {
        // Rows copied before the throw are dropped, so the shop is empty rather than partly
        // filled, and a later call can load again.
        _rows.clear();
        engine::Log::Warn("the gold shop rows did not load: {}", error.what());
    }
}

engine::Task<> GoldShopManager::LoadSavedDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<GoldShopSaveDataType>(ESaveDataType::GoldShop);
        LoadFromSaveData(record.get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the gold shop counts did not load: {}", error.what());
        LoadFromSaveData(nullptr);
    }
}

void GoldShopManager::LoadFromSaveData(const GoldShopSaveDataType* record) {
    // A null record, from a player without one or from a failed load, takes the path below and
    // starts with empty counts dated today.
    if (record) {
        _counts.FromSaved(*record);
        return;
    }
    _counts.Clear();
    _counts.LastResetTime = RecordNow().Date();
}

void GoldShopManager::CheckAndResetDailyLimits() {
    // Saves only when the day really changed; this runs on many queries, and most of them should
    // not cause a write.
    if (_counts.ResetIfNewDay(RecordNow())) StartSave();
}

std::vector<GoldShopDataSO> GoldShopManager::GetAllItems() const {
    std::vector<GoldShopDataSO> items;
    for (const GoldShopDataSO& row : _rows)
        if (row.isActive) items.push_back(row);
    // The sort is stable, so rows that share an id keep their table order.
    engine::StableSortBy(items, &std::decay_t<decltype(items.front())>::itemID);
    return items;
}

// An inactive row counts as absent, and of several active rows with one id the first wins. The
// pointer leads into _rows, so it must not be kept across Cleanup, SetRows or a reload.
const GoldShopDataSO* GoldShopManager::GetItem(int32_t itemID) const {
    for (const GoldShopDataSO& row : _rows)
        if (row.itemID == itemID && row.isActive) return &row;
    return nullptr;
}

int32_t GoldShopManager::GetTodayPurchaseCount(int32_t itemID) {
    CheckAndResetDailyLimits();
    return _counts.Count(itemID);
}

int32_t GoldShopManager::GetRemainingPurchaseCount(int32_t itemID) {
    const GoldShopDataSO* row = GetItem(itemID);
    if (!row) return 0;
    // Answered before the subtraction, as -1 is a marker and not an amount. For a limit of 3, 2
    // taken leave 1, and 4 taken, possible after the table lowers a limit, give 0 and not -1,
    // which would read as unlimited.
    if (row->dailyLimit == kUnlimited) return kUnlimited;
    return std::max(0, row->dailyLimit - GetTodayPurchaseCount(itemID));
}

// The discount is reckoned in single precision, as the table's authors priced it: 1000 at 15 % is
// 850, 5 at 50 % is 2 (the half goes to the even neighbour).
int32_t GoldShopManager::GetActualCost(const GoldShopDataSO* row) {
    if (!row) return 0;
    // Without a discount the price skips the float arithmetic and stays exact. With one, 250 at 20
    // % gives a factor of 0.8 and a cost of 200, and 100 % gives 0.
    if (row->discountRate < 1) return row->costAmount;
    const float factor = static_cast<float>(100 - row->discountRate) / 100.0f;
    return engine::RoundToInt(factor * static_cast<float>(row->costAmount));
}

bool GoldShopManager::CanPurchaseItem(int32_t itemID, EPurchaseType purchaseType) {
    CheckAndResetDailyLimits();
    const GoldShopDataSO* row = GetItem(itemID);
    if (!row) return false;
    // Unlimited is tested first, since -1 less any count would always fall below 1. With a limit
    // of 3, a count of 2 leaves 1 and passes, while a count of 3 leaves 0 and is refused.
    if (row->dailyLimit != kUnlimited && row->dailyLimit - _counts.Count(itemID) < 1) return false;
    switch (purchaseType) {
        case EPurchaseType::Purchase: {
            auto wallet = Managers::Find<CurrencyManager>();
            return wallet && wallet->CanAfford(row->costType, GetActualCost(row), false);
        }
        case EPurchaseType::Free:
            return row->isFree;
        case EPurchaseType::Ad:
            return row->isAd;
        // EPurchaseType::IAP ends here: this shop has no sale through the store.
        default:
            return false;
    }
}

engine::Task<bool> GoldShopManager::PurchaseItemAsync(int32_t itemID, EPurchaseType purchaseType) {
    if (!CanPurchaseItem(itemID, purchaseType)) co_return false;
    const GoldShopDataSO* found = GetItem(itemID);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!found || !wallet) co_return false;
    // A copy, because found points into _rows and the steps below should not depend on the table
    // staying in place.
    const GoldShopDataSO row = *found;
    try {
        if (purchaseType == EPurchaseType::Purchase) {
            // The wallet can still refuse after CanPurchaseItem agreed; leaving here means nothing
            // is granted or counted.
            if (!wallet->SpendCurrency(row.costType, GetActualCost(&row), true)) co_return false;
        } else if (!(purchaseType == EPurchaseType::Free && row.isFree) &&
                   !(purchaseType == EPurchaseType::Ad && row.isAd)) {
            co_return false;
        }
        // A grant that the wallet refuses gives the price back and counts nothing.
        if (!wallet->ModifyCurrency(row.rewardType, row.rewardAmount, false, true)) {
            if (purchaseType == EPurchaseType::Purchase)
                wallet->ModifyCurrency(row.costType, GetActualCost(&row), false, true);
            co_return false;
        }
        // Counted only after the grant, and before the save and the event, so that both already
        // include this purchase.
        _counts.Add(itemID, 1);
        StartSave();
        Announce(row, purchaseType);
        LogPurchase(row, purchaseType);
        ShowPurchaseCompletion({{row.rewardType, row.rewardAmount}},
                               UIText::Format("shop_item_purchased", {UIText::Get(row.itemName)}));
    } catch (const std::exception& error) {
        engine::Log::Warn("a gold shop purchase failed: {}", error.what());
        co_return false;
    }
    co_return true;
}

// Must run after the count is added, since RemainingCount is read from the counts: with a limit of
// 3 and the second purchase just counted, listeners get 1.
void GoldShopManager::Announce(const GoldShopDataSO& row, EPurchaseType type) {
    _purchaseEvent.ItemID = row.itemID;
    _purchaseEvent.ItemName = row.itemName;
    _purchaseEvent.RewardType = row.rewardType;
    _purchaseEvent.RewardAmount = row.rewardAmount;
    _purchaseEvent.CostType = row.costType;
    _purchaseEvent.ActualCost = GetActualCost(&row);
    _purchaseEvent.OriginalCost = row.costAmount;
    _purchaseEvent.DiscountRate = row.discountRate;
    _purchaseEvent.PurchaseType = type;
    _purchaseEvent.RemainingCount = GetRemainingPurchaseCount(row.itemID);
    _purchaseEvent.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::GoldShopPurchase, _purchaseEvent);
}

void GoldShopManager::LogPurchase(const GoldShopDataSO& row, EPurchaseType type) {
    AnalyticsEventParams event("shop_purchase");
    event.WithAttributionAction("Shop")
        .WithAttributionLabel("GoldShop")
        .WithParameter("shop_type", std::string("GoldShop"))
        .WithParameter("item_id", row.itemID)
        .WithParameter("item_name", row.itemName)
        .WithParameter("currency_type", engine::EnumName(row.rewardType))
        .WithParameter("currency_amount", row.rewardAmount)
        .WithParameter("purchase_type", engine::EnumName(type));
    // Free and advert takes carry no cost fields. A paid one carries the price charged, and the
    // full price and rate only when there was a discount.
    if (type == EPurchaseType::Purchase) {
        event.WithParameter("cost_type", engine::EnumName(row.costType))
            .WithParameter("cost_amount", GetActualCost(&row));
        if (row.discountRate > 0)
            event.WithParameter("original_cost", row.costAmount)
                .WithParameter("discount_rate", row.discountRate);
    }
    AnalyticsEventLogger::LogEvent(event);
}

std::map<int32_t, int32_t> GoldShopManager::GetDailyPurchaseDataForSave() const {
    // Copied into an ordered map, so the result is sorted by item id and later purchases do not
    // alter it.
    return {_counts.All().begin(), _counts.All().end()};
}

std::shared_ptr<GoldShopSaveDataType> GoldShopManager::BuildSaveRecord() const {
    return std::make_shared<GoldShopSaveDataType>(_counts.ToSaved());
}

// Lets callers that are no coroutines start a save without waiting for it; SaveAsync catches and
// logs a failed write, so the purchase does not depend on its outcome.
void GoldShopManager::StartSave() { SaveAsync().Forget(); }

// Counts made before the save service has loaded stay in memory; the next save after it carries them.
engine::Task<> GoldShopManager::SaveAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !saves->IsDataLoaded) co_return;
    try {
        // The record is built anew from the counts for each save.
        co_await saves->SaveDataAsync(ESaveDataType::GoldShop, engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        engine::Log::Debug("the gold shop counts were not saved: {}", error.what());
    }
}

}  // namespace cb
