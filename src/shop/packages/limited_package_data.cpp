/*
 * Keeps the player's limited package record as plain lists, with maps over them for lookup by
 * product id. The maps hold positions in the lists, so each method that adds or removes an indexed
 * entry rebuilds them, and the first lookup builds them if nobody has. Code that changes the
 * public lists directly has to call RebuildCache itself.
 */
#include "shop/packages/limited_package_data.h"

#include <algorithm>

namespace cb {

void LimitedPackageSaveData::RebuildCache() {
    _unlockIndex.clear();
    _purchaseIndex.clear();
    _expiredFailCounts.clear();
    // When a product is listed twice, the first unlock or purchase entry wins, whereas for failure
    // counts below the last one wins.
    for (size_t i = 0; i < unlockDataList.size(); ++i)
        _unlockIndex.try_emplace(unlockDataList[i].productId, i);
    for (size_t i = 0; i < purchaseDataList.size(); ++i)
        _purchaseIndex.try_emplace(purchaseDataList[i].productId, i);
    for (const LimitedPackageExpiredFailData& entry : expiredFailDataList)
        _expiredFailCounts[entry.productId] = entry.failCount;
    _cached = true;
}

void LimitedPackageSaveData::EnsureCacheInitialized() {
    if (!_cached) RebuildCache();
}

// The pointer leads into the list itself, so the caller can edit the entry, but adding or removing
// unlock data can make it invalid.
LimitedPackageUnlockData* LimitedPackageSaveData::GetUnlockData(const std::string& productId) {
    EnsureCacheInitialized();
    auto found = _unlockIndex.find(productId);
    return found == _unlockIndex.end() ? nullptr : &unlockDataList[found->second];
}

void LimitedPackageSaveData::AddUnlockData(LimitedPackageUnlockData data) {
    if (IsUnlocked(data.productId)) return;
    unlockDataList.push_back(std::move(data));
    RebuildCache();
}

void LimitedPackageSaveData::RemoveUnlockData(const std::string& productId) {
    std::erase_if(unlockDataList, [&](const auto& entry) { return entry.productId == productId; });
    // Erasing shifts the later entries, so their stored positions would be wrong without this.
    RebuildCache();
}

bool LimitedPackageSaveData::IsPurchased(const std::string& productId) {
    EnsureCacheInitialized();
    return _purchaseIndex.contains(productId);
}

void LimitedPackageSaveData::AddPurchaseData(LimitedPackagePurchaseData data) {
    if (IsPurchased(data.productId)) return;
    purchaseDataList.push_back(std::move(data));
    RebuildCache();
}

// Searches the list directly; the shown marks have no map, so changing them needs no rebuild.
bool LimitedPackageSaveData::HasShownUnlockPopup(const std::string& productId) const {
    return std::ranges::find(shownUnlockPopupProductIds, productId) != shownUnlockPopupProductIds.end();
}

void LimitedPackageSaveData::MarkUnlockPopupShown(const std::string& productId) {
    if (!HasShownUnlockPopup(productId)) shownUnlockPopupProductIds.push_back(productId);
}

void LimitedPackageSaveData::ClearUnlockPopupShown(const std::string& productId) {
    std::erase(shownUnlockPopupProductIds, productId);
}

// A product without an entry counts as 0, the same as one that never expired.
int32_t LimitedPackageSaveData::GetExpiredFailCount(const std::string& productId) {
    EnsureCacheInitialized();
    auto found = _expiredFailCounts.find(productId);
    return found == _expiredFailCounts.end() ? 0 : found->second;
}

void LimitedPackageSaveData::SetExpiredFailCount(const std::string& productId, int32_t failCount) {
    // Removing the old entry first keeps one count for each product.
    ClearExpiredFailCount(productId);
    expiredFailDataList.push_back({productId, failCount});
    RebuildCache();
}

void LimitedPackageSaveData::ClearExpiredFailCount(const std::string& productId) {
    std::erase_if(expiredFailDataList, [&](const auto& entry) { return entry.productId == productId; });
    RebuildCache();
}

}  // namespace cb
