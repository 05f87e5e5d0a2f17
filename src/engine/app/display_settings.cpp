#include "engine/app/display_settings.h"

#include <algorithm>

#include "engine/app/reset_registry.h"

namespace engine {
namespace {
Resettable<DisplaySettings> s_requested("display settings");
// Never reset: a loop that remembers the count it applied must see every later request.
uint64_t s_requestCount = 0;
}  // namespace

void Display::Request(const DisplaySettings& settings) {
    *s_requested = settings;
    ++s_requestCount;
}

const DisplaySettings& Display::Requested() { return s_requested.Get(); }

uint64_t Display::RequestCount() { return s_requestCount; }

double FramePacer::WaitAfterFrame(double now, int framesPerSecond) {
    if (framesPerSecond <= 0) {
        nextFrame_ = -1;
        return 0;
    }
    const double interval = 1.0 / framesPerSecond;
    // A frame that ran past its own beat has no time left to wait out: the next starts at once, and
    // the beat from its start. Waiting a whole beat more cut a loop that could not quite hold the
    // rate to half of it.
    if (nextFrame_ < 0 || now > nextFrame_ + interval) {
        nextFrame_ = now;
        return 0;
    }
    nextFrame_ += interval;
    return std::max(0.0, nextFrame_ - now);
}

}  // namespace engine
