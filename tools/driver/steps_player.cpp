// Steps that read the player's profile as the game holds it.
#include <fmt/format.h>

#include "battle/flow/stage/stage_unlock_manager.h"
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

void Stage(const std::string& id, const std::string& state) {
    auto unlocks = cb::Managers::Find<cb::StageUnlockManager>();
    if (!unlocks) throw StepFailed("the stage unlocks are not loaded");
    if (state != "open" && state != "locked") throw StepFailed("usage: player stage ID open|locked");
    const auto stage = static_cast<int32_t>(ParseNumber(id));
    if (unlocks->IsStageUnlocked(stage) != (state == "open"))
        throw StepFailed(fmt::format("stage {} is not {}", stage, state));
}

constexpr const char* kUsage =
    "player level|pending N | player account remember|same|other | player stage ID open|locked | "
    "player clear ID";

// player clear ID: the stage is cleared in full and saved, as a won battle records it.
void Clear(Driver& driver, const std::string& id) {
    const auto stage = static_cast<int32_t>(ParseNumber(id));
    auto unlocks = cb::Managers::Find<cb::StageUnlockManager>();
    auto profile = cb::Managers::Find<cb::PlayerDataManager>();
    if (!unlocks || !profile) throw StepFailed("the player's stages are not loaded");
    constexpr float kFullHealthPercent = 100;
    constexpr float kNoSnakeLeftPercent = 0;
    unlocks->UnlockStage(stage);
    profile->AddStageClearRecord(stage, kFullHealthPercent, true);
    profile->AddStagePlayRecord(stage, kNoSnakeLeftPercent, true);
    engine::Task<> saving = profile->SaveStagePlayRecordAsync();
    if (!driver.RunUntil([&] { return saving.IsDone(); }, 10))
        throw StepFailed("the stage clear was not saved");
}

// player level N | player pending N: the player's level, or how many level-ups wait for the lobby;
// player account remember|same|other: the signed-in account is (or is not) the one remembered;
// player stage ID open|locked: whether the player may enter the stage.
void Player(Driver& driver, const StepArgs& args) {
    if (args[0] == "account") return Account(args[1]);
    if (args[0] == "clear") return Clear(driver, args[1]);
    if (args[0] == "stage") {
        if (args.size() != 3) throw StepFailed(std::string("usage: ") + kUsage);
        return Stage(args[1], args[2]);
    }
    auto profile = cb::Managers::Find<cb::PlayerDataManager>();
    if (!profile) throw StepFailed("the player's profile is not loaded");
    const auto wanted = static_cast<int64_t>(ParseNumber(args[1]));
    int64_t held = 0;
    if (args[0] == "level")
        held = profile->CurrentLevel;
    else if (args[0] == "pending")
        held = static_cast<int64_t>(profile->PendingLevelUpRewards.size());
    else
        throw StepFailed(std::string("usage: ") + kUsage);
    if (held != wanted) throw StepFailed(fmt::format("the player's {} is {}, not {}", args[0], held, wanted));
}

const StepRegistration kPlayer("player", kUsage, 2, 3, &Player);

}  // namespace

}  // namespace driver
