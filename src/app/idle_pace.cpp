/*
 * Times idleness from the last change in the input count, and caps the requested frame rate from
 * that.
 */
#include "app/idle_pace.h"

#include <algorithm>

#include "boot/scenes/scene_names.h"

namespace coilbreak {

void IdlePace::Seen(std::uint64_t inputEvents, double now) {
    if (inputEvents == events_) return;
    events_ = inputEvents;
    lastInput_ = now;
}

int IdlePace::FrameRate(int requested, std::string_view scene, double now) const {
    if (requested <= 0 || cb::scenes::IsInGameplayScene(scene)) return requested;
    if (now - lastInput_ < kIdleAfterSeconds) return requested;
    // The minimum keeps a request already under the cap, so 20 stays 20 while 60 becomes 30.
    return std::min(requested, kIdleFrameRate);
}

}  // namespace coilbreak
