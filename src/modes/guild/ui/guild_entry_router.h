// The guild content's front door: the guild tab and other screens' shortcuts come in here, and the
// router opens the guild lobby for a member or the join popup for a player without a guild. It is
// registered as the screen name "GuildEntryUI", whose show opens nothing itself.
#pragma once
#include "engine/tasks/task.h"

namespace cb {

class GuildEntryRouter {
public:
    static constexpr const char* kEntryScreenName = "GuildEntryUI";

    // Fire and forget: the unlock check, the guild load, then one of the two screens.
    static void EnterAsync();
    // Straight to the lobby when the player has a guild (after a join), else the entry flow.
    static void OpenLobbyDirect();
    static void OpenJoinedFlow();
    static void OpenUnjoinedFlow();

private:
    static engine::Task<> EnterCoreAsync();
};

}  // namespace cb
