// The game's clock as the frame loop sets it: frame count, game time (scaled) and real time since
// launch, never reset; the deltas of this frame; the time scale, from 0 up; the fixed step.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    // Frames begun since launch; the first frame is 1.
    static uint64_t FrameCount() { return frame_; }
    // Scaled seconds since launch; stands still at time scale 0.
    static double GameTime() { return gameTime_; }
    // Unscaled seconds since launch, stalls included.
    static double RealTime() { return realTime_; }
    static float Delta() { return delta_; }
    static float UnscaledDelta() { return unscaledDelta_; }

    static float Scale() { return scale_; }
    // Negative and non-finite scales are taken as 0.
    static void SetScale(float scale);

    static float FixedDelta() { return fixedDelta_; }
    static void SetFixedDelta(float seconds);
    // Inside a fixed step: scaled seconds of fixed steps taken since launch.
    static double FixedTime() { return fixedTime_; }

    // The longest frame the deltas report; a longer stall (a breakpoint, a slow load) is clipped.
    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

    // Called by the frame loop only.
    static void BeginFrame(double realSeconds);
    static void AdvanceFixed();

private:
    static inline uint64_t frame_ = 0;
    static inline double gameTime_ = 0;
    static inline double realTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline float scale_ = 1;
    static inline float fixedDelta_ = 0.02f;
};

}  // namespace engine
