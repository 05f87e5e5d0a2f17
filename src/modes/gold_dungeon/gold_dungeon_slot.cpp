// The gold dungeon's slot of the dungeon list: always open, with no badge.
#include "lobby/screens/dungeon_modes.h"

namespace cb {

namespace {

const DungeonModeRegistration kGoldDungeonRow({.mode = GameModeType::Gold, .screen = "GoldDungeonUI"});

}  // namespace

}  // namespace cb
