// autoplay [SECONDS] [AIM_EVERY|never]: plays on as a player would until a battle's result screen
// shows: follows the tutorial's pointer and taps its texts on, picks a card from each offer, gives
// up at the retry offer (or, after `autoplay-revives take`, takes its advert revive while one is
// offered; the paid ones it declines), and between them drags the hero from side to side, or in the fight
// from the middle points it at the nearest enemy (only every AIM_EVERY seconds, or never, for a player slow
// to aim or who never does). Only touches, through the input path; the choices come from the run's seed, so
// one seed gives one run. autoplay-to STAGE [SECONDS]: plays on the same way through the lobby too, battle
// after battle, until a battle of STAGE shows its result: leaves each result for the lobby, closes what the
// lobby puts up by the popup's own button, and starts the stage that the lobby offers.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/cardscreens/card_unlock_popup_ui.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_retry_ui.h"
#include "battle/screens/game_ui.h"
#include "battle/units/screens/marine_guide_ui.h"
#include "battle/units/unit_links.h"
#include "core/managers/managers.h"
#include "driver/clear_tally.h"
#include "driver/driver.h"
#include "driver/offer_tally.h"
#include "driver/step_registry.h"
#include "driver/touch_targets.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "lobby/screens/level_up_and_unlock_popup_ui.h"
#include "lobby/screens/lobby_main_ui.h"
#include "modes/ark/ui/result/ark_game_result_ui.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "modes/vanguard/battle/vanguard_game_result_ui.h"
#include "services/camera/camera_resolution_manager.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace driver {

namespace {

constexpr double kDefaultSeconds = 600;
// The hero's lane on the canvas: low on the field, clear of the bottom bar and the top HUD.
constexpr float kHeroLaneShare = 0.3f;
constexpr float kLaneMarginShare = 0.15f;
constexpr double kDragSeconds = 0.6;
// Where on the line from the bunker to the enemy an aiming touch may land, in the order tried.
constexpr std::array<float, 4> kAimShares = {1.0f, 0.7f, 0.45f, 1.4f};
// Time between two looks for something to tap, while the battle plays on.
constexpr double kLookSeconds = 0.25;
// The tutorial pauses between its pointers, and the lobby's popups come one after another: the
// lobby's popups are closed, and a battle started, only once the lobby has stood quiet this long.
constexpr double kQuietPopupSeconds = 2, kQuietLobbySeconds = 6;
// The buttons by which a popup that the lobby puts up closes, as their templates name them.
constexpr std::array<std::string_view, 6> kCloserNames = {"Confirm", "Close", "CloseButton",
                                                          "Claim",   "Ok",    "Dim"};

// A touch grid over a button whose centre lies under something else (a background behind a panel).
constexpr int kTouchGrid = 9;

bool Within(const engine::Node* hit, const engine::Node* node) {
    for (; hit; hit = hit->Parent())
        if (hit == node) return true;
    return false;
}

// Where a touch reaches the node: its centre, else the first point of a grid over it that nothing
// covers, as a player taps a popup's background beside its panel.
std::optional<engine::Vec2> TouchPoint(const engine::Node* node) {
    auto* rect = node && node->ActiveInHierarchy() ? node->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    const engine::EventSystem& events = engine::EventSystem::Get();
    const engine::Rect area = rect->WorldRect();
    if (events.CheckTap(node).tappable) return area.Center();
    if (engine::UiGroup::EffectiveAlpha(node) <= 0) return std::nullopt;
    const engine::Rect canvas{0, 0, engine::Letterbox::kCanvasSize.x, engine::Letterbox::kCanvasSize.y};
    for (int row = 0; row < kTouchGrid; ++row)
        for (int column = 0; column < kTouchGrid; ++column) {
            const engine::Vec2 point{area.x + (column + 0.5f) / kTouchGrid * area.w,
                                     area.y + (row + 0.5f) / kTouchGrid * area.h};
            if (canvas.Contains(point) && Within(events.Raycast(point).node, node)) return point;
        }
    return std::nullopt;
}

bool Reachable(const engine::Node* node) { return TouchPoint(node).has_value(); }

engine::Node* TappableButton(const engine::Ref<engine::Button>& button) {
    engine::Node* node = button ? button->GetNode() : nullptr;
    return Reachable(node) ? node : nullptr;
}

// Seconds between two aiming touches: none for a player who points at every look, and a mark for
// one who never points.
constexpr double kAimAlways = 0, kAimNever = -1;
constexpr std::string_view kNeverWord = "never";

// The player takes the retry offer's advert revive while it offers one, where it gave up.
bool takesRevives = false;

class Autoplayer {
public:
    explicit Autoplayer(Driver& driver, double aimEvery = kAimAlways)
        : driver_(driver),
          random_(driver.Seed()),
          aimEveryFrames_(aimEvery == kAimNever ? -1 : Driver::FramesFor(aimEvery)) {}

    // The result screen, when one is shown.
    static const cb::GameResultData* ShownResult() {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        cb::GameResultUI* result = ui ? ui->IsOpened<cb::GameResultUI>() : nullptr;
        return result ? result->Result() : nullptr;
    }
    // The seasonal modes end on result screens of their own.
    bool ResultShown() const {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        return ui && (ui->IsOpened<cb::GameResultUI>() || ui->IsOpened<cb::ArkGameResultUI>() ||
                      ui->IsOpened<cb::VanguardGameResultUI>());
    }

    // One look: taps what waits for a touch (and, `betweenBattles`, what leads from a result
    // through the lobby to the next battle), else drags the hero in a battle; false when nothing
    // could be played.
    bool Play(bool betweenBattles = false) {
        const uint64_t now = engine::Time::FrameCount();
        engine::Node* target = NextTap();
        if (TutorialHolds()) lastBusy_ = now;
        if (!target && betweenBattles) {
            target = NextLobbyTap(static_cast<double>(now - lastBusy_) * Driver::FrameSeconds());
        }
        if (target) lastBusy_ = now;
        if (target) {
            Tap(target);
            driver_.Frames(Driver::FramesFor(kLookSeconds));
            return true;
        }
        if (BattleRuns()) {
            if (!HeroAimsByPointing())
                DragHero();
            else if (AimIsDue(now))
                AimHero();
            else
                driver_.Frames(Driver::FramesFor(kLookSeconds));
            return true;
        }
        driver_.Frames(Driver::FramesFor(kLookSeconds));
        return false;
    }

    // Closes what the lobby puts up, by each popup's own button, until nothing has come for the
    // lobby's quiet time; false when it never grew quiet.
    bool SettleLobby(double seconds) {
        const auto frames = static_cast<uint64_t>(Driver::FramesFor(seconds));
        const uint64_t start = engine::Time::FrameCount();
        uint64_t lastTap = start;
        while (engine::Time::FrameCount() - start <= frames) {
            const uint64_t now = engine::Time::FrameCount();
            const double quiet = static_cast<double>(now - lastTap) * Driver::FrameSeconds();
            if (quiet >= kQuietLobbySeconds) return true;
            if (engine::Node* target = NextLobbyTap(quiet + kQuietPopupSeconds, false)) {
                Tap(target);
                lastTap = engine::Time::FrameCount();
            }
            driver_.Frames(Driver::FramesFor(kLookSeconds));
        }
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

    // In the fight from the middle the hero stands at the bunker and fires where the player last
    // pointed: a sideways drag there would aim it at the field's edge, and no touch at all would
    // leave it firing one way for the whole battle.
    static bool HeroAimsByPointing() {
        auto stages = cb::Managers::Find<cb::StageManager>();
        return stages && stages->Is360AttackModeEnabled;
    }

    bool AimIsDue(uint64_t now) {
        if (aimEveryFrames_ < 0 || (lastAim_ && now - *lastAim_ < static_cast<uint64_t>(aimEveryFrames_)))
            return false;
        lastAim_ = now;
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
        // The lucky dungeon's face-down cards are drawn for the player: the claim takes them.
        if (cb::CardSelectionLuckyDungeonUI* lucky = ui->IsOpened<cb::CardSelectionLuckyDungeonUI>())
            if (lucky->IsSelectionActive() && !lucky->IsAnimationInProgress() && !lucky->IsTouchBlocked())
                return TappableButton(lucky->_claimButton);
        // A roulette chest's reels: take what they stopped on, without the advert's rerolls.
        if (cb::RaceTowerSpecialCardSelectionUI* reels = ui->IsOpened<cb::RaceTowerSpecialCardSelectionUI>())
            if (!reels->IsAnimating() && !reels->IsClosing() && reels->_confirmButton &&
                reels->_confirmButton->IsInteractable())
                return TappableButton(reels->_confirmButton);
        if (cb::GameRetryUI* retry = ui->IsOpened<cb::GameRetryUI>()) {
            if (takesRevives && retry->CurrentReviveType() == cb::ECurrentReviveType::AD)
                if (engine::Node* revive = TappableButton(retry->_adAliveButton)) return revive;
            return TappableButton(retry->_giveUpButton);
        }
        return nullptr;
    }

    // The tutorial's blocker stands while it leads somewhere: no touch of the player's own now.
    static bool TutorialHolds() {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        return ui && ui->IsOpened<cb::TutorialBlockerUI>();
    }

    // Between battles: the result's way back, the lobby's popups, then the lobby's start.
    static engine::Node* NextLobbyTap(double quietSeconds, bool startsBattle = true) {
        cb::UIManager* ui = cb::UIManager::Find().Get();
        if (!ui) return nullptr;
        if (cb::GameResultUI* result = ui->IsOpened<cb::GameResultUI>())
            return TappableButton(result->_continueButton);
        // Within a battle only its own offers are answered; in the lobby the tutorial goes first.
        if (ui->IsOpened<cb::GameUI>() || quietSeconds < kQuietPopupSeconds) return nullptr;
        if (cb::LevelUpAndUnlockPopupUI* levelUp = ui->IsOpened<cb::LevelUpAndUnlockPopupUI>()) {
            if (engine::Node* confirm = TappableButton(levelUp->_confirmButton)) return confirm;
            return TappableButton(levelUp->_backgroundButton);
        }
        if (cb::RewardClaimPopupUI* reward = ui->IsOpened<cb::RewardClaimPopupUI>())
            return TappableButton(reward->_backgroundButton);
        if (cb::CardUnlockPopupUI* unlock = ui->IsOpened<cb::CardUnlockPopupUI>())
            return TappableButton(unlock->backgroundButton);
        for (cb::UIBase* screen : ui->LiveOpenScreens())
            if (screen->uiPosition == cb::eUIPosition::Popup)
                if (engine::Node* closer = Closer(*screen->GetNode())) return closer;
        if (cb::LobbyMainUI* lobby = ui->IsOpened<cb::LobbyMainUI>();
            startsBattle && lobby && quietSeconds >= kQuietLobbySeconds)
            return TappableButton(lobby->_gameStartButton);
        return nullptr;
    }

    // A popup's own way out: the first tappable button named as closers are.
    static engine::Node* Closer(const engine::Node& popup) {
        std::vector<engine::Button*> buttons;
        popup.GetComponentsInChildren<engine::Button>(buttons);
        for (std::string_view name : kCloserNames)
            for (engine::Button* button : buttons)
                if (button->GetNode()->Name() == name && Reachable(button->GetNode()))
                    return button->GetNode();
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

    void Tap(const engine::Node* node) {
        if (std::optional<engine::Vec2> point = TouchPoint(node)) driver_.TapAt(*point);
    }

    // A touch held on the line from the bunker to the enemy closest to it, as a player points at
    // the nearest threat again and again as the fight moves. The hero aims along that line, so
    // the touch may land anywhere on it: the first place that no button or panel lies under.
    void AimHero() {
        auto detection = cb::Managers::Find<cb::DetectionManager>();
        auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
        engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
        const cb::DetectionManager::EnemyRef nearest =
            detection ? detection->GetNearestEnemy(cb::DetectionManager::kFarAway, false, false)
                      : cb::DetectionManager::EnemyRef{};
        if (nearest && camera && cb::UnitLinks::HasCurrentBunker()) {
            const engine::Vec2 bunker = cb::UnitLinks::BunkerPosition();
            for (float share : kAimShares) {
                const engine::Vec2 at =
                    camera->WorldToScreen(bunker + (nearest->Position() - bunker) * share);
                if (engine::EventSystem::Get().Raycast(at).node) continue;
                driver_.DragAlong(at, at, kDragSeconds);
                return;
            }
        }
        driver_.Frames(Driver::FramesFor(kLookSeconds));
    }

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
    uint64_t lastBusy_ = 0;
    // Frames between two aiming touches; negative for a player who never aims.
    int64_t aimEveryFrames_;
    std::optional<uint64_t> lastAim_;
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
    std::string tutorial;
    if (auto guide = cb::Managers::Find<cb::TutorialManager>())
        tutorial = fmt::format("; tutorial block {} step {}{}", guide->GetCurrentBlock(),
                               guide->GetCurrentStepForSave(), guide->IsCompleted() ? " (completed)" : "");
    std::string closers;
    if (engine::Ref<cb::UIManager> ui = cb::UIManager::Find())
        for (cb::UIBase* screen : ui->LiveOpenScreens())
            if (screen->uiPosition == cb::eUIPosition::Popup) {
                std::vector<engine::Button*> buttons;
                screen->GetNode()->GetComponentsInChildren<engine::Button>(buttons);
                for (engine::Button* button : buttons)
                    if (std::ranges::find(kCloserNames, button->GetNode()->Name()) != kCloserNames.end())
                        closers +=
                            fmt::format("; {}/{}: {}", screen->GetNode()->Name(), button->GetNode()->Name(),
                                        engine::EventSystem::Get().CheckTap(button->GetNode()).reason);
            }
    return fmt::format("open: {}; time scale {}{}{}{}", OpenScreenNames(), engine::Time::Scale(), offer,
                       tutorial, closers);
}

// Nothing looks at the frames of a played battle: their pixels go unfilled while it lives, and
// the screen is drawn again for the step after.
class Undrawn {
public:
    explicit Undrawn(Driver& driver) : renderer_(driver.Host().GetGraphics().GetRenderer()) {
        renderer_.drawing = false;
    }
    ~Undrawn() { renderer_.drawing = true; }
    Undrawn(const Undrawn&) = delete;
    Undrawn& operator=(const Undrawn&) = delete;

private:
    engine::Renderer& renderer_;
};

void Autoplay(Driver& driver, const StepArgs& args) {
    const double seconds = args.empty() ? kDefaultSeconds : ParseNumber(args[0]);
    double aimEvery = kAimAlways;
    if (args.size() > 1 && args[1] == kNeverWord) {
        aimEvery = kAimNever;
    } else if (args.size() > 1) {
        aimEvery = ParseNumber(args[1]);
        // A negative gap played the player who aims at every look, and -1 the one who never does.
        if (!std::isfinite(aimEvery) || aimEvery < 0)
            throw StepFailed(
                fmt::format("AIM_EVERY is 0 or more seconds, or {}: not {}", kNeverWord, args[1]));
    }
    Autoplayer player(driver, aimEvery);
    OfferTally::Start();
    ClearTally::Start();
    const Undrawn undrawn(driver);
    const auto frames = static_cast<uint64_t>(Driver::FramesFor(seconds));
    const uint64_t start = engine::Time::FrameCount();
    while (!player.ResultShown()) {
        if (engine::Time::FrameCount() - start > frames)
            throw StepFailed(fmt::format("no result screen showed within {} s ({})", seconds, Situation()));
        player.Play();
    }
}

// Plays battles and the lobby between them until a battle of the stage shows its result.
void AutoplayTo(Driver& driver, const StepArgs& args) {
    const auto stage = static_cast<int32_t>(ParseNumber(args[0]));
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : kDefaultSeconds;
    Autoplayer player(driver);
    OfferTally::Start();
    ClearTally::Start();
    const Undrawn undrawn(driver);
    const auto frames = static_cast<uint64_t>(Driver::FramesFor(seconds));
    const uint64_t start = engine::Time::FrameCount();
    for (;;) {
        if (const cb::GameResultData* result = Autoplayer::ShownResult(); result && result->StageID == stage)
            break;
        if (engine::Time::FrameCount() - start > frames)
            throw StepFailed(
                fmt::format("stage {} showed no result within {} s ({})", stage, seconds, Situation()));
        player.Play(true);
    }
}

// lobby-quiet [SECONDS]: closes the lobby's popups as autoplay-to does, and starts nothing.
void LobbyQuiet(Driver& driver, const StepArgs& args) {
    const double seconds = args.empty() ? kDefaultSeconds : ParseNumber(args[0]);
    Autoplayer player(driver);
    if (!player.SettleLobby(seconds))
        throw StepFailed(fmt::format("the lobby put up popups for {} s ({})", seconds, Situation()));
}

void AutoplayRevives(Driver&, const StepArgs& args) {
    if (args[0] != "take" && args[0] != "decline")
        throw StepFailed(fmt::format("autoplay-revives takes take or decline, not {}", args[0]));
    takesRevives = args[0] == "take";
}

const StepRegistration kAutoplay("autoplay",
                                 "autoplay [SECONDS] [AIM_EVERY|never] (plays by touches until a result "
                                 "screen shows; in the fight from the middle aims only every AIM_EVERY s)",
                                 0, 2, &Autoplay);
const StepRegistration kAutoplayTo(
    "autoplay-to",
    "autoplay-to STAGE [SECONDS] (plays battles and the lobby by touches until "
    "STAGE shows a result)",
    1, 2, &AutoplayTo);
const StepRegistration kLobbyQuiet(
    "lobby-quiet",
    "lobby-quiet [SECONDS] (closes the lobby's popups by their own buttons until none comes for 6 s)", 0, 1,
    &LobbyQuiet);
const StepRegistration kAutoplayRevives("autoplay-revives",
                                        "autoplay-revives take|decline (from now on autoplay takes the "
                                        "retry offer's revive while it has one, or gives up)",
                                        1, 1, &AutoplayRevives);

}  // namespace

}  // namespace driver
