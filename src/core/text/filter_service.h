// The filters of the equipment and chip lists: an empty set of values imposes nothing, a non-empty
// one keeps the items whose property is in it, and all non-empty sets must hold. The result is a
// view that reads the options when it is walked; callers walk it at once into their lists.
#pragma once
#include <memory>
#include <ranges>
#include <set>

#include "core/data/shared_enums.h"

namespace cb {

enum class EquipmentTier : int32_t;

struct ChipFilterOptions {
    std::set<EquipmentType> EquipmentTypes;
    std::set<EUnitType> UnitTypes;
    bool IsEmpty() const { return EquipmentTypes.empty() && UnitTypes.empty(); }
};

struct EquipmentFilterOptions {
    std::set<EquipmentRarity> EquipmentRarities;
    std::set<EquipmentTier> EquipmentTiers;
    std::set<EquipmentType> EquipmentTypes;
    bool IsEmpty() const {
        return EquipmentRarities.empty() && EquipmentTiers.empty() && EquipmentTypes.empty();
    }
};

class FilterService {
public:
    // Whether the options keep one chip: it needs slotType and targetUnits.
    template <class ChipRecord>
    static bool KeepsChip(const ChipRecord& chip, const ChipFilterOptions& options) {
        if (options.IsEmpty()) return true;
        if (!options.EquipmentTypes.empty() && !options.EquipmentTypes.contains(chip.slotType)) return false;
        if (options.UnitTypes.empty()) return true;
        for (EUnitType unit : chip.targetUnits)
            if (options.UnitTypes.contains(unit)) return true;
        return false;
    }
    // Whether the options keep one item: it needs rarity, tier and equipmentType.
    template <class EquipmentRecord>
    static bool KeepsEquipment(const EquipmentRecord& equipment, const EquipmentFilterOptions& options) {
        if (options.IsEmpty()) return true;
        return (options.EquipmentRarities.empty() || options.EquipmentRarities.contains(equipment.rarity)) &&
               (options.EquipmentTiers.empty() || options.EquipmentTiers.contains(equipment.tier)) &&
               (options.EquipmentTypes.empty() || options.EquipmentTypes.contains(equipment.equipmentType));
    }

    // The items may be records or (shared) pointers to them; with no options nothing is read of them.
    template <class Range>
    static auto ApplyChipFilter(Range& chips, const ChipFilterOptions& options) {
        return std::views::filter(chips, [&options](const auto& item) {
            return options.IsEmpty() || KeepsChip(Deref(item), options);
        });
    }
    template <class Range>
    static auto ApplyEquipmentFilter(Range& items, const EquipmentFilterOptions& options) {
        return std::views::filter(items, [&options](const auto& item) {
            return options.IsEmpty() || KeepsEquipment(Deref(item), options);
        });
    }

private:
    template <class T>
    static const T& Deref(const T& item) {
        return item;
    }
    template <class T>
    static const T& Deref(const std::shared_ptr<T>& item) {
        return *item;
    }
    template <class T>
    static const T& Deref(T* item) {
        return *item;
    }
};

}  // namespace cb
