// How the rewards popups show what a grant made: a chip, a piece of gear, a module of the Ark or of
// the duel mode. Each tile is its feature's; the feature registers how it fills a cell made from
// the popup's template, and what a tap on it opens. A filler answers false when the cell holds no
// tile of its kind, and a kind that nobody registered shows nothing.
//
//     const RewardTileRegistration kChipTile(&FillChipTile);
#pragma once
#include <memory>

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class Chip;
class Equipment;
struct ArkModuleDataSO;
struct VanguardModuleDataSO;

struct RewardTileLook {
    // The glow of what a special box gave.
    bool specialBox = false;
    // A piece of gear marks whether it would be worn over what is.
    bool showRedDot = false;
};

namespace reward_tiles {
using ChipTile = bool (*)(engine::Node& cell, const std::shared_ptr<Chip>& chip, RewardTileLook look);
using EquipmentTile = bool (*)(engine::Node& cell, const std::shared_ptr<Equipment>& piece,
                               RewardTileLook look);
using ArkModuleTile = bool (*)(engine::Node& cell, const ArkModuleDataSO* module);
using VanguardModuleTile = bool (*)(engine::Node& cell, const VanguardModuleDataSO* module);

bool FillChip(engine::Node& cell, const std::shared_ptr<Chip>& chip, RewardTileLook look);
bool FillEquipment(engine::Node& cell, const std::shared_ptr<Equipment>& piece, RewardTileLook look);
bool FillArkModule(engine::Node& cell, const ArkModuleDataSO* module);
bool FillVanguardModule(engine::Node& cell, const VanguardModuleDataSO* module);
}  // namespace reward_tiles

class RewardTileRegistration {
public:
    explicit RewardTileRegistration(reward_tiles::ChipTile fill);
    explicit RewardTileRegistration(reward_tiles::EquipmentTile fill);
    explicit RewardTileRegistration(reward_tiles::ArkModuleTile fill);
    explicit RewardTileRegistration(reward_tiles::VanguardModuleTile fill);
};

}  // namespace cb
