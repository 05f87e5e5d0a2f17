// monkey STEPS: random taps and drags anywhere on the screen, as a careless player makes them.
// The touches come from the run's seed, so one seed gives one run. A touch that lands on nothing
// is no failure; an error the game logs still fails the run, as on every step.
#include <random>

#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"

namespace driver {

namespace {

// One touch in this many is a drag, the others taps.
constexpr int kDragOneIn = 3;
constexpr double kDragSeconds = 0.25;
// Time for what a touch opened to answer before the next one.
constexpr double kMinPauseSeconds = 0.1;
constexpr double kMaxPauseSeconds = 0.8;

class Monkey {
public:
    Monkey(Driver& driver, uint64_t seed) : driver_(driver), random_(seed) {}

    void Touch() {
        const engine::Vec2 from = Point();
        if (std::uniform_int_distribution<int>(1, kDragOneIn)(random_) == 1)
            driver_.DragAlong(from, Point(), kDragSeconds);
        else
            driver_.TapAt(from);
        const double pause =
            std::uniform_real_distribution<double>(kMinPauseSeconds, kMaxPauseSeconds)(random_);
        driver_.Frames(Driver::FramesFor(pause));
    }

private:
    engine::Vec2 Point() {
        const engine::Vec2 size = driver_.Host().GetPlatform().CanvasFit().canvas;
        return {std::uniform_real_distribution<float>(0, size.x)(random_),
                std::uniform_real_distribution<float>(0, size.y)(random_)};
    }

    Driver& driver_;
    std::mt19937_64 random_;
};

void MonkeyStep(Driver& driver, const StepArgs& args) {
    const double steps = ParseNumber(args[0]);
    if (steps < 0 || steps != static_cast<int>(steps)) throw StepFailed(args[0] + " is no count of touches");
    Monkey monkey(driver, driver.Seed());
    for (int i = 0; i < static_cast<int>(steps); ++i) monkey.Touch();
}

const StepRegistration kMonkey("monkey", "monkey STEPS (random taps and drags from the run's seed)", 1, 1,
                               &MonkeyStep);

}  // namespace

}  // namespace driver
