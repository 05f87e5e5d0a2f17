#include "meta/chips/chip_inventory_item.h"

#include "core/managers/unbuilt.h"

namespace cb {

void ChipInventoryItem::Initialize(std::shared_ptr<Chip> chip, bool, bool) {
    UNBUILT("chip tiles");
    _chip = std::move(chip);
}

void ChipInventoryItem::SetSpecialBoxEffect(bool) { UNBUILT("chip tiles"); }
void ChipInventoryItem::SetDoubleRewardDisplay(bool) { UNBUILT("chip tiles"); }
engine::Task<> ChipInventoryItem::PlayDoubleIconBounceAsync() {
    UNBUILT("chip tiles");
    return engine::Task<>::Completed();
}
void ChipInventoryItem::UpdateQuantityDisplay(int) { UNBUILT("chip tiles"); }

}  // namespace cb
