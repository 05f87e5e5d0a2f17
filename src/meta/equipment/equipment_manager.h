// The player's six equipment slots and stacked inventory, with the upgrade operations.
#pragma once
#include <memory>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class Equipment;

class EquipmentManager : public BaseManager {
public:
    // UNBUILT("equipment"): nothing is equipped yet, so nothing can be enhanced.
    bool CheckAvailableEnhancements() const { return false; }
    std::shared_ptr<Equipment> GetEquippedItem(EquipmentType) const { return nullptr; }
};

}  // namespace cb
