// A granted Ark module in the rewards popup: its icon, which opens the module's detail.
#include "engine/scene/node.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/reward_tiles.h"

namespace cb {

namespace {

bool FillArkModuleTile(engine::Node& cell, const ArkModuleDataSO* module) {
    auto* icon = cell.GetComponent<ArkModuleIconSlot>();
    if (!icon) return false;
    icon->Init(module, true);
    icon->OnClicked.Connect(
        icon, [module] { ScreenRegistry::ShowByName("ArkModuleDetailPopup", UIParams{module}); });
    return true;
}

const RewardTileRegistration kArkModuleTile(&FillArkModuleTile);

}  // namespace

}  // namespace cb
