// A granted duel module in the rewards popup: the Ark's module icon in the art the duel gives it,
// which opens the module's detail.
#include "engine/scene/node.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/vanguard/vanguard_module_art_map.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/reward_tiles.h"

namespace cb {

namespace {

bool FillVanguardModuleTile(engine::Node& cell, const VanguardModuleDataSO* module) {
    auto* icon = cell.GetComponent<ArkModuleIconSlot>();
    if (!icon || !module) return false;
    const int32_t art = VanguardModuleArtMap::GetArkIconId(module->moduleId);
    icon->InitWithArt(art, true);
    icon->OnClicked.Connect(
        icon, [module, art] { ScreenRegistry::ShowByName("ArkModuleDetailPopup", UIParams{module, art}); });
    return true;
}

const RewardTileRegistration kVanguardModuleTile(&FillVanguardModuleTile);

}  // namespace

}  // namespace cb
