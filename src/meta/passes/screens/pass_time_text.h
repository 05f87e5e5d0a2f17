// The season countdown of the pass panels and screens: "ui_expired" at 0, days with hours and
// minutes from a day, hours with minutes from an hour, else minutes with seconds.
#pragma once
#include <cstdint>
#include <string>

namespace cb {

std::string PassRemainingTimeText(int64_t seconds);

}  // namespace cb
