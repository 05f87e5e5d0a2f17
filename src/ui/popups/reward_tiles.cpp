/*
 * Keeps one function pointer for each kind of reward tile and forwards a fill request to the
 * matching one. The registration objects write the pointers and the fill functions read them back
 * from the same shared record, so the code that builds the cells does not have to know the
 * features that draw them.
 */
#include "ui/popups/reward_tiles.h"

namespace cb {

namespace {

struct Fillers {
    reward_tiles::ChipTile chip = nullptr;
    reward_tiles::EquipmentTile equipment = nullptr;
    reward_tiles::ArkModuleTile arkModule = nullptr;
    reward_tiles::VanguardModuleTile vanguardModule = nullptr;
};

// Filled by static initialisers, so built on first use.
Fillers& Registered() {
    static Fillers fillers;
    return fillers;
}

}  // namespace

// The type of the function passed in picks the overload and so the slot. A slot holds one filler:
// a second registration of the same kind replaces the first.
RewardTileRegistration::RewardTileRegistration(reward_tiles::ChipTile fill) { Registered().chip = fill; }
RewardTileRegistration::RewardTileRegistration(reward_tiles::EquipmentTile fill) {
    Registered().equipment = fill;
}
RewardTileRegistration::RewardTileRegistration(reward_tiles::ArkModuleTile fill) {
    Registered().arkModule = fill;
}
RewardTileRegistration::RewardTileRegistration(reward_tiles::VanguardModuleTile fill) {
    Registered().vanguardModule = fill;
}

bool reward_tiles::FillChip(engine::Node& cell, const std::shared_ptr<Chip>& chip, RewardTileLook look) {
    // The pointer is tested first, so a kind without a filler answers false and no null pointer is
    // called.
    return Registered().chip && Registered().chip(cell, chip, look);
}

bool reward_tiles::FillEquipment(engine::Node& cell, const std::shared_ptr<Equipment>& piece,
                                 RewardTileLook look) {
    return Registered().equipment && Registered().equipment(cell, piece, look);
}

bool reward_tiles::FillArkModule(engine::Node& cell, const ArkModuleDataSO* module) {
    return Registered().arkModule && Registered().arkModule(cell, module);
}

bool reward_tiles::FillVanguardModule(engine::Node& cell, const VanguardModuleDataSO* module) {
    return Registered().vanguardModule && Registered().vanguardModule(cell, module);
}

}  // namespace cb
