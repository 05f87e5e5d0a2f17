// What the equipment's battle getters read, taken whole: the worn items' attack, rarity, tier,
// lines and effect, each slot's enhancement level, the manager's tables and its resource service.
// Items are shared and changed in place (by the manager, and by tools and tests through the worn
// map's items), so a reader that keeps the getters' answers compares a stamp rather than relying
// on every writer to say so; the walk reads the same few fields the getters read, without their
// table look-ups.
#pragma once
#include <cstdint>
#include <vector>

#include "meta/equipment/equipment.h"

namespace cb {

class EquipmentManager;
class ResourceManager;

class EquipmentBattleStamp {
public:
    // True when what the battle getters of `equipment` read is what it was when the stamp was
    // taken of the same manager.
    bool Matches(const EquipmentManager& equipment) const;
    void Take(const EquipmentManager& equipment);
    void Clear();
    bool Taken() const { return _manager != nullptr; }

private:
    struct Item {
        EquipmentType slot = EquipmentType::Helmet;
        bool worn = false;  // an empty pointer in the slot
        EquipmentRarity rarity = EquipmentRarity::Common;
        EquipmentTier tier = EquipmentTier::Tier1;
        uint32_t attackBits = 0;
        bool hasEffect = false;
        EEquipmentEffectType effect = EEquipmentEffectType::None;
        size_t lineCount = 0;
    };
    struct Line {
        EquipmentBonusType stat = EquipmentBonusType::None;
        uint32_t valueBits = 0;
    };
    struct Level {
        EquipmentType slot = EquipmentType::Helmet;
        int32_t level = 0;
    };

    static Item ItemOf(EquipmentType slot, const Equipment* item);
    static Line LineOf(const EquipmentBonusOption& option);

    const EquipmentManager* _manager = nullptr;
    uint64_t _tablesVersion = 0;
    const ResourceManager* _resources = nullptr;
    uint64_t _assetsVersion = 0;
    std::vector<Item> _items;  // in the worn map's order
    std::vector<Line> _lines;  // every line of each item in turn
    std::vector<Level> _levels;
};

}  // namespace cb
