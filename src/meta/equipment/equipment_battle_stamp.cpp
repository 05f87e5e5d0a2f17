#include "meta/equipment/equipment_battle_stamp.h"

#include <bit>

#include "core/assets/cached_assets_version.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

EquipmentBattleStamp::Item EquipmentBattleStamp::ItemOf(EquipmentType slot, const Equipment* item) {
    Item out;
    out.slot = slot;
    if (!item) return out;
    out.worn = true;
    out.rarity = item->rarity;
    out.tier = item->tier;
    out.attackBits = std::bit_cast<uint32_t>(item->attackPower);
    out.hasEffect = item->equipmentEffect.has_value();
    if (out.hasEffect) out.effect = item->equipmentEffect->effectType;
    out.lineCount = item->bonusOptions.size();
    return out;
}

EquipmentBattleStamp::Line EquipmentBattleStamp::LineOf(const EquipmentBonusOption& option) {
    return {option.statType, std::bit_cast<uint32_t>(option.value)};
}

bool EquipmentBattleStamp::Matches(const EquipmentManager& equipment) const {
    if (_manager != &equipment || _tablesVersion != equipment._battleTablesVersion.Value() ||
        _resources != equipment.Resources() || _assetsVersion != CachedAssetsVersion())
        return false;
    if (equipment._equippedItems.size() != _items.size() ||
        equipment._enhancementData.enhancements.size() != _levels.size())
        return false;
    size_t item = 0, line = 0;
    for (const auto& [slot, worn] : equipment._equippedItems) {
        if (!(ItemOf(slot, worn.get()) == _items[item++])) return false;
        if (!worn) continue;
        for (const EquipmentBonusOption& option : worn->bonusOptions)
            if (!(LineOf(option) == _lines[line++])) return false;
    }
    size_t level = 0;
    for (const EquipmentEnhancement& entry : equipment._enhancementData.enhancements)
        if (!(Level{entry.equipmentType, entry.enhancementLevel} == _levels[level++])) return false;
    return true;
}

void EquipmentBattleStamp::Take(const EquipmentManager& equipment) {
    Clear();
    _manager = &equipment;
    _tablesVersion = equipment._battleTablesVersion.Value();
    _resources = equipment.Resources();
    _assetsVersion = CachedAssetsVersion();
    for (const auto& [slot, worn] : equipment._equippedItems) {
        _items.push_back(ItemOf(slot, worn.get()));
        if (!worn) continue;
        for (const EquipmentBonusOption& option : worn->bonusOptions) _lines.push_back(LineOf(option));
    }
    for (const EquipmentEnhancement& entry : equipment._enhancementData.enhancements)
        _levels.push_back({entry.equipmentType, entry.enhancementLevel});
}

void EquipmentBattleStamp::Clear() {
    _manager = nullptr;
    _items.clear();
    _lines.clear();
    _levels.clear();
}

}  // namespace cb
