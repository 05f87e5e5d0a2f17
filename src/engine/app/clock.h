// Where the frame loop reads real time. The game runs on the steady clock; the driver and tests on
// a stepped clock that advances a fixed amount per frame, so a seed and a script give one run.
#pragma once

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes back.
    virtual double Now() = 0;
};

class SteadyClock : public Clock {
public:
    double Now() override;
};

// Advances by `step` seconds each time it is read.
class SteppedClock : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return now_ += step_; }
    void SetStep(double step) { step_ = step; }

private:
    double step_;
    double now_ = 0;
};

}  // namespace engine
