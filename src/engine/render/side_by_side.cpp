#include "engine/render/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

void RunSideBySide(int count, int mostThreads, const std::function<void(int)>& job) {
    if (count <= 0) return;
    std::atomic<int> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto takeJobs = [&] {
        // An exception must not leave its thread: it would end the process, not the caller's call.
        try {
            for (int taken = next++; taken < count; taken = next++) job(taken);
        } catch (...) {
            next = count;
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        const int others = std::clamp(mostThreads, 1, count) - 1;
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<size_t>(others));
        try {
            for (int started = 0; started < others; ++started) threads.emplace_back(takeJobs);
        } catch (const std::system_error&) {
            // Too few threads to be had: those started and the caller's share the jobs.
        }
        takeJobs();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
