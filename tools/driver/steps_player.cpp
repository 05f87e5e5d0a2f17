// Steps that read the player's profile as the game holds it.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "player/profile/player_data_manager.h"

namespace driver {

namespace {

// player level N | player pending N: the player's level, or how many level-ups wait for the lobby.
void Player(Driver&, const StepArgs& args) {
    auto profile = cb::Managers::Find<cb::PlayerDataManager>();
    if (!profile) throw StepFailed("the player's profile is not loaded");
    const auto wanted = static_cast<int64_t>(ParseNumber(args[1]));
    int64_t held = 0;
    if (args[0] == "level")
        held = profile->CurrentLevel;
    else if (args[0] == "pending")
        held = static_cast<int64_t>(profile->PendingLevelUpRewards.size());
    else
        throw StepFailed("usage: player level|pending N");
    if (held != wanted) throw StepFailed(fmt::format("the player's {} is {}, not {}", args[0], held, wanted));
}

const StepRegistration kPlayer("player", "player level|pending N", 2, 2, &Player);

}  // namespace

}  // namespace driver
