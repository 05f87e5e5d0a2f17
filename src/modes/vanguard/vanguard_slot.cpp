// The duel's slot of the dungeon list, behind its remote switch; its lobby takes the list's place.
#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "lobby/screens/dungeon_modes.h"

namespace cb {

namespace {

// Without the remote configuration the duel counts as switched on.
bool IsVanguardSwitchedOn() {
    auto config = Managers::Find<RemoteConfigManager>();
    return !config || config->IsVanguardEnabled();
}

const DungeonModeRegistration kVanguardRow({.mode = GameModeType::Vanguard,
                                            .content = EContentType::Dungeon_Vanguard,
                                            .redDot = "Lobby.Vanguard.Entry",
                                            .screen = "VanguardLobbyUI",
                                            .hidesList = true,
                                            .isSwitchedOn = &IsVanguardSwitchedOn});

}  // namespace

}  // namespace cb
