// Steps that let game time pass: a number of seconds, or until a screen shows or goes, its
// entrance has played out, a tap would press a button, or a check passes.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "player/save/save_data_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kArrivalBlockerSeconds = 5;
// A screen that has just shown may start its entrance a frame or two later, once its rows are
// built or laid out: still means still for this many frames in a row.
constexpr int kStillFrames = 4;

// A screen, or a node of one ("TitleScene/TapToStart"), that is there and active; else none.
engine::Node* ShownNode(Driver& driver, const std::string& target) {
    engine::Node* node = nullptr;
    if (target.find('/') == std::string::npos) {
        node = driver.FindScreen(target);
    } else {
        try {
            node = driver.FindTarget(target);
        } catch (const StepFailed&) {
        }
    }
    return node && node->ActiveInHierarchy() ? node : nullptr;
}

bool IsShown(Driver& driver, const std::string& target) { return ShownNode(driver, target) != nullptr; }

// A node that a tap at its centre reaches and, when it is a button, presses: shown, uncovered, its
// entrance over and the button enabled. Why not, else.
std::optional<std::string> WhyNotTappable(Driver& driver, const std::string& target) {
    engine::Node* node = nullptr;
    try {
        node = driver.FindTarget(target);
    } catch (const StepFailed& missing) {
        return missing.what();
    }
    const engine::EventSystem::TapCheck check = engine::EventSystem::Get().CheckTap(node);
    if (!check.tappable) return check.reason;
    const auto* button = node->GetComponent<engine::Selectable>();
    if (button && !button->IsInteractable()) return "it is not enabled";
    return std::nullopt;
}

// A scroll view that is dragged, coasts after a fling or springs back from past an edge: its
// content moves with no tween, and a list that a script had just flung was found still while it
// ran on for another second. Only a live one moves; a hidden one keeps what speed it had.
bool Scrolling(const engine::Component& component) {
    const auto* scroll = dynamic_cast<const engine::ScrollView*>(&component);
    return scroll && scroll->IsLive() && (scroll->Dragging() || scroll->Velocity() != engine::Vec2{});
}

// A roulette that spins or whose stop still shines, as the roulette itself tells.
bool Spinning(const engine::Component& component) {
    const auto* roulette = dynamic_cast<const cb::RaceTowerSpecialCardSelectionUI*>(&component);
    return roulette && roulette->IsInMotion();
}

// A running tween of the node or of one of its components that will end (an endless one, a glow's
// breath or a spinner, is the screen at rest, and waiting for it would wait for ever), a scroll
// view of the node that moves its content, or a roulette that spins.
bool MovingItself(const engine::Node& node) {
    if (engine::Tweens::IsTweeningToAnEnd(&node)) return true;
    for (const engine::Component* component : node.Components())
        if (engine::Tweens::IsTweeningToAnEnd(component) || Scrolling(*component) || Spinning(*component))
            return true;
    return false;
}

// Motion that will end moves the node, something below it, or a node above it. A screen's
// entrance is most often a sequence of the screen's own, whose tweens of the panel are found only
// through the sequence, by the screen that the panel stands under.
bool Moving(const engine::Node& node) {
    for (const engine::Node* above = node.Parent(); above; above = above->Parent())
        if (MovingItself(*above)) return true;
    auto below = [](auto& self, const engine::Node& at) -> bool {
        if (MovingItself(at)) return true;
        for (const engine::Node* child : at.Children())
            if (self(self, *child)) return true;
        return false;
    };
    return below(below, node);
}

// A lobby that has just come lies under its arrival's touch blocker for half a second: what the
// script waited for is there, but a tap would not reach it yet.
void WaitOutArrivalBlocker(Driver& driver) {
    auto scenes = cb::Managers::Find<cb::SceneManager>();
    if (!scenes) return;
    if (!driver.RunUntil([&] { return !scenes || !scenes->IsArrivalBlockerShown(); }, kArrivalBlockerSeconds))
        throw StepFailed("the lobby's arrival blocker did not go");
}

// wait tappable SCREEN/NAME [SECONDS]: until a tap there would press it, as a player waits for a
// screen's entrance to end before touching its button.
void WaitTappable(Driver& driver, const StepArgs& args) {
    if (args.size() < 2) throw StepFailed("usage: wait tappable SCREEN/NAME [SECONDS]");
    const std::string& target = args[1];
    const double seconds = args.size() > 2 ? ParseNumber(args[2]) : Driver::kDefaultWaitSeconds;
    if (!driver.RunUntil([&] { return !WhyNotTappable(driver, target); }, seconds))
        throw StepFailed(fmt::format("{} could not be tapped within {} s: {}", target, seconds,
                                     WhyNotTappable(driver, target).value_or("it can be now")));
}

// wait still SCREEN[/NAME] [SECONDS]: until it is shown and no tween moves it or anything on it but
// endless ones, nor a scroll view its content, nor a roulette its reels, for a few frames in a row,
// as when a screen's entrance, a fling or a spin has played out.
void WaitStill(Driver& driver, const StepArgs& args) {
    if (args.size() < 2) throw StepFailed("usage: wait still SCREEN[/NAME] [SECONDS]");
    const std::string& target = args[1];
    // A limit shorter than the still frames themselves (a tenth of a second at 10 frames a second)
    // could never be met, and would report a screen at rest as moving: it waits for them at least.
    const double seconds = std::max(args.size() > 2 ? ParseNumber(args[2]) : Driver::kDefaultWaitSeconds,
                                    (kStillFrames - 1) * Driver::FrameSeconds());
    int stillFrames = 0;
    auto still = [&] {
        const engine::Node* node = ShownNode(driver, target);
        stillFrames = node && !Moving(*node) ? stillFrames + 1 : 0;
        return stillFrames >= kStillFrames;
    };
    if (!driver.RunUntil(still, seconds))
        throw StepFailed(fmt::format("{} was not shown and still within {} s", target, seconds));
}

// wait until STEP [ARG...]: until the step, a check that lets no time pass (expect, wallet, chip
// worn ...), passes, within the default wait: as a script waits for a reply or a count that the
// check then reads. A check still failing at the end fails with its own words.
void WaitUntil(Driver& driver, const StepArgs& args) {
    if (args.size() < 2) throw StepFailed("usage: wait until STEP [ARG...]");
    const Step* step = StepRegistry::Get().Find(args[1]);
    if (!step) throw StepFailed(fmt::format("no step {}; ./drive --help lists them", args[1]));
    const StepArgs checked(args.begin() + 2, args.end());
    if (checked.size() < step->minArgs || checked.size() > step->maxArgs)
        throw StepFailed(fmt::format("usage: {}", step->usage));
    std::string why;  // the check's last failure
    auto holds = [&] {
        const long before = driver.FramesPlayed();
        why.clear();
        try {
            step->run(driver, checked);
        } catch (const StepFailed& failed) {
            why = failed.what();
        }
        if (driver.FramesPlayed() != before)
            throw StepFailed(fmt::format("{} lets time pass; wait until takes a check", args[1]));
        return why.empty();
    };
    if (!driver.RunUntil(holds, Driver::kDefaultWaitSeconds))
        throw StepFailed(fmt::format("within {} s: {}", Driver::kDefaultWaitSeconds, why));
}

// Why the lobby has not settled yet: its load, the arrival's touch blocker, its popup sequence or a
// queued popup not yet shown still to come; none when it has.
std::optional<std::string> WhyNotSettled() {
    auto scenes = cb::Managers::Find<cb::SceneManager>();
    if (!scenes || scenes->CurrentSceneName != cb::scenes::kLobby) return "the lobby is not loaded";
    if (scenes->IsLoading) return "the lobby is still loading";
    if (scenes->IsArrivalBlockerShown()) return "the arrival's blocker is still up";
    // A popup that stands open holds the sequence and the queue until the player closes it.
    auto ui = cb::UIManager::Find();
    const bool popupOpen = ui && ui->HasPopupOpen();
    if (scenes->IsLobbyPopupSequenceRunning() && !popupOpen) return "its popup sequence has not ended";
    if (ui && ui->QueuedPopupCount() > 0 && !popupOpen)
        return fmt::format("{} queued popups wait to open", ui->QueuedPopupCount());
    if (ui && ui->IsProcessingPopupQueue() && !popupOpen) return "a queued popup is opening";
    return std::nullopt;
}

// wait settled [SECONDS]: until the lobby's arrival is over: loaded, its blocker gone, and its popup
// sequence and queue ended, or held by a popup that stands open for the player to close: as a player
// waits for the lobby to stop opening things on its own before touching a tab.
void WaitSettled(Driver& driver, const StepArgs& args) {
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : Driver::kDefaultWaitSeconds;
    if (!driver.RunUntil([] { return !WhyNotSettled(); }, seconds))
        throw StepFailed(fmt::format("the lobby did not settle within {} s: {}", seconds,
                                     WhyNotSettled().value_or("it has now")));
}

// wait uploaded [SECONDS]: until nothing waits to be saved to the server: no gather of all records
// running, no record queued and no upload running, two frames in a row (a gather queues its records
// a frame after it is asked), as before a game is ended or relaunched.
void WaitUploaded(Driver& driver, const StepArgs& args) {
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : Driver::kDefaultWaitSeconds;
    auto saves = cb::Managers::Find<cb::SaveDataManager>();
    if (!saves) throw StepFailed("no save service runs");
    int idleFrames = 0;
    auto uploaded = [&] {
        const bool idle = !saves->IsGathering() && saves->QueuedCount() == 0 && !saves->IsUploading();
        idleFrames = idle ? idleFrames + 1 : 0;
        return idleFrames >= 2;
    };
    if (!driver.RunUntil(uploaded, seconds))
        throw StepFailed(fmt::format("the save was not uploaded within {} s: {} records queued{}", seconds,
                                     saves->QueuedCount(),
                                     saves->IsUploading() ? ", an upload running" : ""));
}

// wait SECONDS | wait SCREEN [SECONDS] | wait gone SCREEN [SECONDS] | wait tappable SCREEN/NAME
// [SECONDS] | wait still SCREEN[/NAME] [SECONDS] | wait until STEP [ARG...] | wait settled [SECONDS] |
// wait uploaded [SECONDS]
void Wait(Driver& driver, const StepArgs& args) {
    if (args.size() == 1 && std::isdigit(static_cast<unsigned char>(args[0][0]))) {
        driver.Frames(Driver::FramesFor(ParseNumber(args[0])));
        return;
    }
    if (args[0] == "until") {
        WaitUntil(driver, args);
        return;
    }
    // The other forms read at most three words: one more would be dropped unread.
    if (args.size() > 3) throw StepFailed("too many words");
    if (args[0] == "tappable") {
        WaitTappable(driver, args);
        return;
    }
    if (args[0] == "still") {
        WaitStill(driver, args);
        return;
    }
    if (args[0] == "settled" || args[0] == "uploaded") {
        if (args.size() > 2) throw StepFailed("too many words");
        (args[0] == "settled" ? WaitSettled : WaitUploaded)(driver, args);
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

// if-shown SCREEN[/NAME] STEP [ARG...]: the step, only while that is shown; for what a launch may or
// may not open by itself (an order of an earlier run granted over the title screen).
void IfShown(Driver& driver, const StepArgs& args) {
    if (IsShown(driver, args[0])) RunStep(driver, args[1], StepArgs(args.begin() + 2, args.end()));
}

const StepRegistration kIfShown("if-shown",
                                "if-shown SCREEN[/NAME] STEP [ARG...] (the step, only while that is shown)",
                                2, SIZE_MAX, &IfShown);

const StepRegistration kWait(
    "wait",
    "wait SECONDS | wait SCREEN[/NAME] [SECONDS] | wait gone SCREEN[/NAME] [SECONDS] | wait tappable "
    "SCREEN/NAME [SECONDS] (until a tap there would press it) | wait still SCREEN[/NAME] [SECONDS] "
    "(until no tween but endless ones moves it, nor a scroll view its content, nor a roulette's spin or "
    "its stop's shine) | wait until STEP [ARG...] (until that check passes, within 10 s) | wait settled "
    "[SECONDS] (until the lobby's arrival and its popups are over) | wait uploaded [SECONDS] (until "
    "nothing waits to be saved to the server)",
    1, SIZE_MAX, &Wait);

}  // namespace

}  // namespace driver
