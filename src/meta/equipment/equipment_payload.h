// What an item's info display hands to the callbacks of its action buttons (equip, enhance,
// dismantle and the like).
#pragma once
#include <memory>

#include "ui/widgets/action_button.h"

namespace cb {

class Equipment;

struct EquipmentPayload : IActionPayload {
    explicit EquipmentPayload(std::shared_ptr<cb::Equipment> equipment) : Equipment(std::move(equipment)) {}
    std::shared_ptr<cb::Equipment> Equipment;
};

}  // namespace cb
