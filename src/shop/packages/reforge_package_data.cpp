#include "shop/packages/reforge_package_data.h"

#include <algorithm>

namespace cb {

namespace {

template <class List>
auto FindEntry(List& list, const std::string& productId) {
    return std::ranges::find_if(list, [&](const auto& entry) { return entry.productId == productId; });
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::ranges::find(list, id) != list.end();
}

}  // namespace

int32_t ReforgePackageConfigSO::GetDurationHours(EReforgeTrack track) const {
    switch (track) {
        case EReforgeTrack::Promotion:
            return _promotionDurationHours;
        case EReforgeTrack::Special:
            return _specialDurationHours;
        default:
            return _normalDurationHours;
    }
}

const std::string& ReforgePackageConfigSO::GetTitleKey(EReforgeTrack track) const {
    switch (track) {
        case EReforgeTrack::LuckyDungeon:
            return _luckyDungeonTitleKey;
        case EReforgeTrack::Promotion:
            return _promotionTitleKey;
        case EReforgeTrack::Special:
            return _specialTitleKey;
        default:
            return _normalTitleKey;
    }
}

const std::string& ReforgePackageConfigSO::GetBgSprite(EReforgeTrack track) const {
    switch (track) {
        case EReforgeTrack::Promotion:
            return _promotionBgSprite;
        case EReforgeTrack::Special:
            return _specialBgSprite;
        default:
            return _normalBgSprite;
    }
}

const ReforgeUnlockEntry* ReforgePackageConfigSO::GetUnlockEntry(const std::string& productId) const {
    if (productId.empty()) return nullptr;
    auto found = FindEntry(_unlockEntries, productId);
    return found == _unlockEntries.end() ? nullptr : &*found;
}

int32_t ReforgePackageSaveData::GetRefineBaseline(const std::string& productId) const {
    auto found = FindEntry(refineCountBaselines, productId);
    return found == refineCountBaselines.end() ? 0 : found->baseline;
}

void ReforgePackageSaveData::SetRefineBaseline(const std::string& productId, int32_t baseline) {
    if (productId.empty()) return;
    auto found = FindEntry(refineCountBaselines, productId);
    if (found != refineCountBaselines.end())
        found->baseline = baseline;
    else
        refineCountBaselines.push_back({productId, baseline});
}

bool ReforgePackageSaveData::HasEverShown(const std::string& productId) const {
    return Contains(everShownProductIds, productId);
}

void ReforgePackageSaveData::MarkEverShown(const std::string& productId) {
    if (!productId.empty() && !HasEverShown(productId)) everShownProductIds.push_back(productId);
}

int64_t ReforgePackageSaveData::GetReShowCooldownUntil(const std::string& productId) const {
    auto found = FindEntry(reShowCooldowns, productId);
    return found == reShowCooldowns.end() ? 0 : found->reEvaluateAtSec;
}

void ReforgePackageSaveData::SetReShowCooldownUntil(const std::string& productId, int64_t seconds) {
    if (productId.empty()) return;
    auto found = FindEntry(reShowCooldowns, productId);
    if (found != reShowCooldowns.end())
        found->reEvaluateAtSec = seconds;
    else
        reShowCooldowns.push_back({productId, seconds});
}

void ReforgePackageSaveData::ClearReShowCooldown(const std::string& productId) {
    std::erase_if(reShowCooldowns, [&](const auto& entry) { return entry.productId == productId; });
}

int32_t ReforgePackageSaveData::GetRefineQualifiedCount(const std::string& productId) const {
    auto found = FindEntry(refineQualifiedCounts, productId);
    return found == refineQualifiedCounts.end() ? 0 : found->count;
}

void ReforgePackageSaveData::IncrementRefineQualifiedCount(const std::string& productId) {
    if (productId.empty()) return;
    auto found = FindEntry(refineQualifiedCounts, productId);
    if (found != refineQualifiedCounts.end())
        ++found->count;
    else
        refineQualifiedCounts.push_back({productId, 1});
}

bool ReforgePackageSaveData::RemoveRefineQualifiedCount(const std::string& productId) {
    return std::erase_if(refineQualifiedCounts,
                         [&](const auto& entry) { return entry.productId == productId; }) > 0;
}

bool ReforgePackageSaveData::AddSatisfied(const std::string& productId) {
    if (productId.empty() || Contains(satisfiedProductIds, productId)) return false;
    satisfiedProductIds.push_back(productId);
    return true;
}

bool ReforgePackageSaveData::RemoveSatisfied(const std::string& productId) {
    return std::erase(satisfiedProductIds, productId) > 0;
}

const std::string& ReforgePackageSaveData::GetActive(EReforgeTrack track) const {
    switch (track) {
        case EReforgeTrack::Special:
            return activeSpecialProductId;
        case EReforgeTrack::Promotion:
            return activePromotionProductId;
        case EReforgeTrack::LuckyDungeon:
            return activeLuckyDungeonProductId;
        default:
            return activeNormalProductId;
    }
}

void ReforgePackageSaveData::SetActive(EReforgeTrack track, const std::string& productId) {
    switch (track) {
        case EReforgeTrack::Special:
            activeSpecialProductId = productId;
            break;
        case EReforgeTrack::Promotion:
            activePromotionProductId = productId;
            break;
        case EReforgeTrack::LuckyDungeon:
            activeLuckyDungeonProductId = productId;
            break;
        default:
            activeNormalProductId = productId;
            break;
    }
}

}  // namespace cb
