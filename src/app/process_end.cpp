#include "app/process_end.h"

#include <cstdio>
#include <cstdlib>

#include "engine/tasks/frame_pool_close.h"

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
    // The thread's kept task frames would look lost: quick_exit runs no thread destructors.
    engine::detail::CloseThreadFrames();
    // Ends the process itself when it finds a leak.
    __lsan_do_leak_check();
#endif
    std::quick_exit(status);
}

}  // namespace coilbreak
