// Steps that read the player's profile as the game holds it.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"

namespace driver {

namespace {

// The account that `player account remember` saw signed in.
std::string& RememberedAccount() {
    static std::string gamerId;
    return gamerId;
}

void Account(const std::string& action) {
    std::string gamerId = cb::ServerManager::CurrentGamerIdOrEmpty();
    if (gamerId.empty()) throw StepFailed("no player is signed in");
    if (action == "remember") {
        RememberedAccount() = gamerId;
    } else if (action == "other") {
        if (gamerId == RememberedAccount()) throw StepFailed(fmt::format("still signed in as {}", gamerId));
    } else if (action != "same") {
        throw StepFailed("usage: player account remember|same|other");
    } else if (gamerId != RememberedAccount()) {
        throw StepFailed(fmt::format("signed in as {}, not {}", gamerId, RememberedAccount()));
    }
}

// player level N | player pending N: the player's level, or how many level-ups wait for the lobby;
// player account remember|same|other: the signed-in account is (or is not) the one remembered.
void Player(Driver&, const StepArgs& args) {
    if (args[0] == "account") return Account(args[1]);
    auto profile = cb::Managers::Find<cb::PlayerDataManager>();
    if (!profile) throw StepFailed("the player's profile is not loaded");
    const auto wanted = static_cast<int64_t>(ParseNumber(args[1]));
    int64_t held = 0;
    if (args[0] == "level")
        held = profile->CurrentLevel;
    else if (args[0] == "pending")
        held = static_cast<int64_t>(profile->PendingLevelUpRewards.size());
    else
        throw StepFailed("usage: player level|pending N | player account remember|same|other");
    if (held != wanted) throw StepFailed(fmt::format("the player's {} is {}, not {}", args[0], held, wanted));
}

const StepRegistration kPlayer("player", "player level|pending N | player account remember|same|other", 2, 2,
                               &Player);

}  // namespace

}  // namespace driver
