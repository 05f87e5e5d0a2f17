// A made chip in the rewards popups: its inventory tile, which opens the chip's description.
#include "engine/scene/node.h"
#include "meta/chips/chip_inventory_item.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/reward_tiles.h"

namespace cb {

namespace {

bool FillChipTile(engine::Node& cell, const std::shared_ptr<Chip>& chip, RewardTileLook look) {
    auto* tile = cell.GetComponent<ChipInventoryItem>();
    if (!tile) return false;
    tile->Initialize(chip, true, false);
    if (look.specialBox) tile->SetSpecialBoxEffect(true);
    tile->OnChipClicked.Connect(tile, [](ChipInventoryItem* clicked) {
        ScreenRegistry::ShowByName("ChipDescriptionPopup", UIParams{clicked->GetChip()});
    });
    return true;
}

const RewardTileRegistration kChipTile(&FillChipTile);

}  // namespace

}  // namespace cb
