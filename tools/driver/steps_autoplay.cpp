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
#include "battle/units/screens/marine_guide_ui.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "driver/touch_targets.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kDefaultSeconds = 600;
// The hero's lane on the canvas: low on the field, clear of the bottom bar and the top HUD.
constexpr float kHeroLaneShare = 0.3f;
constexpr float kLaneMarginShare = 0.15f;
constexpr double kDragSeconds = 0.6;
// Time between two looks for something to tap, while the battle plays on.
constexpr double kLookSeconds = 0.25;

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
        if (BattleRuns()) {
            DragHero();
            return true;
        }
        driver_.Frames(Driver::FramesFor(kLookSeconds));
        return false;
    }

private:
    // The battle plays on, with no popup over it but the first battle's drag hint: a drag now
    // moves the hero and lands on no offer, unit slot or button of a popup.
    static bool BattleRuns() {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        if (!ui || !ui->IsOpened<cb::GameUI>() || engine::Time::Scale() <= 0) return false;
        for (cb::UIBase* screen : ui->LiveOpenScreens())
            if (screen->uiPosition == cb::eUIPosition::Popup && !dynamic_cast<cb::MarineGuideUI*>(screen))
                return false;
        return true;
    }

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
        // A roulette chest's reels: take what they stopped on, without the advert's rerolls.
        if (cb::RaceTowerSpecialCardSelectionUI* reels = ui->IsOpened<cb::RaceTowerSpecialCardSelectionUI>())
            if (!reels->IsAnimating() && !reels->IsClosing() && reels->_confirmButton &&
                reels->_confirmButton->IsInteractable())
                return TappableButton(reels->_confirmButton);
        if (cb::GameRetryUI* retry = ui->IsOpened<cb::GameRetryUI>())
            return TappableButton(retry->_giveUpButton);
        return nullptr;
    }

    // A card still to take: not marked already and not one that only an advert turns over. The
    // claim button takes the marks of a multi-pick once it can, and leaves an elite offer whose
    // cards are all taken or behind adverts.
    engine::Node* Card(const cb::CardSelectionUI& offer) {
        if (!offer.IsSelectionActive() || offer.IsAnimationInProgress() || offer.IsTouchBlocked())
            return nullptr;
        std::vector<engine::Node*> cards;
        for (const auto& card : offer._cardChoiceUIs)
            if (card && !card->IsSelected() && !card->IsAdButtonActive())
                if (engine::Node* face = TappableButton(card->_cardButton)) cards.push_back(face);
        if (offer._claimButton && offer._claimButton->IsInteractable() &&
            (offer.IsHordeMode() || cards.empty()))
            if (engine::Node* claim = TappableButton(offer._claimButton)) return claim;
        if (cards.empty()) return nullptr;
        return cards[std::uniform_int_distribution<size_t>(0, cards.size() - 1)(random_)];
    }

    void Tap(const engine::Node* node) { driver_.TapAt(CentreOf(*node)); }

    // A sideways drag along the hero's lane to a point of the seed's choosing.
    void DragHero() {
        const engine::Vec2 size = driver_.Host().GetPlatform().CanvasFit().canvas;
        const float y = size.y * kHeroLaneShare;
        std::uniform_real_distribution<float> across(size.x * kLaneMarginShare,
                                                     size.x * (1 - kLaneMarginShare));
        const engine::Vec2 from{across(random_), y};
        const engine::Vec2 to{across(random_), y};
        driver_.DragAlong(from, to, kDragSeconds);
    }

    Driver& driver_;
    std::mt19937_64 random_;
};

// What stood on the screen when the time ran out, so that a stalled run says where it stalled.
std::string Situation() {
    std::string offer;
    if (engine::Ref<cb::UIManager> ui = cb::UIManager::Find())
        if (cb::CardSelectionUI* cards = ui->IsOpened<cb::CardSelectionUI>()) {
            int shown = 0, tappable = 0;
            for (const auto& card : cards->_cardChoiceUIs)
                if (card && card->GetNode()->ActiveInHierarchy()) {
                    ++shown;
                    if (TappableButton(card->_cardButton)) ++tappable;
                }
            offer = fmt::format("; the offer: {}active, {}animating, {}blocked, {} cards shown, {} tappable",
                                cards->IsSelectionActive() ? "" : "not ",
                                cards->IsAnimationInProgress() ? "" : "not ",
                                cards->IsTouchBlocked() ? "" : "not ", shown, tappable);
        }
    return fmt::format("open: {}; time scale {}{}", OpenScreenNames(), engine::Time::Scale(), offer);
}

void Autoplay(Driver& driver, const StepArgs& args) {
    const double seconds = args.empty() ? kDefaultSeconds : ParseNumber(args[0]);
    Autoplayer player(driver);
    // Nothing looks at the frames of a played battle: their pixels go unfilled, and the screen
    // is drawn again for the step after.
    engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
    renderer.drawing = false;
    struct DrawAgain {
        engine::Renderer& renderer;
        ~DrawAgain() { renderer.drawing = true; }
    } drawAgain{renderer};
    const auto frames = static_cast<uint64_t>(Driver::FramesFor(seconds));
    const uint64_t start = engine::Time::FrameCount();
    while (!player.ResultShown()) {
        if (engine::Time::FrameCount() - start > frames)
            throw StepFailed(fmt::format("no result screen showed within {} s ({})", seconds, Situation()));
        player.Play();
    }
}

const StepRegistration kAutoplay("autoplay",
                                 "autoplay [SECONDS] (plays by touches until a result screen shows)", 0, 1,
                                 &Autoplay);

}  // namespace

}  // namespace driver
