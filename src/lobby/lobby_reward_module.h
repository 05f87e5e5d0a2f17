// Connects the main screen's stage treasure-box widgets to the treasure-box service: the boxes of
// the selected stage, the shortcut to the first stage with a claimable box, claims and previews.
#pragma once
#include "lobby/lobby_modules.h"

namespace cb {

class LobbyRewardModule : public LobbyModuleBase {
public:
    LobbyRewardModule(LobbyUIManager* manager, LobbyDataModule* dataModule)
        : LobbyModuleBase(manager), _dataModule(dataModule) {}

    LobbyDataModule* DataModule() const { return _dataModule; }

private:
    LobbyDataModule* _dataModule;
};

}  // namespace cb
