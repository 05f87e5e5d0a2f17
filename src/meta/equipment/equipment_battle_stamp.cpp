/*
 * Takes a snapshot of the equipment state and later tells whether the live state still equals it.
 * Take records the manager, its table and asset versions, the worn items with their bonus lines,
 * and the slot levels; Matches walks the same collections in the same order and stops at the first
 * difference. The lines of all items lie in one flat list, divided by each item's line count.
 * Clear leaves a stamp that matches no manager.
 */
#include "meta/equipment/equipment_battle_stamp.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/assets/resource_manager.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

EquipmentBattleStamp::Item EquipmentBattleStamp::ItemOf(EquipmentType slot, const Equipment* item) {
    Item out;
    out.slot = slot;
    // An empty slot still yields an entry, so the stamp has as many items as the worn map.
    if (!item) return out;
    out.worn = true;
    out.rarity = item->rarity;
    out.tier = item->tier;
    // Floats are held as bits, so the comparison is exact: 0.0 and -0.0 differ, and a NaN equals
    // itself.
    out.attackBits = std::bit_cast<uint32_t>(item->attackPower);
    out.hasEffect = item->equipmentEffect.has_value();
    if (out.hasEffect) out.effect = item->equipmentEffect->effectType;
    out.lineCount = item->bonusOptions.size();
    return out;
}

EquipmentBattleStamp::Line EquipmentBattleStamp::LineOf(const EquipmentBonusOption& option) {
    return {option.statType, std::bit_cast<uint32_t>(option.value)};
}

// Asked at every hit: each field is compared as it is read, and the first difference ends it.
bool EquipmentBattleStamp::Matches(const EquipmentManager& equipment) const {
    // A stamp's line has an item's line's layout, its value as bits: equal bytes, equal lines.
    static_assert(std::is_trivially_copyable_v<EquipmentBonusOption> &&
                  sizeof(Line) == sizeof(EquipmentBonusOption) &&
                  offsetof(Line, stat) == offsetof(EquipmentBonusOption, statType) &&
                  offsetof(Line, valueBits) == offsetof(EquipmentBonusOption, value));
    // A cleared stamp fails here on its null manager. The cache version is read through _resources
    // only after that pointer has proved equal to the manager's current one.
    if (_manager != &equipment || _tablesVersion != equipment._battleTablesVersion.Value() ||
        _resources != equipment.Resources() || (_resources && _assetsVersion != _resources->CacheVersion()))
        return false;
    // Equal sizes keep the item and level pointers below within their arrays.
    if (equipment._equippedItems.size() != _items.size() ||
        equipment._enhancementData.enhancements.size() != _levels.size())
        return false;
    const Item* item = _items.data();
    const Line* line = _lines.data();
    const Line* const linesEnd = line + _lines.size();
    for (const auto& [slot, worn] : equipment._equippedItems) {
        const Item& was = *item++;
        const Equipment* now = worn.get();
        // Entries are compared by position, so the slot must match as well as the item.
        if (was.slot != slot || was.worn != (now != nullptr)) return false;
        // Take stores no lines for an empty slot, so the line pointer stays where it is.
        if (!now) continue;
        // The last test keeps the memcmp below inside the flat list.
        if (was.rarity != now->rarity || was.tier != now->tier ||
            was.attackBits != std::bit_cast<uint32_t>(now->attackPower) ||
            was.hasEffect != now->equipmentEffect.has_value() ||
            (was.hasEffect && was.effect != now->equipmentEffect->effectType) ||
            was.lineCount != now->bonusOptions.size() || static_cast<size_t>(linesEnd - line) < was.lineCount)
            return false;
        // A line's stat and its value's bits, as the stamp holds them.
        if (was.lineCount > 0 &&
            std::memcmp(line, now->bonusOptions.data(), was.lineCount * sizeof(Line)) != 0)
            return false;
        line += was.lineCount;
    }
    const Level* level = _levels.data();
    for (const EquipmentEnhancement& entry : equipment._enhancementData.enhancements) {
        if (level->slot != entry.equipmentType || level->level != entry.enhancementLevel) return false;
        ++level;
    }
    return true;
}

void EquipmentBattleStamp::Take(const EquipmentManager& equipment) {
    // The lists are appended to below, so an earlier snapshot has to be emptied first.
    Clear();
    _manager = &equipment;
    _tablesVersion = equipment._battleTablesVersion.Value();
    _resources = equipment.Resources();
    _assetsVersion = _resources ? _resources->CacheVersion() : 0;
    for (const auto& [slot, worn] : equipment._equippedItems) {
        _items.push_back(ItemOf(slot, worn.get()));
        if (!worn) continue;
        // Lines go in worn-map order, item after item, which is the order Matches reads them back.
        for (const EquipmentBonusOption& option : worn->bonusOptions) _lines.push_back(LineOf(option));
    }
    for (const EquipmentEnhancement& entry : equipment._enhancementData.enhancements)
        _levels.push_back({entry.equipmentType, entry.enhancementLevel});
}

void EquipmentBattleStamp::Clear() {
    // The null manager alone invalidates the stamp, so the versions can stay. Clearing the vectors
    // keeps their capacity for the next Take.
    _manager = nullptr;
    _items.clear();
    _lines.clear();
    _levels.clear();
}

}  // namespace cb
