// autoplay [SECONDS]: plays on as a player would until a battle's result screen shows: follows the
// tutorial's pointer and taps its texts on, picks a card from each offer, gives up at the retry
// offer, and between them drags the hero from side to side. Only touches, through the input path;
// the choices come from the run's seed, so one seed gives one run.
#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <vector>

#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_retry_ui.h"
#include "battle/screens/game_ui.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

using engine::InputEventType;

constexpr double kDefaultSeconds = 600;
// The hero's lane on the canvas: low on the field, clear of the bottom bar and the top HUD.
constexpr float kHeroLaneShare = 0.3f;
constexpr float kLaneMarginShare = 0.15f;
constexpr double kDragSeconds = 0.6;
// Time between two looks for something to tap, while the battle plays on.
constexpr double kLookSeconds = 0.25;

bool Tappable(const engine::Node* node) {
    return node && node->ActiveInHierarchy() && node->GetComponent<engine::RectTransform>() &&
           engine::EventSystem::Get().CheckTap(node).tappable;
}

engine::Node* TappableButton(const engine::Ref<engine::Button>& button) {
    engine::Node* node = button ? button->GetNode() : nullptr;
    return Tappable(node) ? node : nullptr;
}

class Autoplayer {
public:
    explicit Autoplayer(Driver& driver) : driver_(driver), random_(driver.Seed()) {}

    bool ResultShown() const {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        return ui && ui->IsOpened<cb::GameResultUI>();
    }

    // One look: taps what waits for a touch, else drags the hero in a battle; false when nothing
    // could be played.
    bool Play() {
        if (engine::Node* target = NextTap()) {
            Tap(target);
            driver_.Frames(Driver::FramesFor(kLookSeconds));
            return true;
        }
        cb::UIManager* ui = cb::UIManager::Find().Get();
        if (ui && ui->IsOpened<cb::GameUI>()) {
            DragHero();
            return true;
        }
        driver_.Frames(Driver::FramesFor(kLookSeconds));
        return false;
    }

private:
    // What a player taps next: the tutorial first, for its pointer and texts lie over everything.
    engine::Node* NextTap() {
        if (auto tutorial = cb::Managers::Find<cb::TutorialManager>()) {
            cb::TutorialNavigationUI* pointer = tutorial->NavigationUI();
            if (pointer && pointer->IsNavigationActive())
                if (engine::Node* hole = TappableButton(pointer->_invisibleButton)) return hole;
            cb::TutorialTextUI* text = tutorial->TextUI();
            if (text && text->IsVisible())
                if (engine::Node* background = TappableButton(text->_backgroundButton)) return background;
        }
        cb::UIManager* ui = cb::UIManager::Find().Get();
        if (!ui) return nullptr;
        if (cb::CardSelectionUI* offer = ui->IsOpened<cb::CardSelectionUI>()) return Card(*offer);
        if (cb::GameRetryUI* retry = ui->IsOpened<cb::GameRetryUI>())
            return TappableButton(retry->_giveUpButton);
        return nullptr;
    }

    engine::Node* Card(const cb::CardSelectionUI& offer) {
        if (!offer.IsSelectionActive() || offer.IsAnimationInProgress() || offer.IsTouchBlocked())
            return nullptr;
        std::vector<engine::Node*> cards;
        for (const auto& card : offer._cardChoiceUIs)
            if (card)
                if (engine::Node* face = TappableButton(card->_cardButton)) cards.push_back(face);
        if (cards.empty()) return nullptr;
        return cards[std::uniform_int_distribution<size_t>(0, cards.size() - 1)(random_)];
    }

    void Tap(const engine::Node* node) {
        const engine::Vec2 centre = node->GetComponent<engine::RectTransform>()->WorldRect().Center();
        driver_.Touch(InputEventType::PointerDown, centre, true);
        driver_.Frames(1);
        driver_.Touch(InputEventType::PointerUp, centre, false);
        driver_.Frames(1);
    }

    // A sideways drag along the hero's lane to a point of the seed's choosing.
    void DragHero() {
        const engine::Vec2 size = driver_.Host().GetPlatform().CanvasFit().canvas;
        const float y = size.y * kHeroLaneShare;
        std::uniform_real_distribution<float> across(size.x * kLaneMarginShare,
                                                     size.x * (1 - kLaneMarginShare));
        const engine::Vec2 from{across(random_), y};
        const engine::Vec2 to{across(random_), y};
        const int frames = std::max(1, Driver::FramesFor(kDragSeconds));
        driver_.Touch(InputEventType::PointerDown, from, true);
        driver_.Frames(1);
        for (int i = 1; i <= frames; ++i) {
            driver_.Touch(InputEventType::PointerMove, from + (to - from) * (static_cast<float>(i) / frames),
                          true);
            driver_.Frames(1);
        }
        driver_.Touch(InputEventType::PointerUp, to, false);
        driver_.Frames(1);
    }

    Driver& driver_;
    std::mt19937_64 random_;
};

void Autoplay(Driver& driver, const StepArgs& args) {
    const double seconds = args.empty() ? kDefaultSeconds : ParseNumber(args[0]);
    Autoplayer player(driver);
    const auto frames = static_cast<uint64_t>(Driver::FramesFor(seconds));
    const uint64_t start = engine::Time::FrameCount();
    while (!player.ResultShown()) {
        if (engine::Time::FrameCount() - start > frames)
            throw StepFailed(fmt::format("no result screen showed within {} s", seconds));
        player.Play();
    }
}

const StepRegistration kAutoplay("autoplay",
                                 "autoplay [SECONDS] (plays by touches until a result screen shows)", 0, 1,
                                 &Autoplay);

}  // namespace

}  // namespace driver
