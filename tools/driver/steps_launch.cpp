// Steps that end the running launch and start another on the same data folder.
#include <fmt/format.h>

#include <algorithm>

#include "boot/settings/languages.h"
#include "driver/driver.h"
#include "driver/step_registry.h"

namespace driver {

namespace {

// A language makes a script's start the same in every run, for a script about changing it.
const StepRegistration kRelaunch(
    "relaunch", "relaunch [LANGUAGE]", 0, 1, [](Driver& driver, const StepArgs& args) {
        if (!args.empty() && std::ranges::none_of(cb::Languages::kAll,
                                                  [&](const cb::Language& l) { return l.code == args[0]; }))
            throw StepFailed(fmt::format("relaunch: no language {}", args[0]));
        driver.Relaunch(true, args.empty() ? std::string_view() : std::string_view(args[0]));
    });
// Read by the driver before the launch; anywhere else it is a mistake.
const StepRegistration kStart(
    "start",
    "start game|tutorial|gallery [on LOCALE] (first line only; on ko_KR.UTF-8: a first launch "
    "on a machine of that locale, no language told or chosen; C or POSIX too)",
    1, 3, [](Driver&, const StepArgs&) { throw StepFailed("start belongs on the first line of a script"); });
const StepRegistration kKill("kill", "kill", 0, 0,
                             [](Driver& driver, const StepArgs&) { driver.Relaunch(false); });

}  // namespace

}  // namespace driver
