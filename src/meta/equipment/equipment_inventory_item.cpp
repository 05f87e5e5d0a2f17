#include "meta/equipment/equipment_inventory_item.h"

#include "core/managers/unbuilt.h"

namespace cb {

void EquipmentInventoryItem::Initialize(std::shared_ptr<Equipment> equipment, bool) {
    UNBUILT("equipment tiles");
    _equipment = std::move(equipment);
}

void EquipmentInventoryItem::SetSpecialBoxEffect(bool) { UNBUILT("equipment tiles"); }

}  // namespace cb
