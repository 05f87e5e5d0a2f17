#include "player/currency/made_items.h"

#include "core/managers/managers.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

void SaveMadeItems(const std::vector<std::shared_ptr<Chip>>& chips,
                   const std::vector<std::shared_ptr<Equipment>>& equipment) {
    if (!chips.empty())
        if (auto chipService = Managers::Find<ChipManager>()) chipService->SaveChipDataAsync().Forget();
    if (!equipment.empty())
        if (auto gear = Managers::Find<EquipmentManager>()) gear->SaveEquipmentDataAsync().Forget();
}

}  // namespace cb
