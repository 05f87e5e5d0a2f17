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
    if (nextFrame_ < 0) {
        nextFrame_ = now;
        return 0;
    }
    // The beat is kept from where each frame was due, not from when it ended: the time a frame ran
    // past its beat is taken up by the waits after it. Starting the beat over at each such frame
    // lost that time for good, and a loop whose frames took 15 ms on average, some of them over the
    // beat, held 57 frames a second of 60 while it slept a sixth of the time.
    nextFrame_ = std::max(nextFrame_ + interval, now - interval);
    return std::max(0.0, nextFrame_ - now);
}

}  // namespace engine
