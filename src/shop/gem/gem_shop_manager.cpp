/*
 * Loads the gem packs and their mileage, asks the store whether a pack can be bought, and turns a
 * paid order into currency. PurchaseItem only sends the store product id out; the paid order comes
 * back through OnPurchaseCompleted, which finds the row by that id and starts GrantAsync. The
 * grant credits the wallet, records the first bonus, announces the purchase, adds mileage while
 * the event runs and shows the result. Taken bonuses live in a set in memory and in the saved
 * Rewards record, and InitializeAsync has to finish before that set reflects the save.
 */
#include "shop/gem/gem_shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/text/json_helpers.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "shop/common/shop_popups.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<GemShopManager> kGemShopRow("GemShopManager");

// Runs during static initialisation, so the row type and both path aliases are registered before
// InitializeAsync asks for them.
const bool kRegistered = [] {
    RegisterRowAsset<GemShopDataSO>("gem shop row");
    ResourceManager::RegisterAlias(std::string(GemShopManager::kRowFolder), "tables/shop/GemShopData");
    ResourceManager::RegisterAlias(std::string(GemShopManager::kMileagePath),
                                   "tables/shop/json/GemShopDataMileage");
    return true;
}();

// Never yields null: without a save manager, or when the load gives nothing, the caller gets a
// fresh empty record. An exception from the load still reaches the caller.
engine::Task<std::shared_ptr<RewardsSaveDataType>> CurrentRewardsRecordAsync() {
    std::shared_ptr<RewardsSaveDataType> record;
    if (auto saves = Managers::Find<SaveDataManager>())
        record = co_await saves->LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
    co_return record ? record : std::make_shared<RewardsSaveDataType>();
}

}  // namespace

engine::Task<> GemShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadGemShopData();
    LoadMileageData();
    _iap = Managers::Find<IAPManager>();
    co_await LoadRewardsCacheAsync();
}

// Emptying the rows lets the next InitializeAsync load them again, since LoadGemShopData returns
// early when any are present. Dropping the store ref makes CanPurchaseItem answer false. The
// mileage and the claimed set stay until the next initialisation replaces them.
void GemShopManager::Cleanup() {
    BaseManager::Cleanup();
    _rows.clear();
    _iap = {};
}

void GemShopManager::LoadGemShopData() {
    auto resources = Managers::Find<ResourceManager>();
    // Rows already present, for instance from SetRows, are kept and not loaded a second time.
    if (!resources || !_rows.empty()) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<GemShopDataSO>(kRowFolder))
            if (row) _rows.push_back(*row);
    } catch (const std::exception& error) {
        engine::Log::Warn("the gem shop rows did not load: {}", error.what());
    }
}

void GemShopManager::LoadMileageData() {
    // Cleared first, so a missing or empty table leaves every pack at 0 mileage. If an item id
    // occurs twice, the later entry wins.
    _mileage.clear();
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        auto text = resources->LoadResource<engine::TextAsset>(kMileagePath);
        if (!text || text->text.empty()) return;
        for (const GemShopDataMileageData& entry : JsonHelper::FromJson<GemShopDataMileageData>(text->text))
            _mileage[entry.itemID] = entry.mileageAmount;
    } catch (const std::exception& error) {
        engine::Log::Warn("the gem shop mileage did not load: {}", error.what());
    }
}

engine::Task<> GemShopManager::LoadRewardsCacheAsync() {
    try {
        _rewards = co_await CurrentRewardsRecordAsync();
        // The saved list is copied into a set for quick lookups. If the load throws, the record
        // and the set both start empty, and initialisation carries on.
        _claimedBonuses = {_rewards->claimedGemFirstPurchaseItemIds.begin(),
                           _rewards->claimedGemFirstPurchaseItemIds.end()};
    } catch (const std::exception& error) {
        engine::Log::Warn("the gem shop bonuses did not load: {}", error.what());
        _rewards = std::make_shared<RewardsSaveDataType>();
        _claimedBonuses.clear();
    }
}

std::vector<GemShopDataSO> GemShopManager::GetAllItems() const {
    std::vector<GemShopDataSO> items = _rows;
    // The sort works on a copy, so _rows keeps its order and pointers from GetItem stay valid. The
    // decay strips the reference from front()'s type, so that the member pointer can be named.
    engine::StableSortBy(items, &std::decay_t<decltype(items.front())>::itemID);
    return items;
}

// The pointer leads into _rows and is good only until the rows are replaced or cleared. Null means
// no row has the id.
const GemShopDataSO* GemShopManager::GetItem(int32_t itemID) const {
    for (const GemShopDataSO& row : _rows)
        if (row.itemID == itemID) return &row;
    return nullptr;
}

bool GemShopManager::CanPurchaseItem(int32_t itemID) const {
    const GemShopDataSO* row = GetItem(itemID);
    if (!row || !_iap || !_iap->IsStoreInitialized() || row->storeProductID.empty()) return false;
    const engine::StoreProduct* product = _iap->GetProduct(row->storeProductID);
    return product && product->availableToPurchase;
}

bool GemShopManager::PurchaseItem(int32_t itemID) {
    if (!CanPurchaseItem(itemID)) return false;
    const GemShopDataSO* row = GetItem(itemID);
    if (!row || !_iap) return false;
    try {
        _iap->PurchaseProduct(row->storeProductID, [](bool, const std::string&) {});
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("a gem pack purchase failed: {}", error.what());
        return false;
    }
}

// The bonus equals the pack's own amount, with negatives raised to 0: an itemAmount of 500 gives
// 500, and -5 gives 0. An empty product id returns 0 at once, so it can't match a row that has no
// product.
int32_t GemShopManager::GetFirstBonusAmount(const std::string& storeProductID) const {
    if (storeProductID.empty()) return 0;
    for (const GemShopDataSO& row : _rows)
        if (row.storeProductID == storeProductID) return std::max(0, row.itemAmount);
    return 0;
}

// The claim is looked up by item id and the amount by product id, so both arguments must come from
// the same row.
bool GemShopManager::IsEligibleForFirstBonus(int32_t itemID, const std::string& storeProductID) const {
    return !HasClaimedFirstBonus(itemID) && GetFirstBonusAmount(storeProductID) > 0;
}

int32_t GemShopManager::GetMileageAmount(int32_t itemID) const {
    auto found = _mileage.find(itemID);
    return found == _mileage.end() ? 0 : found->second;
}

// The set is written before the first wait, so a second order of the same pack finds the bonus
// taken. The shared record is read afresh so that the other features' lists survive the write.
engine::Task<> GemShopManager::MarkFirstBonusClaimedAsync(int32_t itemID) {
    if (!_claimedBonuses.insert(itemID).second) co_return;
    auto saves = Managers::Find<SaveDataManager>();
    // Without a save manager the claim still holds in memory for this session, but nothing is
    // written.
    if (!saves) co_return;
    std::shared_ptr<RewardsSaveDataType> record = co_await CurrentRewardsRecordAsync();
    auto& ids = record->claimedGemFirstPurchaseItemIds;
    if (std::find(ids.begin(), ids.end(), itemID) == ids.end()) ids.push_back(itemID);
    _rewards = record;
    co_await saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(record));
}

void GemShopManager::OnPurchaseCompleted(const std::string& productID, const std::string& /*transactionID*/) {
    for (const GemShopDataSO& row : _rows)
        if (row.storeProductID == productID) {
            // The row is passed by value, so the grant keeps its own copy even if _rows changes
            // while it waits.
            GrantAsync(row).Forget();
            return;
        }
}

// The pack and its bonus are granted before the first wait; what follows a failure is skipped.
engine::Task<> GemShopManager::GrantAsync(GemShopDataSO row) {
    try {
        // Worked out before the claim is marked, since marking makes the pack ineligible. With an
        // itemAmount of 500, the first purchase grants 500 + 500 = 1000 and later ones 500.
        const int32_t bonus = IsEligibleForFirstBonus(row.itemID, row.storeProductID)
                                  ? GetFirstBonusAmount(row.storeProductID)
                                  : 0;
        const int32_t granted = row.itemAmount + bonus;
        if (auto wallet = Managers::Find<CurrencyManager>())
            wallet->ModifyCurrency(row.itemType, granted, false, true);
        // The claim is in the set before the event goes out, so a card that refreshes on the event
        // no longer offers the bonus.
        if (bonus >= 1) co_await MarkFirstBonusClaimedAsync(row.itemID);

        EventManager::Dispatch(GameEventType::GemShopPurchase,
                               GemShopPurchaseEventData{row.itemID, row.itemName, row.itemType, granted});

        int32_t mileage = 0;
        const int32_t offered = GetMileageAmount(row.itemID);
        auto anniversary = Managers::Find<HalfAnniversaryManager>();
        // When the event is not running, mileage stays 0 and the completion popup leaves that line
        // out.
        if (offered > 0 && anniversary && anniversary->IsEventActive()) {
            anniversary->TryGrantMileage(offered);
            mileage = offered;
        }
        ShopRewards rewards{{row.itemType, granted}};
        if (mileage > 0) rewards[ECurrencyType::AnniversaryMileage] = mileage;
        ShowPurchaseCompletion(rewards, UIText::Format("shop_item_purchased", {UIText::Get(row.itemName)}));
    } catch (const std::exception& error) {
        engine::Log::Warn("the grant of a gem pack ended early: {}", error.what());
    }
}

}  // namespace cb
