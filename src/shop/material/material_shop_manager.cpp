/*
 * Sells table rows for currency and keeps how many of each were bought today. Start-up loads the
 * rows, then the saved counts, then drops counts from an earlier day, which can only be judged
 * once the record is in. A purchase checks, charges, grants, counts and starts a save, and only
 * then tells listeners, analytics and the player. The rows and the counts are the shared state;
 * the count queries roll the day over before they read.
 */
#include "shop/material/material_shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/quests/content_unlock_manager.h"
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

const ManagerRegistration<MaterialShopManager> kMaterialShopRow("MaterialShopManager");
const SaveKindRecord<MaterialShopSaveDataType> kMaterialShopKind(ESaveDataType::MaterialShop);
constexpr int kGatherPlace = 16;
const SaveGatherRegistration kGather(ESaveDataType::MaterialShop, kGatherPlace,
                                     &GatherRecordOf<MaterialShopManager>);

// The lambda runs once, when the constant is initialized. LoadRows relies on both calls: the row
// type must be known as an asset, and kRowFolder is an alias for the folder that is read.
const bool kRegistered = [] {
    RegisterRowAsset<MaterialShopDataSO>("material shop row");
    ResourceManager::RegisterAlias(std::string(MaterialShopManager::kRowFolder),
                                   "tables/shop/MaterialShopData");
    return true;
}();

constexpr const char* kQuantityFormat = " x{0}";

// Kits are opened into their contents, which are what the player is shown.
bool OpensIntoContents(ECurrencyType type) {
    return type == ECurrencyType::RandomKit || type == ECurrencyType::RandomEquipmentKit;
}

}  // namespace

engine::Task<> MaterialShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Gives the counts a day of their own even when no save manager is found and
    // LoadSavedDataAsync returns early.
    _counts.LastResetTime = RecordNow().Date();
    LoadRows();
    co_await LoadSavedDataAsync();
    CheckAndResetDailyLimits();
}

void MaterialShopManager::Cleanup() {
    BaseManager::Cleanup();
    _rows.clear();
    _counts.Clear();
}

void MaterialShopManager::LoadRows() {
    // Rows already present stay, from an earlier load or from SetRows, so a second call does not
    // append the table twice.
    if (!_rows.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<MaterialShopDataSO>(kRowFolder))
            if (row) _rows.push_back(*row);
    } catch (const std::exception& error) {
        // A failure part-way must not leave half a table on sale; with no rows, GetItem finds
        // nothing and purchases are refused.
        _rows.clear();
        engine::Log::Warn("the material shop rows did not load: {}", error.what());
    }
}

engine::Task<> MaterialShopManager::LoadSavedDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<MaterialShopSaveDataType>(ESaveDataType::MaterialShop);
        LoadFromSaveData(record.get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the material shop counts did not load: {}", error.what());
        LoadFromSaveData(nullptr);
    }
}

void MaterialShopManager::LoadFromSaveData(const MaterialShopSaveDataType* record) {
    if (record) {
        _counts.FromSaved(*record);
        return;
    }
    _counts.Clear();
    _counts.LastResetTime = RecordNow().Date();
}

void MaterialShopManager::CheckAndResetDailyLimits() {
    if (_counts.ResetIfNewDay(RecordNow())) StartSave();
}

bool MaterialShopManager::InactiveRowsOpen() {
    auto gate = Managers::Find<ContentUnlockManager>();
    return gate && gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade);
}

std::vector<MaterialShopDataSO> MaterialShopManager::GetAllItems(bool includeInactive) const {
    std::vector<MaterialShopDataSO> items;
    for (const MaterialShopDataSO& row : _rows)
        if (includeInactive || row.isActive) items.push_back(row);
    return items;
}

// The pointer leads into _rows and holds only until the rows are replaced or cleared. With a
// duplicate id the first row that may be sold wins. Null means an unknown id or an inactive row
// that is not open yet.
const MaterialShopDataSO* MaterialShopManager::GetItem(int32_t itemID) const {
    const bool anyRow = InactiveRowsOpen();
    for (const MaterialShopDataSO& row : _rows)
        if (row.itemID == itemID && (anyRow || row.isActive)) return &row;
    return nullptr;
}

// Not a pure read: the first call on a new day empties the counts and starts a save.
int32_t MaterialShopManager::GetTodayPurchaseCount(int32_t itemID) {
    CheckAndResetDailyLimits();
    return _counts.Count(itemID);
}

int32_t MaterialShopManager::GetRemainingPurchaseCount(int32_t itemID) {
    const MaterialShopDataSO* row = GetItem(itemID);
    if (!row) return 0;
    // A limit of 5 with 3 bought gives 2. If the table's limit is lowered to 2 after that, 2 - 3 =
    // -1 is raised to 0.
    return std::max(0, row->dailyLimit - GetTodayPurchaseCount(itemID));
}

bool MaterialShopManager::CanPurchaseItem(int32_t itemID, int32_t quantity) {
    CheckAndResetDailyLimits();
    if (quantity <= 0) return false;
    const MaterialShopDataSO* row = GetItem(itemID);
    if (!row || row->dailyLimit - _counts.Count(itemID) < quantity) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    // SaturatingMul holds an oversized product at the int32 limit; a wrapped one could turn
    // negative and pass as affordable.
    return wallet &&
           wallet->CanAfford(row->costType, engine::SaturatingMul(quantity, row->costAmount), false);
}

// The body has no co_await, so it does not suspend between the check, the charge and the count.
engine::Task<bool> MaterialShopManager::PurchaseItemAsync(int32_t itemID, int32_t quantity) {
    if (quantity <= 0 || !CanPurchaseItem(itemID, quantity)) co_return false;
    const MaterialShopDataSO* found = GetItem(itemID);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!found || !wallet) co_return false;
    // A copy, because the row is read to the end, past wallet calls and event handlers, while the
    // pointer depends on _rows staying as it is.
    const MaterialShopDataSO row = *found;
    const int32_t cost = engine::SaturatingMul(quantity, row.costAmount);
    const int32_t amount = engine::SaturatingMul(quantity, row.rewardAmount);
    try {
        // CanPurchaseItem only looked at the balance; this call takes the price and can still
        // refuse, before anything is granted or counted.
        if (!wallet->SpendCurrency(row.costType, cost, true)) co_return false;
        ShopRewards granted;
        const bool given = OpensIntoContents(row.rewardType)
                               ? wallet->ModifyCurrency(row.rewardType, amount, granted, false, true)
                               : wallet->ModifyCurrency(row.rewardType, amount, false, true);
        // A grant that the wallet refuses gives the price back and counts nothing.
        if (!given) {
            wallet->ModifyCurrency(row.costType, cost, false, true);
            co_return false;
        }
        // The wallet reports a kit's contents in granted; any other reward is entered here, so
        // analytics and the completion popup read one map in both cases.
        if (!OpensIntoContents(row.rewardType)) granted[row.rewardType] = amount;
        // Counted before the dispatch, since RemainingCount and the listeners read the new count:
        // limit 5, 1 bought earlier and quantity 2 leave 5 - 3 = 2.
        _counts.Add(itemID, quantity);
        StartSave();

        MaterialShopPurchaseEventData payload;
        payload.ItemID = row.itemID;
        payload.ItemName = row.itemName;
        payload.RewardType = row.rewardType;
        payload.RewardAmount = amount;
        payload.CostType = row.costType;
        payload.CostAmount = cost;
        payload.RemainingCount = GetRemainingPurchaseCount(itemID);
        payload.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::MaterialShopPurchase, payload);

        AnalyticsEventParams event("shop_purchase");
        event.WithAttributionAction("Shop")
            .WithAttributionLabel("MaterialShop")
            .WithParameter("shop_type", std::string("MaterialShop"))
            .WithParameter("item_id", row.itemID)
            .WithParameter("item_name", row.itemName)
            .WithParameter("quantity", quantity)
            .WithParameter("cost_type", engine::EnumName(row.costType))
            .WithParameter("cost_amount", cost);
        int index = 0;
        for (const auto& [type, count] : granted) {
            event.WithParameter(engine::Compose("reward_{0}_type", index), engine::EnumName(type));
            event.WithParameter(engine::Compose("reward_{0}_amount", index), count);
            ++index;
        }
        AnalyticsEventLogger::LogEvent(event);

        // A kit that reported no contents is shown as the kit itself. The analytics event is
        // already logged by then, without reward parameters.
        if (granted.empty()) granted[row.rewardType] = amount;
        std::string description = UIText::Get(row.itemName);
        if (quantity >= 2) description += engine::Compose(kQuantityFormat, quantity);
        ShowPurchaseCompletion(granted, UIText::Format("shop_item_purchased", {description}));
    } catch (const std::exception& error) {
        engine::Log::Warn("a material shop purchase failed: {}", error.what());
        co_return false;
    }
    co_return true;
}

std::shared_ptr<MaterialShopSaveDataType> MaterialShopManager::BuildSaveRecord() const {
    return std::make_shared<MaterialShopSaveDataType>(_counts.ToSaved());
}

void MaterialShopManager::StartSave() { SaveAsync().Forget(); }

engine::Task<> MaterialShopManager::SaveAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // Nothing is written until the saved data has loaded, so fresh counts cannot replace a record
    // that was not read yet.
    if (!saves || !saves->IsDataLoaded) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::MaterialShop, engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        // The counts stay in memory, and as the record is built whole each time, the next save
        // that succeeds includes them.
        engine::Log::Debug("the material shop counts were not saved: {}", error.what());
    }
}

}  // namespace cb
