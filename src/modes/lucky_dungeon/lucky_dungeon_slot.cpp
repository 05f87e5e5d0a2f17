// The lucky dungeon's slot of the dungeon list: always open.
#include "lobby/screens/dungeon_modes.h"

namespace cb {

namespace {

const DungeonModeRegistration kLuckyDungeonRow({.mode = GameModeType::Lucky,
                                                .redDot = "Lobby.Dungeon.Lucky",
                                                .screen = "LobbyDungeonLuckyUI"});

}  // namespace

}  // namespace cb
