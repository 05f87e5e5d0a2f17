/*
 * Holds the one dialogs object that the server flows share, starting with the base class whose
 * popups do nothing.
 */
#include "server/server_dialogs.h"

#include "engine/app/app.h"

namespace cb {
namespace {

std::unique_ptr<ServerDialogs>& Installed() {
    static std::unique_ptr<ServerDialogs> dialogs = std::make_unique<ServerDialogs>();
    return dialogs;
}

}  // namespace

void ServerDialogs::QuitApplication() {
    if (engine::App* app = engine::App::Current()) app->Quit();
}

ServerDialogs& ServerDialogs::Current() { return *Installed(); }

void ServerDialogs::Install(std::unique_ptr<ServerDialogs> dialogs) {
    // Null puts the do-nothing base object back, so Current() still has an object to refer to.
    Installed() = dialogs ? std::move(dialogs) : std::make_unique<ServerDialogs>();
}

}  // namespace cb
