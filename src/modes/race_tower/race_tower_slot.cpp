// The race tower's slot of the dungeon list, behind its remote switch.
#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "lobby/screens/dungeon_modes.h"

namespace cb {

namespace {

// Without the remote configuration the tower counts as switched on.
bool IsRaceTowerSwitchedOn() {
    auto config = Managers::Find<RemoteConfigManager>();
    return !config || config->IsRaceTowerEnabled();
}

const DungeonModeRegistration kRaceTowerRow({.mode = GameModeType::RaceTower,
                                             .content = EContentType::Dungeon_RaceTower,
                                             .redDot = "Lobby.Dungeon.RaceTower",
                                             .screen = "RaceTowerLobbyUI",
                                             .isSwitchedOn = &IsRaceTowerSwitchedOn});

}  // namespace

}  // namespace cb
