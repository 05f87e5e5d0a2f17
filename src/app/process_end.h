// Ends the process once a launch has been torn down, without running static destructors: each
// launch has already closed everything it owns in order, and static state of separate modules
// (the server's request queue holds an HTTP client, which the network module's registry of live
// clients tracks) would otherwise be destroyed in an order nobody chose. Output is flushed and,
// under the sanitizers, leaks are still checked first.
#pragma once

namespace coilbreak {

[[noreturn]] void EndProcess(int status);

}  // namespace coilbreak
