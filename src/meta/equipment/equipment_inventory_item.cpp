#include "meta/equipment/equipment_inventory_item.h"

#include "core/managers/unbuilt.h"

namespace cb {

void EquipmentInventoryItem::Initialize(std::shared_ptr<Equipment> equipment, bool) {
    UNBUILT("equipment tiles");
    _equipment = std::move(equipment);
}

void EquipmentInventoryItem::SetSpecialBoxEffect(bool) { UNBUILT("equipment tiles"); }
void EquipmentInventoryItem::SetDoubleRewardDisplay(bool) { UNBUILT("equipment tiles"); }
engine::Task<> EquipmentInventoryItem::PlayDoubleIconBounceAsync() {
    UNBUILT("equipment tiles");
    return engine::Task<>::Completed();
}
void EquipmentInventoryItem::UpdateQuantityDisplay(int) { UNBUILT("equipment tiles"); }

}  // namespace cb
