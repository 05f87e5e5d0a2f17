#include "app/process_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define CB_CHECK_LEAKS 1
#endif
#endif

namespace coilbreak {

void EndProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef CB_CHECK_LEAKS
    // Ends the process itself when it finds a leak.
    __lsan_do_leak_check();
#endif
    std::quick_exit(status);
}

}  // namespace coilbreak
