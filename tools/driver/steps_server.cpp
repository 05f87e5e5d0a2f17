// Steps that act on the local server inside the launch, as an operator would: stop it and start
// it again, set one of its development controls, revoke the signed-in player's tokens or ban them.
#include <fmt/format.h>

#include "driver/driver.h"
#include "driver/step_registry.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "server/server_manager.h"

namespace driver {

namespace {

cb::local::LocalServer& RunningServer(Driver& driver) {
    cb::local::LocalServer* server = driver.Host().LocalServer();
    if (!server) throw StepFailed("the local server is not running");
    return *server;
}

std::string SignedInPlayer() {
    std::string gamerId = cb::ServerManager::CurrentGamerIdOrEmpty();
    if (gamerId.empty()) throw StepFailed("no player is signed in");
    return gamerId;
}

// server stop | server start | server set CONTROL VALUE | server revoke | server ban
void Server(Driver& driver, const StepArgs& args) {
    const std::string& action = args[0];
    const size_t words = action == "set" ? 3 : 1;
    if (args.size() != words)
        throw StepFailed("usage: server stop|start|revoke|ban | server set CONTROL VALUE");
    if (action == "stop") {
        driver.Host().StopLocalServer();
    } else if (action == "start") {
        std::string error;
        if (!driver.Host().RestartLocalServer(&error)) throw StepFailed(error);
    } else if (action == "set") {
        if (!cb::local::LocalControls::IsKnown(args[1]))
            throw StepFailed(fmt::format("no control {}", args[1]));
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        auto value = static_cast<int64_t>(ParseNumber(args[2]));
        db.Transaction([&] { cb::local::LocalControls::SetInt(db, args[1], value); });
    } else if (action == "revoke") {
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        db.Transaction([&] { cb::local::LocalAccounts::RevokeTokens(db, SignedInPlayer()); });
    } else if (action == "ban") {
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        db.Transaction([&] {
            db.Prepare("UPDATE accounts SET banned = 1 WHERE gamer_id = ?").Bind(1, SignedInPlayer()).Run();
        });
    } else {
        throw StepFailed(fmt::format("unknown server action {}", action));
    }
}

const StepRegistration kServer("server", "server stop|start|revoke|ban | server set CONTROL VALUE", 1, 3,
                               &Server);

}  // namespace

}  // namespace driver
