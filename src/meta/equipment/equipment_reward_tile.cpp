// A made piece of gear in the rewards popups: its inventory tile, which opens the piece's detail.
#include "engine/scene/node.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/reward_tiles.h"

namespace cb {

namespace {

bool FillEquipmentTile(engine::Node& cell, const std::shared_ptr<Equipment>& piece, RewardTileLook look) {
    auto* tile = cell.GetComponent<EquipmentInventoryItem>();
    if (!tile) return false;
    tile->Initialize(piece, look.showRedDot);
    if (look.specialBox) tile->SetSpecialBoxEffect(true);
    tile->OnItemClicked.Connect(tile, [](std::shared_ptr<Equipment> clicked) {
        ScreenRegistry::ShowByName("EquipmentResultDetailPopup", UIParams{clicked});
    });
    return true;
}

const RewardTileRegistration kEquipmentTile(&FillEquipmentTile);

}  // namespace

}  // namespace cb
