// The operator's hands on the CurtainCall seasons of the local server, for the scripts that play
// a ranking or a settlement: the signed-in player's points or rank in the running or the last
// season, the player's row removed, and the ranking's opening moved; and the game's own count of
// the season's points, as if the games played had earned them.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "localserver/families/curtain_call_season.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "server/auth_token_helper.h"
#include "server/server_manager.h"

namespace driver {
namespace {

namespace cc = cb::local::curtain_call;

std::string Player() {
    std::string gamerId = cb::ServerManager::CurrentGamerIdOrEmpty();
    if (gamerId.empty()) gamerId = cb::AuthTokenHelper::GetGamerID();
    if (gamerId.empty()) throw StepFailed("no player is signed in");
    return gamerId;
}

engine::DateTime Now(cb::local::LocalDatabase& db) {
    const int64_t offset =
        cb::local::LocalControls::GetInt(db, cb::local::LocalControls::kClockOffsetSeconds);
    return engine::DateTime::SystemUtcNow() + engine::TimeSpan::FromSeconds(static_cast<double>(offset));
}

// "running": the season the server's clock is in; "last": the newest one that has ended.
int64_t SeasonOf(const std::string& word, engine::DateTime now) {
    std::optional<int64_t> latest = cb::local::LatestEventSeason(cc::kEventType, now);
    if (!latest) throw StepFailed("no CurtainCall season has started");
    const bool running = cc::RunningSeason(now).has_value();
    if (word == "running") {
        if (!running) throw StepFailed("no CurtainCall season is running");
        return *latest;
    }
    if (word == "last") return running ? *latest - 1 : *latest;
    throw StepFailed(fmt::format("{} is neither running nor last", word));
}

// The points the game counts for the season in play, which the page's bar and ranking read.
void SetShownPoints(const std::string& amount) {
    auto event = cb::Managers::Find<cb::CurtainCallManager>();
    cb::CurtainCallMiniGameService* game = event ? event->MiniGameService() : nullptr;
    if (!game) throw StepFailed("the CurtainCall event has not started in the game");
    game->SyncPointFromServer(static_cast<int32_t>(ParseNumber(amount)));
}

// curtain-call points running|last N | rank running|last R | remove running|last | unlock-in SECONDS
// | shown-points N
void CurtainCall(Driver& driver, const StepArgs& args) {
    const std::string& action = args[0];
    if (action == "shown-points" && args.size() == 2) return SetShownPoints(args[1]);
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    std::optional<std::string> error;
    db.Transaction([&] {
        const engine::DateTime now = Now(db);
        if (action == "unlock-in" && args.size() == 2) {
            auto season = cc::RunningSeason(now);
            if (!season) {
                error = "no CurtainCall season is running";
                return;
            }
            const int64_t start = cb::local::SeasonWindowOf(cc::kEventType, *season)->start;
            const auto at = now.ToUnixSeconds() + static_cast<int64_t>(ParseNumber(args[1]));
            cb::local::LocalControls::SetInt(db, cc::kUnlockControl, at - start);
        } else if (action == "points" && args.size() == 3) {
            error = cc::SetPoints(db, Player(), SeasonOf(args[1], now),
                                  static_cast<int64_t>(ParseNumber(args[2])), now);
        } else if (action == "rank" && args.size() == 3) {
            error = cc::SetRank(db, Player(), SeasonOf(args[1], now),
                                static_cast<int64_t>(ParseNumber(args[2])), now);
        } else if (action == "remove" && args.size() == 2) {
            cc::RemoveRow(db, Player(), SeasonOf(args[1], now));
        } else {
            error =
                "usage: curtain-call points|rank running|last N | remove running|last | unlock-in SECONDS | "
                "shown-points N";
        }
    });
    if (error) throw StepFailed(*error);
}

const StepRegistration kCurtainCall(
    "curtain-call",
    "curtain-call points|rank running|last N | remove running|last | unlock-in SECONDS | shown-points N", 2,
    3, &CurtainCall);

}  // namespace
}  // namespace driver
