// curtain-call-play [SECONDS]: one CurtainCall game played by touches on the open event page, as a
// player plays it: the start, then a pick at random (from the run's seed) at each round until a
// loss ends the game and the board waits again; the reward popups that the points bring are
// closed by their background.
#include <fmt/format.h>

#include <array>
#include <random>
#include <vector>

#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace driver {
namespace {

// Plays the game by polling: it looks at the page at fixed intervals, makes at most one tap per
// look and lets frames run in between. Each look picks one branch, with a reward popup's tappable
// background ahead of the board's own buttons. The two flags in the loop carry the progress from
// waiting for the start, through play, to the end. Running out of looks fails the step.
constexpr std::string_view kBoard =
    "LayerPopup/EventMainUI/Frame/Panel/Page/Panels/CurtainCallEventPanel/Board";
constexpr double kDefaultSeconds = 180, kLookSeconds = 0.25;

// Gives null for a missing, inactive or covered button alike, so callers treat null as "not now"
// and look again later.
engine::Node* Tappable(const engine::Ref<engine::Button>& button) {
    engine::Node* node = button ? button->GetNode() : nullptr;
    return node && node->ActiveInHierarchy() && engine::EventSystem::Get().CheckTap(node).tappable ? node
                                                                                                   : nullptr;
}

void Tap(Driver& driver, const engine::Node* node) {
    if (const auto* rect = node->GetComponent<engine::RectTransform>())
        driver.TapAt(rect->WorldRect().Center());
}

void CurtainCallPlay(Driver& driver, const StepArgs& args) {
    const double seconds = args.empty() ? kDefaultSeconds : ParseNumber(args[0]);
    auto* board = driver.FindTarget(kBoard)->GetComponent<cb::CurtainCallMiniGamePanel>();
    if (!board) throw StepFailed(fmt::format("{} is no CurtainCall board", kBoard));
    std::mt19937_64 random(driver.Seed());
    bool started = false, running = false;
    // The limit counts looks, not wall-clock time: the default 180 s at 0.25 s makes 720 looks.
    // Under 0.25 s gives none, and the step fails at once.
    const int looks = static_cast<int>(seconds / kLookSeconds);
    for (int look = 0; look < looks; ++look) {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        cb::RewardClaimPopupUI* reward = ui ? ui->IsOpened<cb::RewardClaimPopupUI>() : nullptr;
        if (engine::Node* background = reward ? Tappable(reward->_backgroundButton) : nullptr) {
            Tap(driver, background);
        } else if (!started) {
            if (engine::Node* start = Tappable(board->_gameStartButton)) {
                Tap(driver, start);
                started = true;
            }
        } else if (board->IsNavigationBlocked()) {
            running = true;
            std::vector<engine::Node*> picks;
            for (const auto* pick : {&board->_rockButton, &board->_paperButton, &board->_scissorsButton})
                if (engine::Node* node = Tappable(*pick)) picks.push_back(node);
            // The distribution's upper bound is size minus one, which would wrap round on an empty
            // list. With no button tappable, this look passes without a pick.
            if (!picks.empty())
                Tap(driver, picks[std::uniform_int_distribution<size_t>(0, picks.size() - 1)(random)]);
        } else if (running) {
            return;
        }
        driver.Frames(Driver::FramesFor(kLookSeconds));
    }
    throw StepFailed(fmt::format("the CurtainCall game {} within {} s",
                                 started ? "did not end" : "did not start", seconds));
}

const StepRegistration kCurtainCallPlay(
    "curtain-call-play",
    "curtain-call-play [SECONDS] (one game on the open event page: the start, a pick a round at random until "
    "it ends)",
    0, 1, &CurtainCallPlay);

}  // namespace
}  // namespace driver
