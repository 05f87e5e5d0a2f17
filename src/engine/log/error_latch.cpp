/*
 * Registers a log sink that stores an error line under a mutex; Take empties it under the same
 * mutex.
 */
#include "engine/log/error_latch.h"

#include <mutex>
#include <utility>

#include "engine/log/log.h"

namespace engine {

struct ErrorLatch::Held {
    std::mutex mutex;
    std::string first;
};

ErrorLatch::ErrorLatch() : held_(std::make_shared<Held>()) {
    sinkId_ = Log::AddSink([held = held_](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) return;
        std::lock_guard lock(held->mutex);
        // The line is only a view, so its text is copied; an empty error line leaves the latch
        // open.
        if (held->first.empty()) held->first = std::string(line);
    });
}

ErrorLatch::~ErrorLatch() { Log::RemoveSink(sinkId_); }

std::string ErrorLatch::Take() {
    std::lock_guard lock(held_->mutex);
    return std::exchange(held_->first, {});
}

}  // namespace engine
