// The reforge offers: their tracks and conditions, the designers' configuration that lists them,
// the reforge table's rows and the player's progress record.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// Each track shows at most one offer at a time.
CB_ENUM(EReforgeTrack, int32_t, Normal = 0, Special = 1, Promotion = 2, LuckyDungeon = 3)

CB_ENUM(EReforgeUnlockCondition, int32_t, None = 0, Login = 1, CumulativeRefineCount = 2,
        SessionRefineStoneSpent = 3, ReforgeStoneBelowOnLogin = 4, AcquireTier = 5, AcquireTierRarity = 6,
        AcquireRarity = 7, RefineTierRarity = 8, StarOnTier = 9, EffectRefined = 10, RefineAcquiredTier = 11,
        LuckyDungeonStageClear = 12, RefineTierRarityCount = 13)

// One configured offer; within its track the highest satisfied numbering is shown.
struct ReforgeUnlockEntry {
    std::string productId;
    int32_t numbering = 1;
    EReforgeTrack track = EReforgeTrack::Normal;
    EReforgeUnlockCondition condition = EReforgeUnlockCondition::None;
    int32_t threshold = 0;
    EquipmentTier minTier = EquipmentTier::Tier1;
    EquipmentRarity minRarity = EquipmentRarity::Common;
    int32_t maxReforgeStone = 0;  // satisfied only below this many owned stones; 0 for no cap
    int32_t minPlayerLevel = 0;
    int32_t maxPlayerLevel = 0;
    std::string levelGateOverrideProductId;
    FIELDS(productId, numbering, track, condition, threshold, minTier, minRarity, maxReforgeStone,
           minPlayerLevel, maxPlayerLevel, levelGateOverrideProductId)
};

// Shared by the reforge manager, the limited packages and their popup.
struct ReforgePackageConfigSO {
    std::string _normalBgSprite;
    std::string _specialBgSprite;
    std::string _promotionBgSprite;
    engine::Color _normalTitleTopColor{0.651f, 0.957f, 0.961f, 1};
    engine::Color _normalTitleBottomColor{1, 1, 1, 1};
    engine::Color _specialTitleTopColor{1, 0, 0, 1};
    engine::Color _specialTitleBottomColor{1, 1, 1, 1};
    engine::Color _promotionTitleTopColor{1, 0.84f, 0.2f, 1};
    engine::Color _promotionTitleBottomColor{1, 1, 1, 1};
    std::string _normalTitleKey = "bd_package_reforge";
    std::string _specialTitleKey = "bd_package_reforge_special";
    std::string _promotionTitleKey = "bd_package_promotion";
    std::string _luckyDungeonTitleKey = "bd_package_luckydungeon";
    std::string _discountLabelTemplate;  // a template carrying DiscountLabel
    engine::Vec2 _discountLabelOffset{0, 0};
    float _discountLabelScale = 1.4f;
    int32_t _normalDurationHours = 24;
    int32_t _specialDurationHours = 1;
    int32_t _promotionDurationHours = 24;
    int32_t _reShowPopupChancePercent = 50;
    int32_t _reShowFailCooldownHours = 24;
    EquipmentRarity _minOwnedRarityGate = EquipmentRarity::Epic;
    std::vector<ReforgeUnlockEntry> _unlockEntries;
    FIELDS(_normalBgSprite, _specialBgSprite, _promotionBgSprite, _normalTitleTopColor,
           _normalTitleBottomColor, _specialTitleTopColor, _specialTitleBottomColor, _promotionTitleTopColor,
           _promotionTitleBottomColor, _normalTitleKey, _specialTitleKey, _promotionTitleKey,
           _luckyDungeonTitleKey, _discountLabelTemplate, _discountLabelOffset, _discountLabelScale,
           _normalDurationHours, _specialDurationHours, _promotionDurationHours, _reShowPopupChancePercent,
           _reShowFailCooldownHours, _minOwnedRarityGate, _unlockEntries)

    int32_t GetDurationHours(EReforgeTrack track) const;
    const std::string& GetTitleKey(EReforgeTrack track) const;
    const std::string& GetBgSprite(EReforgeTrack track) const;
    // The first entry of the id; none for an empty id.
    const ReforgeUnlockEntry* GetUnlockEntry(const std::string& productId) const;
};

struct ReforgePackageData {
    int32_t index = 0;
    std::string productId;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    int32_t label = 0;  // the discount percent; 0 or less for none
    FIELDS(index, productId, currencyType, amount, label)
};
struct ReforgePackageJsonData {
    std::vector<ReforgePackageData> datas;
    FIELDS(datas)
};

struct ReforgeRefineBaseline {
    std::string productId;
    int32_t baseline = 0;
    FIELDS(productId, baseline)
};
struct ReforgeReShowCooldown {
    std::string productId;
    int64_t reEvaluateAtSec = 0;  // seconds since 0001-01-01, not Unix seconds
    FIELDS(productId, reEvaluateAtSec)
};
struct ReforgeRefineQualifiedCount {
    std::string productId;
    int32_t count = 0;
    FIELDS(productId, count)
};

// Kind ReforgePackage. Every list holds one entry per product id at most.
struct ReforgePackageSaveData {
    int32_t cumulativeRefineCount = 0;
    std::vector<ReforgeRefineBaseline> refineCountBaselines;
    std::vector<std::string> everShownProductIds;
    std::vector<ReforgeReShowCooldown> reShowCooldowns;
    std::vector<ReforgeRefineQualifiedCount> refineQualifiedCounts;
    std::vector<std::string> satisfiedProductIds;
    std::string activeNormalProductId;
    std::string activeSpecialProductId;
    std::string activePromotionProductId;
    std::string activeLuckyDungeonProductId;
    FIELDS(cumulativeRefineCount, refineCountBaselines, everShownProductIds, reShowCooldowns,
           refineQualifiedCounts, satisfiedProductIds, activeNormalProductId, activeSpecialProductId,
           activePromotionProductId, activeLuckyDungeonProductId)

    void IncrementRefineCount() { ++cumulativeRefineCount; }
    int32_t GetRefineBaseline(const std::string& productId) const;
    void SetRefineBaseline(const std::string& productId, int32_t baseline);
    bool HasEverShown(const std::string& productId) const;
    void MarkEverShown(const std::string& productId);
    int64_t GetReShowCooldownUntil(const std::string& productId) const;
    void SetReShowCooldownUntil(const std::string& productId, int64_t seconds);
    void ClearReShowCooldown(const std::string& productId);
    int32_t GetRefineQualifiedCount(const std::string& productId) const;
    void IncrementRefineQualifiedCount(const std::string& productId);
    bool RemoveRefineQualifiedCount(const std::string& productId);
    bool AddSatisfied(const std::string& productId);
    bool RemoveSatisfied(const std::string& productId);
    const std::string& GetActive(EReforgeTrack track) const;
    void SetActive(EReforgeTrack track, const std::string& productId);
};

}  // namespace cb
