/*
 * Groups the table's reward rows into one product per id, then answers which products can be
 * bought or offered by joining them with the player's record and the highest cleared normal stage.
 * Unlocking is not stored anywhere: it is worked out afresh at each question, so a completed stage
 * only has to send the change signal. Loading replaces the record with a copy, while purchases and
 * popup marks change it in place and then save it. A purchase is written to the record before the
 * signals go out, so listeners already see the product as bought.
 */
#include "shop/packages/clear_package_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<ClearPackageManager> kRow("ClearPackageManager");
const SaveKindRecord<ClearPackageSaveData> kKind(ESaveDataType::ClearPackage);
// The comma expression runs RegisterAlias while statics are initialized, before any manager loads
// its table, and then yields true for the constant.
const bool kAlias = (ResourceManager::RegisterAlias(std::string(ClearPackageManager::JSON_PATH),
                                                    "tables/packages/ClearPackage"),
                     true);

// Hands over a raw pointer, because LoadFromSaveData copies the record; later changes by the
// manager do not reach the object passed in here.
engine::Task<> ApplyClearPackages(std::shared_ptr<ClearPackageSaveData> record) {
    if (auto packages = Managers::Find<ClearPackageManager>(); packages && record)
        packages->LoadFromSaveData(record.get());
    co_return;
}
constexpr int kApplyPlace = 71;
const SaveApplyRegistration<ClearPackageSaveData> kApply(ESaveDataType::ClearPackage, kApplyPlace,
                                                         &ApplyClearPackages);

constexpr int32_t kNormalFirst = 2000;
constexpr int32_t kNormalLast = 2999;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::ranges::find(list, id) != list.end();
}
// True only when the id was new, which lets a caller skip the save when nothing changed.
bool AddOnce(std::vector<std::string>& list, const std::string& id) {
    if (Contains(list, id)) return false;
    list.push_back(id);
    return true;
}

}  // namespace

// A currency name that does not parse becomes None instead of an error.
ECurrencyType ClearPackageRewardData::GetCurrencyType() const {
    return engine::ParseEnum<ECurrencyType>(currencyType).value_or(ECurrencyType::None);
}

// The pointer leads into purchaseDataList, so it must not be kept across AddPurchaseData, which
// may move the entries.
const ClearPackagePurchaseData* ClearPackageSaveData::GetPurchaseData(const std::string& productId) const {
    for (const ClearPackagePurchaseData& entry : purchaseDataList)
        if (entry.productId == productId) return &entry;
    return nullptr;
}
// A product already recorded is dropped, so its first entry and purchase time stay as they were.
void ClearPackageSaveData::AddPurchaseData(ClearPackagePurchaseData data) {
    if (!IsPurchased(data.productId)) purchaseDataList.push_back(std::move(data));
}
bool ClearPackageSaveData::HasShownUnlockPopup(const std::string& productId) const {
    return Contains(shownUnlockPopupProductIds, productId);
}
bool ClearPackageSaveData::MarkUnlockPopupShown(const std::string& productId) {
    return AddOnce(shownUnlockPopupProductIds, productId);
}
bool ClearPackageSaveData::HasShownHighTierForcedPopup(const std::string& productId) const {
    return Contains(shownHighTierForcedPopupProductIds, productId);
}
bool ClearPackageSaveData::MarkHighTierForcedPopupShown(const std::string& productId) {
    return AddOnce(shownHighTierForcedPopupProductIds, productId);
}

engine::Task<> ClearPackageManager::InitializeAsync() {
    // A second run would subscribe the stage handler again and load the record over the live one.
    if (IsInitialized()) co_return;
    // Rows handed over through SetRows before this point win over the packed table.
    if (!_rowsGiven) {
        try {
            const std::string text = StaticTables::PackedText(JSON_PATH);
            if (!text.empty()) GroupRewardsByProduct(engine::ReadJsonText<ClearPackageJsonData>(text).datas);
        } catch (const std::exception& error) {
            // A table that fails to parse costs only the products; the record is still loaded and
            // the event still subscribed.
            engine::Log::Warn("the clear packages did not load: {}", error.what());
        }
    }
    // Without a stored record the empty one made with the manager stays. _saveData is therefore
    // never null, and the other methods use it without a check.
    if (auto record = co_await LoadPackageRecordAsync<ClearPackageSaveData>(ESaveDataType::ClearPackage))
        LoadFromSaveData(record.get());
    EventManager::Subscribe(GameEventType::StageCompleted, this, &ClearPackageManager::OnStageCompleted);
    co_await BaseManager::InitializeAsync();
}

void ClearPackageManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe(GameEventType::StageCompleted, this, &ClearPackageManager::OnStageCompleted);
    OnPackagePurchased.Clear();
    OnPackageStateChanged.Clear();
}

void ClearPackageManager::SetRows(const std::vector<ClearPackageRewardData>& rows) {
    _rowsGiven = true;
    GroupRewardsByProduct(rows);
}

// Rebuilds the map from nothing. The first row of a product sets its required stage and label, and
// later rows add only their reward: rows (A, 2010) and (A, 2020) give one product A at stage 2010
// with two rewards.
void ClearPackageManager::GroupRewardsByProduct(const std::vector<ClearPackageRewardData>& rows) {
    _productDataMap.Clear();
    for (const ClearPackageRewardData& row : rows) {
        if (!_productDataMap.Contains(row.productId))
            _productDataMap.InsertOrAssign(row.productId,
                                           {row.productId, row.requiredStageId, row.label, {}});
        // Find cannot return null here, since the id was inserted just above if it was not there
        // yet.
        _productDataMap.Find(row.productId)->rewards.push_back(row);
    }
}

void ClearPackageManager::LoadFromSaveData(const ClearPackageSaveData* record) {
    if (!record) return;
    _saveData = std::make_shared<ClearPackageSaveData>(*record);
    OnPackageStateChanged.Emit();
}

void ClearPackageManager::Save() { SavePackageRecord(ESaveDataType::ClearPackage, _saveData); }

std::vector<std::string> ClearPackageManager::GetAllProductIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, product] : _productDataMap) ids.push_back(id);
    return ids;
}

const ClearPackageProductData* ClearPackageManager::GetProductData(const std::string& productId) const {
    return _productDataMap.Find(productId);
}

// Any stage id outside 2000 to 2999, or no player manager, counts as 0. A highest stage of 2040
// stays 2040, but 3005 becomes 0, and a package that requires 2010 is then not met.
int32_t ClearPackageManager::HighestClearedNormalStage() const {
    auto player = Managers::Find<PlayerDataManager>();
    const int32_t highest = player ? player->GetHighestClearedNormalStageID() : 0;
    return highest >= kNormalFirst && highest <= kNormalLast ? highest : 0;
}

bool ClearPackageManager::IsStageConditionMet(const std::string& productId) const {
    const ClearPackageProductData* product = GetProductData(productId);
    return product && product->requiredStageId <= HighestClearedNormalStage();
}

bool ClearPackageManager::CanPurchasePackage(const std::string& productId) const {
    return !IsPurchased(productId) && IsStageConditionMet(productId);
}

std::vector<std::string> ClearPackageManager::GetPurchasablePackages() const {
    std::vector<std::string> ids;
    for (const auto& [id, product] : _productDataMap)
        if (CanPurchasePackage(id)) ids.push_back(id);
    return ids;
}

// With an empty table this is true, as all_of holds for no elements.
bool ClearPackageManager::IsAllPackagesPurchased() const {
    return std::ranges::all_of(_productDataMap, [&](const auto& entry) { return IsPurchased(entry.first); });
}

bool ClearPackageManager::IsNewlyUnlocked(const std::string& productId) const {
    return CanPurchasePackage(productId) && !_saveData->HasShownUnlockPopup(productId);
}

bool ClearPackageManager::HasNewlyUnlockedPackage() const {
    return std::ranges::any_of(_productDataMap,
                               [&](const auto& entry) { return IsNewlyUnlocked(entry.first); });
}

void ClearPackageManager::MarkUnlockPopupShown(const std::string& productId) {
    _saveData->MarkUnlockPopupShown(productId);
    Save();
}

// Goes through all ids first and saves once at the end, or not at all when no popup was newly
// marked.
void ClearPackageManager::MarkAllNewlyUnlockedPopupsShown() {
    bool added = false;
    for (const std::string& id : GetAllProductIds())
        if (IsNewlyUnlocked(id)) added |= _saveData->MarkUnlockPopupShown(id);
    if (added) Save();
}

// A product qualifies from stage 2060 on, once the player is ten stages past it. With highest
// 2075, products at 2060 and 2065 both qualify and 2060 is returned, being the lower; once that
// one is marked as shown or bought, the next call returns 2065. One at 2070 has to wait for 2080.
std::string ClearPackageManager::GetNextHighTierForcedProductId() const {
    const int32_t highest = HighestClearedNormalStage();
    std::vector<const ClearPackageProductData*> candidates;
    for (const auto& [id, product] : _productDataMap)
        if (product.requiredStageId >= HIGH_TIER_START_STAGE_ID && !IsPurchased(id) &&
            highest >= product.requiredStageId + STAGE_OFFSET && !_saveData->HasShownHighTierForcedPopup(id))
            candidates.push_back(&product);
    if (candidates.empty()) return {};
    engine::StableSort(candidates,
                       [](const auto* a, const auto* b) { return a->requiredStageId < b->requiredStageId; });
    return candidates.front()->productId;
}

void ClearPackageManager::MarkHighTierForcedPopupShown(const std::string& productId) {
    // An empty id is what GetNextHighTierForcedProductId returns for no offer, so its result can
    // be passed on unchecked.
    if (productId.empty()) return;
    _saveData->MarkHighTierForcedPopupShown(productId);
    Save();
}

// Refuses only an unknown product or one already bought; the stage condition is not asked again at
// this point.
void ClearPackageManager::PurchasePackage(const std::string& productId, bool showRewardPopup) {
    const ClearPackageProductData* product = GetProductData(productId);
    if (!product || IsPurchased(productId)) return;
    PackageGrant grant;
    for (const ClearPackageRewardData& row : product->rewards) {
        // A row that names both a chip and a currency gives the chip alone.
        if (row.IsChipReward())
            grant.AddChip(row.chipId);
        else if (row.IsCurrencyReward())
            grant.AddCurrency(row.GetCurrencyType(), row.amount, false);
    }
    // The purchase is recorded ahead of both signals, so a listener that asks CanPurchasePackage
    // gets false for this product.
    _saveData->AddPurchaseData({productId, PackageClock::ToStored(PackageClock::Now())});
    Save();
    grant.SaveChangedRecords();
    OnPackagePurchased.Emit(productId);
    OnPackageStateChanged.Emit();
    if (showRewardPopup)
        grant.ShowRewardPopup(UIText::Get("reward_received"),
                              UIText::Get(PackageGrant::kRewardDescriptionKey));
}

}  // namespace cb
