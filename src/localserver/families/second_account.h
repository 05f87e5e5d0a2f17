// The second player of this machine's server, whom other families give progress of their own.
#pragma once

namespace cb::local {

inline constexpr const char* kSecondAccountGamerId = "5ec0d0acc0a7e001";

}  // namespace cb::local
