// The Ark's slot of the dungeon list; its lobby takes the list's place.
#include "lobby/screens/dungeon_modes.h"

namespace cb {

namespace {

const DungeonModeRegistration kArkRow({.mode = GameModeType::Ark,
                                       .content = EContentType::Dungeon_Ark,
                                       .redDot = "Lobby.Ark.Entry",
                                       .screen = "ArkLobbyUI",
                                       .hidesList = true});

}  // namespace

}  // namespace cb
