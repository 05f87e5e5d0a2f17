// One owned piece of equipment, its random bonus lines and its special effect, and the enhancement
// level that each of the six slots carries. Items are shared by reference (the worn map, the
// inventory, screens and payloads hold the same object) and changed in place by the manager; the
// records only hold data and a few reads.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

// The stat of one bonus line; None marks an empty line.
CB_ENUM(EquipmentBonusType, int32_t, None = 0, MarineAttack = 1, MarauderAttack = 2, DrFrostAttack = 3,
        TurretAttack = 4, VesselAttack = 5, DragoonAttack = 6, CarrierAttack = 7, ArchonAttack = 8,
        TemplerAttack = 9, NinjaAttack = 10, ThorAttack = 11, AirManAttack = 12, HumanAttack = 13,
        MachineAttack = 14, NatureAttack = 15, AlienAttack = 16, AncientAttack = 17, AllUnitsAttack = 18)

CB_ENUM(EEquipmentEffectType, int32_t, None = 0, UnitFamilyTwoDeployDamageHuman = 1,
        UnitFamilyTwoDeployDamageMachine = 2, UnitFamilyTwoDeployDamageAlien = 3,
        UnitFamilyTwoDeployDamageNature = 4, UnitFamilyTwoDeployDamageAncient = 5, NormalEliteStageDamage = 6,
        HumanTypeThroughDamage = 7, MachineTypeThroughDamage = 8, AlienTypeThroughDamage = 9,
        NatureTypeThroughDamage = 10, AncientTypeThroughDamage = 11, CurrentPartBonusStatAdd = 12,
        Level18AllUnitCooldown = 13, CardChoiceAdd = 14, NormalEliteStageExpAdd = 15,
        HighestStarUnitCooldown = 16)

struct EquipmentBonusOption {
    EquipmentBonusType statType = EquipmentBonusType::None;
    float value = 0;  // flat attack points
};

struct EquipmentEffectInstance {
    int32_t id = 0;  // the effect row's id; below 1 means not resolved yet
    EEquipmentEffectType effectType = EEquipmentEffectType::None;
};

class Equipment {
public:
    // A new id and nothing else set: for code that copies every field in right after.
    Equipment();
    // A new id, one copy, and line 0 typed by `bonusType` (None leaves the lines empty).
    Equipment(EquipmentRarity rarity, EquipmentType type, EquipmentTier tier, EquipmentBonusType bonusType);

    std::string equipmentId;
    EquipmentRarity rarity = EquipmentRarity::Common;
    EquipmentType equipmentType = EquipmentType::Helmet;
    EquipmentTier tier = EquipmentTier::Tier1;
    float attackPower = 0;
    std::vector<EquipmentBonusOption> bonusOptions;
    std::optional<EquipmentEffectInstance> equipmentEffect;
    std::string iconPath;
    std::string rarityFramePath;
    int32_t quantity = 1;               // copies this inventory entry stands for
    int32_t accumulatedRefineCost = 0;  // reforge currency spent by refinement and promotion
    int32_t accumulatedPromotionStone = 0;

    // Raised by SetLocked when the lock changes.
    engine::Signal<bool> OnLockStateChanged;
    bool IsLocked() const { return _isLocked; }
    void SetLocked(bool locked);

    EquipmentBonusType GetOptionStat(int32_t index) const;
    float GetOptionValue(int32_t index) const;
    void SetOptionStat(int32_t index, EquipmentBonusType stat);
    void SetOptionValue(int32_t index, float value);

    // The two-line view of older records, presets, battle bonuses and detail screens.
    EquipmentBonusType bonusType() const { return GetOptionStat(0); }
    float bonusValue() const { return GetOptionValue(0); }
    EquipmentBonusType secondaryBonusType() const { return GetOptionStat(1); }
    float secondaryBonusValue() const { return GetOptionValue(1); }
    void SetBonusType(EquipmentBonusType stat) { SetOptionStat(0, stat); }
    void SetBonusValue(float value) { SetOptionValue(0, value); }
    void SetSecondaryBonusType(EquipmentBonusType stat) { SetOptionStat(1, stat); }
    void SetSecondaryBonusValue(float value) { SetOptionValue(1, value); }

    float GetTotalBonusValue() const;
    float GetTotalSecondaryBonusValue() const { return GetOptionValue(1); }
    float GetTotalAttackPower() const { return attackPower; }
    int32_t GetEffectiveBonusOptionCount() const;
    // The star count: typed lines at or above the bonus maximum of the tier and rarity.
    int32_t GetMaxedBonusCount() const;
    bool IsPlaceholder() const { return tier == EquipmentTier::Tier0; }

    // Same low rarity (Rare or below), slot, tier and lock; lines and effect are not compared.
    bool CanStackWith(const Equipment* other) const;
    // A copy with a new id; lock listeners are not copied.
    std::shared_ptr<Equipment> Clone() const;

    std::string GetRarityDisplayName() const;
    std::string GetTypeDisplayName() const;
    std::string equipmentName() const;
    std::string GetBonusTypeDisplayName() const;
    std::string GetSecondaryBonusTypeDisplayName() const;

    // A fresh random id in the 36-character form.
    static std::string NewId();

private:
    void EnsureOption(int32_t index);

    bool _isLocked = false;
};

// The enhancement of one slot: it belongs to the slot and stays when the worn item changes.
class EquipmentEnhancement {
public:
    static constexpr int32_t kConstructedMaxLevel = 99;

    EquipmentEnhancement() = default;
    EquipmentEnhancement(EquipmentType type, int32_t level);

    EquipmentType equipmentType = EquipmentType::Helmet;
    int32_t enhancementLevel = 0;
    // The gold and kit amounts of the current level's row, filled lazily.
    engine::OrderedMap<ECurrencyType, int32_t> enhancementCost;

    bool LevelUp(int32_t maxLevel);
    void UpdateCost();
    int32_t GetGoldCost();
    int32_t GetKitCost();
    float GetEnhancementAttackBonus() const;

private:
    int32_t CachedOrRowCost(ECurrencyType currency, bool gold);
};

class EquipmentEnhancementData {
public:
    static constexpr int32_t kMaxStoredLevel = 100;

    // One entry per slot in value order, each at level 0.
    EquipmentEnhancementData();

    std::vector<EquipmentEnhancement> enhancements;

    // The slot's entry, created at level 0 when missing.
    EquipmentEnhancement& GetEnhancement(EquipmentType type);
    int32_t GetEnhancementLevel(EquipmentType type) { return GetEnhancement(type).enhancementLevel; }
    int32_t GetEnhancementGoldCost(EquipmentType type) { return GetEnhancement(type).GetGoldCost(); }
    int32_t GetEnhancementKitCost(EquipmentType type) { return GetEnhancement(type).GetKitCost(); }
    float GetEnhancementAttackBonus(EquipmentType type) {
        return GetEnhancement(type).GetEnhancementAttackBonus();
    }
    static float GetEnhancementAttackBonusOfLevel(int32_t level);
    bool EnhanceEquipment(EquipmentType type, int32_t maxLevel) {
        return GetEnhancement(type).LevelUp(maxLevel);
    }
    // Clamped to 0..100; the cost cache is left as it is.
    void SetEnhancementLevel(EquipmentType type, int32_t level);
};

struct EquipmentTypeExtensions {
    // The localized slot name; a value outside the six gives its number.
    static std::string GetEquipmentTypeName(EquipmentType type);
    static std::string_view NameKey(EquipmentType type);
    static std::string_view RarityNameKey(EquipmentRarity rarity);
};

}  // namespace cb
