/*
 * Polls a non-blocking flock, so that the caller's callback can end the wait between tries.
 */
#include "engine/device/file_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace engine {

int LockExclusively(int fd, std::chrono::milliseconds step, const std::function<bool()>& again) {
    auto lock = [fd] { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; };
    int reason = lock();
    // Any error but EWOULDBLOCK ends the loop without asking `again`.
    while (reason == EWOULDBLOCK && again && again()) {
        std::this_thread::sleep_for(step);
        reason = lock();
    }
    return reason;
}

}  // namespace engine
