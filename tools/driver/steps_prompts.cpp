// A standing answer to the server client's Retry-or-Exit prompts, for scripts that arm faults on
// the local server (tools/faults/endpoints.py): each prompt is counted, the stored documents are
// checked whole while it stands, the faults are cleared (the network has come back) and Retry is
// tapped.
#include <fmt/format.h>

#include <memory>
#include <optional>

#include "driver/driver.h"
#include "driver/standing_press.h"
#include "driver/step_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace driver {

namespace {

constexpr const char* kStandingAnswer = "prompts";
constexpr const char* kRetryButton = "LayerServerLoading/Confirm";
// The prompt's Retry, by the key of its label: the label reads as the game's language has it.
constexpr const char* kRetryKey = "network_retry";
constexpr const char* kLoadingPopup = "LayerServerLoading/ServerLoadingPopupUI";
// The frames a prompt gets to close after its Retry before the next look.
constexpr int kSettleFrames = 30;
// The time without a loading popup or a prompt after which the server client counts as done:
// longer than the pauses between a request's attempts (1 s, then 2 s), during which a request
// without a loading popup shows nothing before its prompt. Seconds, not frames: a script may set
// another frame rate.
constexpr double kCalmSeconds = 4;

int& AnsweredPrompts() {
    static int answered = 0;
    return answered;
}

engine::Node* RetryButton(Driver& driver) {
    engine::Node* button = nullptr;
    try {
        button = driver.FindTarget(kRetryButton);
    } catch (const StepFailed&) {
        return nullptr;
    }
    if (!button->ActiveInHierarchy() || !button->GetComponent<engine::RectTransform>()) return nullptr;
    auto* label = button->GetComponentInChildren<engine::UiText>(true);
    if (!label || label->text != driver.TextOf(kRetryKey)) return nullptr;
    return engine::EventSystem::Get().CheckTap(button).tappable ? button : nullptr;
}

bool LoadingShown(Driver& driver) {
    try {
        return driver.FindTarget(kLoadingPopup)->ActiveInHierarchy();
    } catch (const StepFailed&) {
        return false;
    }
}

// Frames until neither the loading popup nor a prompt has shown for a while: the server client is
// done with whatever the faults made of its requests, and a touch reaches the screen again.
void Settle(Driver& driver, double seconds) {
    const int calmFrames = Driver::FramesFor(kCalmSeconds);
    int calm = 0;
    bool settled = driver.RunUntil(
        [&] {
            calm = LoadingShown(driver) || RetryButton(driver) ? 0 : calm + 1;
            return calm >= calmFrames;
        },
        seconds);
    if (!settled) throw StepFailed(fmt::format("the server client was still busy after {} s", seconds));
}

void RunServerStep(Driver& driver, const StepArgs& args) {
    StepRegistry::Get().Find("server")->run(driver, args);
}

// The prompt's stored documents are checked whole, the faults cleared, and Retry pressed.
std::optional<engine::Vec2> AnswerPrompt(Driver& driver) {
    engine::Node* retry = RetryButton(driver);
    if (!retry) return std::nullopt;
    RunServerStep(driver, {"whole"});
    RunServerStep(driver, {"fault", "off"});
    ++AnsweredPrompts();
    return retry->GetComponent<engine::RectTransform>()->WorldRect().Center();
}

// prompts answer | prompts leave | prompts settle SECONDS | prompts answered N
void Prompts(Driver& driver, const StepArgs& args) {
    if (args[0] == "answer" && args.size() == 1) {
        AnsweredPrompts() = 0;
        auto answer = std::make_shared<StandingPress>(driver, kSettleFrames,
                                                      [&driver] { return AnswerPrompt(driver); });
        driver.SetAfterFrame(kStandingAnswer, [answer] { answer->AfterFrame(); });
    } else if (args[0] == "leave" && args.size() == 1) {
        driver.SetAfterFrame(kStandingAnswer, nullptr);
    } else if (args[0] == "settle" && args.size() == 2) {
        Settle(driver, ParseNumber(args[1]));
    } else if (args[0] == "answered" && args.size() == 2) {
        const auto wanted = static_cast<int>(ParseNumber(args[1]));
        if (AnsweredPrompts() != wanted)
            throw StepFailed(fmt::format("{} prompts were answered, not {}", AnsweredPrompts(), wanted));
    } else {
        throw StepFailed("usage: prompts answer|leave | prompts settle SECONDS | prompts answered N");
    }
}

const StepRegistration kPrompts("prompts",
                                "prompts answer|leave (from now on each Retry-or-Exit prompt of the server "
                                "client finds the stored documents whole, clears the server's faults and "
                                "is answered Retry) | prompts settle SECONDS (until no loading popup or "
                                "prompt has shown for 4 s) | prompts answered N",
                                1, 2, &Prompts);

}  // namespace

}  // namespace driver
