/*
 * Moves the clocks on, once per frame and once per fixed step.
 */
#include "engine/app/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetScale(float scale) { scale_ = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f; }

void Time::SetFixedDelta(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) fixedDelta_ = seconds;
}

void Time::BeginFrame(double realSeconds) {
    ++frame_;
    float real = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(kMaxFrameSeconds)));
    unscaledDelta_ = real;
    delta_ = real * scale_;
    // Takes the unclipped seconds: at scale 0.5 a stall of 2 s adds 2 here but about 0.167 to game
    // time.
    realTime_ += std::max(realSeconds, 0.0);
    gameTime_ += delta_;
}

void Time::AdvanceFixed() { fixedTime_ += fixedDelta_; }

}  // namespace engine
