// What the game asks of the screen: a frame rate to hold, vertical sync, and a screen that stays
// awake. The game asks through Request; the window takes it up (Platform::ApplyDisplay) and the
// game's own frame loop paces itself to the rate with a FramePacer.
#pragma once
#include <cstdint>

namespace engine {

struct DisplaySettings {
    int targetFrameRate = 0;  // frames a second; 0 leaves the pace to the display
    bool vsync = true;
    bool keepScreenOn = false;
};

namespace Display {
void Request(const DisplaySettings& settings);
const DisplaySettings& Requested();
// Counts the requests of this run, so that one asked again (after a pause) is applied again.
uint64_t RequestCount();
}  // namespace Display

// Says how long a frame loop waits after each frame to hold a frame rate. A frame that ran past its
// beat (a long one, or one that began late, its wait woken late) is followed at once, and the
// frames after it wait less until the beat is kept again; by at most one beat, so that a stall
// does not hurry the frames after it.
class FramePacer {
public:
    // Seconds to wait, given the clock's time now; 0 for a rate of 0 or below.
    double WaitAfterFrame(double now, int framesPerSecond);

private:
    double nextFrame_ = -1;
};

}  // namespace engine
