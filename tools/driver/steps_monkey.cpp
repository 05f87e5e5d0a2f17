// monkey STEPS: random touches, as a careless player makes them: some taps on what reacts to a
// touch, the others taps and drags anywhere on the screen. The touches come from the run's seed,
// so one seed gives one run. A touch that lands on nothing is no failure; an error the game logs
// is, and so is a screen from which no touch leads on for a while. When a touch has the game quit
// (a sign-out, a deleted account), the player starts it again and goes on. A run ends by naming
// every screen it saw open, its reach.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "app/input_pump.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "driver/touch_targets.h"
#include "engine/app/time.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace driver {

namespace {

// One touch in this many aims at something that reacts; the others land anywhere.
constexpr int kAimedOneIn = 2;
// Of the touches anywhere, one in this many is a drag, the others taps.
constexpr int kDragOneIn = 3;
constexpr double kDragSeconds = 0.25;
// Time for what a touch opened to answer before the next one.
constexpr double kMinPauseSeconds = 0.1;
constexpr double kMaxPauseSeconds = 0.8;
// Longer than any loading, waiting or advert: this long with nothing to touch is a dead end.
constexpr double kDeadEndSeconds = 30;
// A long run says how far it has come every this many touches, so that one stopped early still counts.
constexpr int kReportEvery = 1'000;

// What takes a touch at the middle of the screen: in a dead end, often what covers everything.
std::string CentreTouchReaches() {
    const engine::EventSystem::Hit hit =
        engine::EventSystem::Get().Raycast(engine::Letterbox::kCanvasSize * 0.5f);
    return hit.node ? engine::NodePath(hit.node) : "nothing";
}

class Monkey {
public:
    Monkey(Driver& driver, uint64_t seed) : driver_(driver), random_(seed) {}

    void Touch() {
        const std::vector<std::string> open = OpenScreens();
        reached_.insert(open.begin(), open.end());
        const std::vector<engine::Node*> targets = TouchTargets();
        CheckLeadsOn(targets.empty());
        if (!targets.empty() && OneIn(kAimedOneIn))
            driver_.TapAt(
                CentreOf(*targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random_)]));
        else if (OneIn(kDragOneIn))
            driver_.DragAlong(Point(), Point(), kDragSeconds);
        else
            driver_.TapAt(Point());
        const double pause =
            std::uniform_real_distribution<double>(kMinPauseSeconds, kMaxPauseSeconds)(random_);
        Pause(Driver::FramesFor(pause));
    }

    // The game quit at a touch, as a player may make it: start it again on the same data.
    void Relaunch() {
        ++relaunches_;
        deadEndSince_ = 0;
        driver_.Relaunch(true);
    }
    int Relaunches() const { return relaunches_; }
    // Every screen seen open before a touch, in the order of their names.
    const std::set<std::string>& Reached() const { return reached_; }

private:
    // The game runs on between touches, its canvases drawn only in the last frame, which the next
    // touch meets: building the lists of frames that nobody looks at took a third of a run.
    void Pause(int frames) {
        coilbreak::GameHost& host = driver_.Host();
        struct DrawAgain {
            coilbreak::GameHost& host;
            ~DrawAgain() { host.drawsCanvases = true; }
        } drawAgain{host};
        host.drawsCanvases = false;
        driver_.Frames(std::max(0, frames - 1));
        host.drawsCanvases = true;
        driver_.Frames(frames > 0 ? 1 : 0);
    }

    bool OneIn(int n) { return std::uniform_int_distribution<int>(1, n)(random_) == 1; }

    engine::Vec2 Point() {
        const engine::Vec2 size = driver_.Host().GetPlatform().CanvasFit().canvas;
        return {std::uniform_real_distribution<float>(0, size.x)(random_),
                std::uniform_real_distribution<float>(0, size.y)(random_)};
    }

    // Nothing to touch now: fails once that has lasted too long.
    void CheckLeadsOn(bool deadEnd) {
        const uint64_t now = engine::Time::FrameCount();
        if (!deadEnd) {
            deadEndSince_ = 0;
            return;
        }
        if (deadEndSince_ == 0) deadEndSince_ = now;
        if (now - deadEndSince_ > static_cast<uint64_t>(Driver::FramesFor(kDeadEndSeconds)))
            throw StepFailed(
                fmt::format("for {} s no touch led on (open: {}; a touch at the centre reaches {})",
                            kDeadEndSeconds, OpenScreenNames(), CentreTouchReaches()));
    }

    Driver& driver_;
    std::mt19937_64 random_;
    uint64_t deadEndSince_ = 0;
    int relaunches_ = 0;
    std::set<std::string> reached_;
};

// Nothing looks at the frames between touches: their pixels go unfilled, and the screen is drawn
// again for the step after.
void StopDrawing(Driver& driver) { driver.Host().GetGraphics().GetRenderer().drawing = false; }

void MonkeyStep(Driver& driver, const StepArgs& args) {
    const double steps = ParseNumber(args[0]);
    if (steps < 0 || steps != static_cast<int>(steps)) throw StepFailed(args[0] + " is no count of touches");
    const int touches = static_cast<int>(steps);
    Monkey monkey(driver, driver.Seed());
    StopDrawing(driver);
    for (int i = 1; i <= touches; ++i) {
        try {
            monkey.Touch();
            driver.CheckErrors();
        } catch (const StepFailed& failure) {
            // A game told by the system to stop ends the run; one that quit at a touch starts again.
            if (!driver.Host().QuitRequested() || driver.Host().Input().PlatformAskedToQuit())
                throw StepFailed(fmt::format("touch {}: {}", i, failure.what()));
            monkey.Relaunch();
            StopDrawing(driver);
        }
        if (i % kReportEvery == 0 || i == touches) {
            std::printf("monkey: %d of %d touches, %d relaunches\n", i, touches, monkey.Relaunches());
            std::fflush(stdout);  // a log file is read while the run goes on
        }
    }
    driver.Host().GetGraphics().GetRenderer().drawing = true;
    std::printf("monkey reached: %s\n", fmt::format("{}", fmt::join(monkey.Reached(), " ")).c_str());
    std::fflush(stdout);
}

const StepRegistration kMonkey("monkey",
                               "monkey STEPS (random touches from the run's seed; fails where none leads on)",
                               1, 1, &MonkeyStep);

}  // namespace

}  // namespace driver
