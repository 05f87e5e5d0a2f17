// The reforge packages. Only what the lobby's offers ask is declared so far.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class ReforgePackageManager : public BaseManager {
public:
    // True once, when a reforge offer has been waiting for the player's return to the lobby.
    bool RefreshForLobbyReturnAndConsumePopup() {
        UNBUILT("reforge packages");
        return false;
    }
    // True once, when a reforge offer for the lucky dungeon has been waiting for its lobby.
    bool RefreshLuckyDungeonForLobbyAndConsumePopup() {
        UNBUILT("reforge packages");
        return false;
    }
};

}  // namespace cb
