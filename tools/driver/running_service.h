// What a step needs of the running game: a service, or the local server, that it fails without.
#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "core/managers/managers.h"
#include "driver/step_registry.h"
#include "engine/values/date_time.h"

namespace cb {
class UIManager;
}

namespace cb::local {
class LocalDatabase;
class LocalServer;
}  // namespace cb::local

namespace driver {

// The game's service of that type; the step fails, naming the service ("the chip service is not
// running"), where none runs.
template <class Service>
Service& RunningService(std::string_view name) {
    Service* service = cb::Managers::Find<Service>().Get();
    if (!service) throw StepFailed(fmt::format("the {} is not running", name));
    return *service;
}

// The local server the game plays against; the step fails where the game plays against none.
cb::local::LocalServer& RunningServer(Driver& driver);
// The server's clock as its endpoints read it: the system's, moved by the developer's offset.
engine::DateTime ServerNow(cb::local::LocalDatabase& db);

// The player signed in now, or the one whose login the device keeps; the step fails without one.
std::string SignedInPlayer();

// The game's screen manager; the step fails where none runs.
cb::UIManager& RunningScreens();

}  // namespace driver
