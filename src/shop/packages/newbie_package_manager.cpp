#include "shop/packages/newbie_package_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<NewbiePackageManager> kRow("NewbiePackageManager");
const SaveKindRecord<NewbiePackageSaveData> kKind(ESaveDataType::NewbiePackage);
const bool kAlias = (ResourceManager::RegisterAlias(std::string(NewbiePackageManager::JSON_PATH),
                                                    "tables/packages/NewbiePackage"),
                     true);

engine::Task<> ApplyNewbiePackages(std::shared_ptr<NewbiePackageSaveData> record) {
    if (auto packages = Managers::Find<NewbiePackageManager>(); packages && record)
        packages->LoadFromSaveData(record.get());
    co_return;
}
engine::Task<engine::AnyRecord> GatherNewbiePackages(engine::DateTime) {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) co_return engine::AnyRecord();
    co_return engine::ShareRecord(packages->GetSaveData());
}
constexpr int kApplyPlace = 72;
constexpr int kGatherPlace = 64;
const SaveApplyRegistration<NewbiePackageSaveData> kApply(ESaveDataType::NewbiePackage, kApplyPlace,
                                                          &ApplyNewbiePackages);
const SaveGatherRegistration kGather(ESaveDataType::NewbiePackage, kGatherPlace, &GatherNewbiePackages);

constexpr const char* kRewardTitleKey = "congratulations";
constexpr const char* kRewardDescriptionKey = "newbie_package_reward_desc";

bool Contains(const std::vector<int32_t>& days, int32_t day) {
    return std::ranges::find(days, day) != days.end();
}

}  // namespace

// ---------------------------------------------------------------- records

ECurrencyType NewbiePackageRewardData::GetCurrencyType() const {
    return engine::ParseEnum<ECurrencyType>(currencyType).value_or(ECurrencyType::None);
}

std::vector<NewbiePackageRewardData> NewbiePackageProductData::GetRewardsForDay(int32_t day) const {
    const auto* rows = rewardsByDay.Find(day);
    return rows ? *rows : std::vector<NewbiePackageRewardData>();
}

bool NewbiePackagePurchaseData::IsDayClaimed(int32_t day) const { return Contains(claimedDays, day); }

void NewbiePackagePurchaseData::ClaimDay(int32_t day) {
    if (!IsDayClaimed(day)) claimedDays.push_back(day);
}

// Every day from 1 to the number of days: a package whose days are 1, 2 and 5 never completes.
bool NewbiePackagePurchaseData::IsAllDaysClaimed(int32_t totalDays) const {
    if (static_cast<int32_t>(claimedDays.size()) < totalDays) return false;
    for (int32_t day = 1; day <= totalDays; ++day)
        if (!IsDayClaimed(day)) return false;
    return true;
}

NewbiePackagePurchaseData* NewbiePackageSaveData::GetPurchaseData(const std::string& productId) {
    for (NewbiePackagePurchaseData& entry : purchaseDataList)
        if (entry.productId == productId) return &entry;
    return nullptr;
}
const NewbiePackagePurchaseData* NewbiePackageSaveData::GetPurchaseData(const std::string& productId) const {
    return const_cast<NewbiePackageSaveData*>(this)->GetPurchaseData(productId);
}
void NewbiePackageSaveData::AddOrUpdatePurchaseData(NewbiePackagePurchaseData data) {
    std::erase_if(purchaseDataList, [&](const auto& entry) { return entry.productId == data.productId; });
    purchaseDataList.push_back(std::move(data));
}

// ---------------------------------------------------------------- start-up

engine::Task<> NewbiePackageManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    if (!_rowsGiven) {
        try {
            const std::string text = StaticTables::PackedText(JSON_PATH);
            if (!text.empty()) BuildProducts(engine::ReadJsonText<NewbiePackageJsonData>(text).datas);
        } catch (const std::exception& error) {
            engine::Log::Warn("the newbie packages did not load: {}", error.what());
        }
    }
    if (auto record = co_await LoadPackageRecordAsync<NewbiePackageSaveData>(ESaveDataType::NewbiePackage))
        LoadFromSaveData(record.get());
    co_await BaseManager::InitializeAsync();
}

void NewbiePackageManager::Cleanup() {
    BaseManager::Cleanup();
    OnPackagePurchased.Clear();
    OnRewardClaimed.Clear();
    OnPackageStateChanged.Clear();
}

void NewbiePackageManager::SetRows(const std::vector<NewbiePackageRewardData>& rows) {
    _rowsGiven = true;
    BuildProducts(rows);
}

void NewbiePackageManager::BuildProducts(const std::vector<NewbiePackageRewardData>& rows) {
    _productDataMap.Clear();
    for (const NewbiePackageRewardData& row : rows) {
        NewbiePackageProductData& product = _productDataMap[row.productId];
        product.productId = row.productId;
        product.rewardsByDay[row.days].push_back(row);
    }
}

void NewbiePackageManager::LoadFromSaveData(const NewbiePackageSaveData* saveData) {
    if (!saveData) return;
    _saveData = std::make_shared<NewbiePackageSaveData>(*saveData);
    OnPackageStateChanged.Emit();
}

engine::DateTime NewbiePackageManager::Now() const { return PackageClock::Now(); }

// ---------------------------------------------------------------- queries

std::vector<std::string> NewbiePackageManager::GetAllProductIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, product] : _productDataMap) ids.push_back(id);
    return ids;
}

int32_t NewbiePackageManager::GetPackageOrder(const std::string& productId) {
    return PackageClock::TrailingNumber(productId, kNoOrder);
}

bool NewbiePackageManager::IsProductUnlocked(const std::string& productId) const {
    const int32_t order = GetPackageOrder(productId);
    if (order < kBunkerPackageOrder) return true;
    if (order != kBunkerPackageOrder) return false;
    auto gate = Managers::Find<ContentUnlockManager>();
    return gate && gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade);
}

std::vector<std::string> NewbiePackageManager::GetUnlockedProductIds() const {
    std::vector<std::string> ids;
    for (const std::string& id : GetAllProductIds())
        if (IsProductUnlocked(id)) ids.push_back(id);
    return ids;
}

const NewbiePackageProductData* NewbiePackageManager::GetProductData(const std::string& productId) const {
    return _productDataMap.Find(productId);
}

bool NewbiePackageManager::IsDayClaimed(const std::string& productId, int32_t day) const {
    const NewbiePackagePurchaseData* purchase = _saveData->GetPurchaseData(productId);
    return purchase && purchase->IsDayClaimed(day);
}

std::optional<engine::DateTime> NewbiePackageManager::GetNextClaimTime(const std::string& productId,
                                                                       int32_t day) const {
    const NewbiePackagePurchaseData* purchase = _saveData->GetPurchaseData(productId);
    if (!purchase) return std::nullopt;
    return PackageClock::FromStored(purchase->purchaseUnixTime).AddDays(day - 1);
}

bool NewbiePackageManager::CanClaimDay(const std::string& productId, int32_t day) const {
    const NewbiePackagePurchaseData* purchase = _saveData->GetPurchaseData(productId);
    if (!purchase || purchase->IsDayClaimed(day)) return false;
    return Now() >= *GetNextClaimTime(productId, day);
}

std::vector<int32_t> NewbiePackageManager::GetClaimableDays(const std::string& productId) const {
    std::vector<int32_t> days;
    const NewbiePackageProductData* product = GetProductData(productId);
    if (!product || !IsPurchased(productId)) return days;
    for (const auto& [day, rows] : product->rewardsByDay)
        if (CanClaimDay(productId, day)) days.push_back(day);
    return days;
}

bool NewbiePackageManager::IsAllDaysClaimed(const std::string& productId) const {
    const NewbiePackageProductData* product = GetProductData(productId);
    const NewbiePackagePurchaseData* purchase = _saveData->GetPurchaseData(productId);
    return product && purchase && purchase->IsAllDaysClaimed(product->TotalDays());
}

bool NewbiePackageManager::IsAllPackagesPurchased() const {
    for (const std::string& id : GetUnlockedProductIds())
        if (!IsPurchased(id)) return false;
    return true;
}

bool NewbiePackageManager::IsAllPackagesCompleted() const {
    for (const std::string& id : GetUnlockedProductIds())
        if (!IsAllDaysClaimed(id)) return false;
    return true;
}

bool NewbiePackageManager::ShouldHidePackage(const std::string& productId) const {
    return IsPurchased(productId) && IsAllDaysClaimed(productId);
}

// ---------------------------------------------------------------- purchase and claims

void NewbiePackageManager::PurchasePackage(const std::string& productId) {
    if (IsPurchased(productId)) return;
    _saveData->AddOrUpdatePurchaseData({productId, PackageClock::ToStored(Now()), {}});
    SavePackageRecord(ESaveDataType::NewbiePackage, _saveData);
    OnPackagePurchased.Emit(productId);
    OnPackageStateChanged.Emit();
}

// A kit or a random chip or item opens into its goods; what the wallet made is what was granted.
void NewbiePackageManager::GrantRow(const NewbiePackageRewardData& row, PackageGrant& grant) {
    if (row.IsChipReward())
        grant.AddChip(row.chipId);
    else if (row.IsCurrencyReward())
        grant.AddCurrency(row.GetCurrencyType(), row.amount, false);
}

// The goods' records are queued ahead of the claimed day's, so a stored claim never outruns them.
engine::Task<> NewbiePackageManager::SaveClaimAsync(const PackageGrant& grant) {
    grant.SaveChangedRecords();
    return SavePackageRecordAsync(ESaveDataType::NewbiePackage, _saveData);
}

engine::Task<bool> NewbiePackageManager::ClaimDayReward(std::string productId, int32_t day,
                                                        bool showRewardPopup) {
    const NewbiePackageProductData* product = GetProductData(productId);
    if (!CanClaimDay(productId, day) || !product) co_return false;
    const std::vector<NewbiePackageRewardData> rows = product->GetRewardsForDay(day);
    if (rows.empty()) co_return false;
    PackageGrant grant;
    for (const NewbiePackageRewardData& row : rows) GrantRow(row, grant);
    _saveData->GetPurchaseData(productId)->ClaimDay(day);
    co_await SaveClaimAsync(grant);
    OnRewardClaimed.Emit(productId, day);
    OnPackageStateChanged.Emit();
    EventManager::Dispatch(GameEventType::NewbiePackageRewardClaimed);
    if (showRewardPopup)
        grant.ShowRewardPopup(UIText::Get(kRewardTitleKey), UIText::Get(kRewardDescriptionKey));
    co_return true;
}

engine::Task<bool> NewbiePackageManager::ClaimAllAvailableRewards(std::string productId,
                                                                  bool showRewardPopup) {
    const std::vector<int32_t> days = GetClaimableDays(productId);
    const NewbiePackageProductData* product = GetProductData(productId);
    if (days.empty() || !product) co_return false;
    PackageGrant grant;
    for (int32_t day : days) {
        for (const NewbiePackageRewardData& row : product->GetRewardsForDay(day)) GrantRow(row, grant);
        _saveData->GetPurchaseData(productId)->ClaimDay(day);
    }
    co_await SaveClaimAsync(grant);
    for (int32_t day : days) OnRewardClaimed.Emit(productId, day);
    OnPackageStateChanged.Emit();
    EventManager::Dispatch(GameEventType::NewbiePackageRewardClaimed);
    if (showRewardPopup)
        grant.ShowRewardPopup(UIText::Get(kRewardTitleKey), UIText::Get(kRewardDescriptionKey));
    co_return true;
}

}  // namespace cb
