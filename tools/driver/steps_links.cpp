// links open|fail: from now on the desktop's handler of web pages and mail drafts opens each one,
// as on a desktop with a browser, or fails at once, as on one with nothing to open them with.
#include <fmt/format.h>

#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/device/address_opener.h"

namespace driver {

namespace {

// Programs that end at once, well or with an error, and open nothing.
constexpr std::string_view kOpens = "true", kFails = "false";

void Links(Driver&, const StepArgs& args) {
    if (args[0] != "open" && args[0] != "fail")
        throw StepFailed(fmt::format("links {}: open or fail", args[0]));
    engine::AddressOpener::SetProgram(std::string(args[0] == "open" ? kOpens : kFails));
}

const StepRegistration kLinks("links", "links open|fail (the desktop's handler of web and mail addresses)", 1,
                              1, &Links);

}  // namespace

}  // namespace driver
