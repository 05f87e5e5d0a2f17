// The horde's slot of the dungeon list: the manager asks the server for the day's board before
// its lobby opens.
#include <exception>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "lobby/screens/dungeon_modes.h"
#include "modes/dungeons/horde_dungeon_manager.h"

namespace cb {

namespace {

engine::Task<> EnterHordeLobbyAsync() {
    auto horde = Managers::Find<HordeDungeonManager>();
    if (!horde) co_return;
    try {
        co_await horde->TryEnterHordeLobbyAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("entering the horde dungeon failed: {}", error.what());
    }
}

const DungeonModeRegistration kHordeRow({.mode = GameModeType::Horde,
                                         .content = EContentType::Dungeon_Horde,
                                         .redDot = "Lobby.Dungeon.Horde",
                                         .screen = "HordeDungeonUI",
                                         .enter = &EnterHordeLobbyAsync});

}  // namespace

}  // namespace cb
