// Steps that end the running launch and start another on the same data folder.
#include "driver/driver.h"
#include "driver/step_registry.h"

namespace driver {

namespace {

const StepRegistration kRelaunch("relaunch", "relaunch", 0, 0,
                                 [](Driver& driver, const StepArgs&) { driver.Relaunch(true); });
// Read by the driver before the launch; anywhere else it is a mistake.
const StepRegistration kStart("start", "start game|tutorial|gallery (first line only)", 1, 1,
                              [](Driver&, const StepArgs&) {
                                  throw StepFailed("start belongs on the first line of a script");
                              });
const StepRegistration kKill("kill", "kill", 0, 0,
                             [](Driver& driver, const StepArgs&) { driver.Relaunch(false); });

}  // namespace

}  // namespace driver
