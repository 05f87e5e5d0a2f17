// Failures a played script asks for at start-up: the named manager's next initialisations fail as
// if its work had thrown, so the retries and the Retry/Exit popup can be seen on the real game.
// Nothing in the game sets them.
#pragma once
#include <string>
#include <string_view>

namespace cb {

struct StartupFaults {
    // The next `count` initialisations of the manager of that class name fail.
    static void FailInitializations(std::string name, int count);
    // True, using one up, when the manager's next initialisation is to fail.
    static bool TakeFailure(std::string_view name);
};

}  // namespace cb
