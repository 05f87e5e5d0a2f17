#include "engine/app/app.h"

#include <atomic>

#include "engine/app/clock.h"
#include "engine/app/frame_phase.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/app/startup.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scene.h"
#include "engine/tasks/scheduler.h"
#include "engine/values/date_time.h"

namespace engine {

namespace {
App* g_current = nullptr;

// More fixed steps than this in one frame means the game cannot keep up: drop the backlog rather
// than spiral (time is clipped per frame too, so this is a last guard).
constexpr int kMaxFixedStepsPerFrame = 20;

// The run's clock as the frame loop last set it, for the calendar below. Other threads read the
// date too (the local server answers on its own), and Time's fields are the frame loop's alone.
std::atomic<double> g_runSeconds{0};

void PublishRunClock() { g_runSeconds.store(Time::RealTime(), std::memory_order_release); }

// A deterministic run's calendar: a fixed Monday morning, moved on by the run's own clock, so that
// dates, countdowns and resets on screen come out the same each time.
DateTime RunDate() {
    static const DateTime start = DateTime::Make(2026, 1, 5, 9);
    return start + TimeSpan::FromSeconds(g_runSeconds.load(std::memory_order_acquire));
}

const PhaseRegistration kTasks(Phase::Tasks, "tasks", &Scheduler::StepTasks);
const PhaseRegistration kEndOfFrame(Phase::EndOfFrame, "end-of-frame waits", &Scheduler::StepEndOfFrame);
}  // namespace

App::App(AppSetup setup) : device_(setup.device) {
    if (!setup.clock) ownedClock_ = std::make_unique<SteadyClock>();
    clock_ = setup.clock ? setup.clock : ownedClock_.get();
    lastNow_ = clock_->Now();
    Random::SeedGlobal(setup.seed);
    Time::SetFixedDelta(setup.fixedDelta);
    // A game that ended paused (killed behind a screen that stops time) leaves no pause to the next.
    Time::SetScale(1);
    Scheduler::SetDeterministic(setup.deterministic);
    deterministic_ = setup.deterministic;
    PublishRunClock();
    if (deterministic_) DateTime::SetNowSource(&RunDate);
    g_current = this;
}

App::~App() {
    // The game ends as a relaunch ends it, so nothing of it outlives the app: not its waits, not
    // its static state (running tweens, for one).
    Scenes::Shutdown();
    EndWaits();
    ResetRegistry::ResetAll();
    // Resetting resumes what awaited that state (a killed tween's task ends), and what resumes may
    // begin new waits: they end here too, or they would run on in the next game.
    EndWaits();
    if (deterministic_) DateTime::SetNowSource(nullptr);
    if (g_current == this) g_current = nullptr;
}

App* App::Current() { return g_current; }

void App::EndWaits() {
    // Objects destroyed by the shutdown go first, so the ending coroutines find them gone.
    Object::FlushDestroyed();
    if (std::size_t left = Scheduler::AbandonAll())
        Log::Error("{} waits would not end with their game", left);
}

void App::Frame() {
    if (!started_) {
        started_ = true;
        Startup::RunAll();
    }
    double now = clock_->Now();
    Time::BeginFrame(now - lastNow_);
    PublishRunClock();
    lastNow_ = now;

    for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
        auto phase = static_cast<Phase>(p);
        if (phase == Phase::Fixed) RunFixedSteps();
        FramePhases::Run(phase);
    }
}

void App::RunFixedSteps() {
    fixedAccumulator_ += Time::Delta();
    int steps = 0;
    while (fixedAccumulator_ >= Time::FixedDelta()) {
        fixedAccumulator_ -= Time::FixedDelta();
        Time::AdvanceFixed();
        FramePhases::RunFixedStep();
        if (++steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
    }
}

void App::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    ComponentHooks::NotifyPause(paused);
}

void App::SetFocused(bool focused) { ComponentHooks::NotifyFocus(focused); }

void App::NotifyLowMemory() {
    Log::Info("Low memory: asking components to let go of what they can");
    ComponentHooks::NotifyLowMemory();
}

void App::ResetGame(uint64_t seed) {
    Scenes::Shutdown();
    EndWaits();
    ResetRegistry::ResetAll();
    Random::SeedGlobal(seed);
    fixedAccumulator_ = 0;
}

}  // namespace engine
