// Plays the real game from a script without a display: a stepped 60 Hz clock, a fixed seed,
// requests waited for within their frame, so one seed and one script give one run. Steps reach
// the game through here: frames, touches through the input path, screens and their nodes.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_host.h"
#include "engine/app/clock.h"
#include "engine/log/error_latch.h"
#include "engine/math/vec2.h"
#include "engine/platform/input_event.h"

namespace engine {
class Node;
}

namespace driver {

struct ScriptLine;

struct DriverOptions {
    coilbreak::LaunchOptions launch;
    uint64_t seed = 1;
    std::string language;
    std::filesystem::path shots;  // empty: "shots" in the data folder
    bool window = false;          // a real window instead of none
    std::string script;           // the path of the script played, as given
};

class Driver {
public:
    static constexpr double kFrameRate = 60;
    static constexpr double kDefaultWaitSeconds = 10;
    // The first line of a script may choose what the launch opens: the game (the default), the
    // game for a player who has not done the first-time tutorial, or the engine's gallery. A
    // script that does not ask for the tutorial plays an account that has finished it.
    static constexpr std::string_view kStartStep = "start";

    explicit Driver(DriverOptions options);
    ~Driver();

    // Runs every line; 0 when all passed, else 1 after naming the line that failed.
    int Run(const std::vector<ScriptLine>& lines);
    // Ends the game after the last line; 1 when it logged an error or looked up a missing text on
    // its way out (a text that a last step put on its way to the screen, say).
    int End();

    // Launches the game anew; throws StepFailed with the launch's own sentence when it can't.
    void Launch();
    // Ends this launch in order (or, with `orderly` false, as if the process died: no further
    // frame runs) and starts a new one on the same data folder. With a language, the new launch
    // runs as a device of that language whose player chose it, whatever the run's own.
    void Relaunch(bool orderly, std::string_view language = {});

    void Frames(int count);
    // The frames this run has played, so that a step can tell whether another let time pass.
    long FramesPlayed() const { return framesPlayed_; }
    // Work that runs after every frame from now on, under a name, so that the step that set it can
    // replace or drop it (an empty function drops it): a standing answer to what the game asks.
    void SetAfterFrame(const std::string& name, std::function<void()> work);
    // Frames until `done` holds; false when `seconds` of game frames passed first.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    static int FramesFor(double seconds);
    // The seconds between two frames: 1/60 unless a script asks for another rate, as a device
    // that draws fewer frames a second does. The fixed steps keep their own pace.
    static double FrameSeconds() { return frameSeconds_; }
    void SetFrameRate(double perSecond);

    // A touch at a canvas point (y up), as the mouse makes one.
    void Touch(engine::InputEventType type, engine::Vec2 canvas, bool pressed);
    // A press and release at one canvas point, a frame each.
    void TapAt(engine::Vec2 canvas);
    // A press at `from`, a straight move to `to` over `seconds` (a frame at least), a release.
    void DragAlong(engine::Vec2 from, engine::Vec2 to, double seconds);
    void TypeText(const std::string& text);

    // A named screen: a root of the running scenes, live (active) or not.
    engine::Node* FindScreen(std::string_view name) const;
    // "SCREEN/NAME" (NAME a node anywhere below the screen, or the field a template bound one to)
    // or "SCREEN"; throws StepFailed naming what is missing.
    engine::Node* FindTarget(std::string_view target) const;

    coilbreak::GameHost& Host() { return *host_; }
    // A text's key as the game shows it now, in its language (also "server.welcome_mail" and
    // "server.standing_notice", the titles the local server writes); throws StepFailed when no text
    // has it.
    std::string TextOf(std::string_view key);
    // The text that a step reading one asks for, so that one script holds in every language: the
    // words as written, each "@{KEY}" in them standing for that key's text; or, when the first word
    // is "@KEY", the key's text with the further words put in its {0}, {1} ... in turn. "@@" at the
    // start writes a literal at sign.
    std::string WantedText(const std::vector<std::string>& words);
    // The run's seed, for steps that choose at random and must choose alike on every run.
    uint64_t Seed() const { return options_.seed; }
    std::filesystem::path ShotPath(std::string_view name) const;
    const std::string& ScriptPath() const { return options_.script; }
    // Fails the step that is running when an error was logged or a text was missing since the last
    // check (after every step, and as often as a long step wants to say where it was).
    void CheckErrors();

private:
    std::string StartSceneFor(const std::vector<std::string>& words);
    void StartOnDevice(std::string_view locale);
    void StoreLanguageChoice();
    void SwitchOffTheHalfAnniversary();

    DriverOptions options_;
    static inline double frameSeconds_ = 1 / kFrameRate;
    engine::SteppedClock clock_{1 / kFrameRate};
    std::unique_ptr<coilbreak::GameHost> host_;
    std::string startScene_ = std::string(coilbreak::kGameStartScene);
    bool playTutorial_ = false;
    bool launched_ = false;
    // Marks the account's tutorial finished as its save record is applied, unless the script plays it.
    std::shared_ptr<void> tutorialDone_;
    engine::ErrorLatch loggedErrors_;  // filled on whichever thread logs, taken after every step
    std::string firstMissingText_;     // the key of a text the game looked up and no language holds
    std::map<std::string, std::function<void()>> afterFrame_;
    long framesPlayed_ = 0;
};

}  // namespace driver
