// The frame, in order, and how a module adds its work to it. Systems register once, usually from a
// static initialiser in their own .cpp, and run every frame in their phase, by order and then by
// registration:
//
//     const engine::PhaseRegistration kTweens(engine::Phase::Tweens, "tweens", &StepAll);
//
// Fixed runs its fixed steps as many times as scaled time asks (none at time scale 0).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class Phase : uint8_t {
    Input,        // platform events, pointer dispatch
    Network,      // replies of requests in flight
    Start,        // first-frame hooks of components that became live
    Fixed,        // zero or more fixed steps: physics, triggers, component fixed hooks
    Update,       // component update hooks
    Tasks,        // frame waits, delays and until-predicates resume
    Animation,    // animators and flipbooks
    Tweens,       // tween sequences
    LateUpdate,   // component late hooks (cameras follow here)
    Layout,       // rectangles and layout groups
    EndOfFrame,   // end-of-frame waits
    Destruction,  // deferred destruction, scene switches
    Draw,         // gather and submit the draw list
    Count,
};

std::string_view PhaseName(Phase phase);

using PhaseStep = std::function<void()>;

// The registered work of every phase. Steps are few (a dozen modules), so a step is a function
// object; what runs per object (component hooks, sprites) loops inside one step.
class FramePhases {
public:
    // Lower `order` runs first, then registration order. Returns an id for Remove.
    static int Add(Phase phase, std::string_view name, PhaseStep step, int order = 0);
    // For the fixed phase: work that runs once per fixed step (a frame takes zero or more).
    static int AddFixedStep(std::string_view name, PhaseStep step, int order = 0);
    static void Remove(int id);

    static void Run(Phase phase);
    static void RunFixedStep();
    // "Update: components, physics" and so on; for the frame overlay and the docs.
    static std::string Describe();
};

// Static form of FramePhases::Add, for a module's own .cpp file.
struct PhaseRegistration {
    PhaseRegistration(Phase phase, std::string_view name, PhaseStep step, int order = 0) {
        FramePhases::Add(phase, name, std::move(step), order);
    }
};

struct FixedStepRegistration {
    FixedStepRegistration(std::string_view name, PhaseStep step, int order = 0) {
        FramePhases::AddFixedStep(name, std::move(step), order);
    }
};

}  // namespace engine
