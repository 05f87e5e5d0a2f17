// Steps that end the running launch and start another on the same data folder.
#include "driver/driver.h"
#include "driver/step_registry.h"

namespace driver {

namespace {

const StepRegistration kRelaunch("relaunch", "relaunch", 0, 0,
                                 [](Driver& driver, const StepArgs&) { driver.Relaunch(true); });
const StepRegistration kKill("kill", "kill", 0, 0,
                             [](Driver& driver, const StepArgs&) { driver.Relaunch(false); });

}  // namespace

}  // namespace driver
