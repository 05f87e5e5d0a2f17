// The seasonal one-against-one ranked mode: season entry, duels, tiers and the lobby.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"

namespace cb {

class VanguardManager : public BaseManager {
public:
    // Enters the duel lobby: the season entry and its screen.
    engine::Task<> TryEnterVanguardLobbyAsync() {
        UNBUILT("vanguard");
        return engine::Task<>::Completed();
    }
};

}  // namespace cb
