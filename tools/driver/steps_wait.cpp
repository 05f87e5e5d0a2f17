// Steps that let game time pass: a number of seconds, or until a screen shows or goes.
#include <fmt/format.h>

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"

namespace driver {

namespace {

constexpr double kArrivalBlockerSeconds = 5;

// A screen, or a node of one ("TitleScene/TapToStart"), that is there and active.
bool IsShown(Driver& driver, const std::string& target) {
    engine::Node* node = nullptr;
    if (target.find('/') == std::string::npos) {
        node = driver.FindScreen(target);
    } else {
        try {
            node = driver.FindTarget(target);
        } catch (const StepFailed&) {
        }
    }
    return node && node->ActiveInHierarchy();
}

// A lobby that has just come lies under its arrival's touch blocker for half a second: what the
// script waited for is there, but a tap would not reach it yet.
void WaitOutArrivalBlocker(Driver& driver) {
    auto scenes = cb::Managers::Find<cb::SceneManager>();
    if (!scenes) return;
    if (!driver.RunUntil([&] { return !scenes || !scenes->IsArrivalBlockerShown(); }, kArrivalBlockerSeconds))
        throw StepFailed("the lobby's arrival blocker did not go");
}

// wait SECONDS | wait SCREEN [SECONDS] | wait gone SCREEN [SECONDS]
void Wait(Driver& driver, const StepArgs& args) {
    if (args.size() == 1 && std::isdigit(static_cast<unsigned char>(args[0][0]))) {
        driver.Frames(Driver::FramesFor(ParseNumber(args[0])));
        return;
    }
    bool gone = args[0] == "gone";
    size_t at = gone ? 1 : 0;
    if (at >= args.size()) throw StepFailed("usage: wait gone SCREEN [SECONDS]");
    const std::string& screen = args[at];
    double seconds = args.size() > at + 1 ? ParseNumber(args[at + 1]) : Driver::kDefaultWaitSeconds;
    if (args.size() > at + 2) throw StepFailed("too many words");
    bool reached = driver.RunUntil([&] { return IsShown(driver, screen) != gone; }, seconds);
    if (!reached)
        throw StepFailed(
            fmt::format("{} {} within {} s", screen, gone ? "did not go" : "did not show", seconds));
    WaitOutArrivalBlocker(driver);
}

const StepRegistration kWait(
    "wait", "wait SECONDS | wait SCREEN[/NAME] [SECONDS] | wait gone SCREEN[/NAME] [SECONDS]", 1, 3, &Wait);

}  // namespace

}  // namespace driver
