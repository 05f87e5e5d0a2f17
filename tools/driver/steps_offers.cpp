// Steps that answer a card offer as a player does, by touching its widgets through the input path:
// a card, a card's advert button, the refresh button and the claim button; and a standing answer
// that takes whatever each later offer brings, so that a long battle goes on through its offers.
#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/level/level_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

using engine::InputEventType;

constexpr const char* kStandingAnswer = "offers";
// After a touch of the standing answer, the frames that the offer gets to take it in before the
// next look: a pick blocks touches only once its tap has arrived.
constexpr int kSettleFrames = 30;

cb::CardSelectionUI* OfferScreen() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::CardSelectionUI* screen = ui ? ui->IsOpened<cb::CardSelectionUI>() : nullptr;
    return screen && screen->GetNode()->ActiveInHierarchy() ? screen : nullptr;
}

cb::CardSelectionLuckyDungeonUI* LuckyScreen() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::CardSelectionLuckyDungeonUI* screen = ui ? ui->IsOpened<cb::CardSelectionLuckyDungeonUI>() : nullptr;
    return screen && screen->GetNode()->ActiveInHierarchy() ? screen : nullptr;
}

// The offer has come in and takes a touch.
bool WaitsForTouch(const cb::CardSelectionUI* screen) {
    return screen && screen->IsSelectionActive() && !screen->IsAnimationInProgress() &&
           !screen->IsTouchBlocked();
}
bool WaitsForTouch(const cb::CardSelectionLuckyDungeonUI* screen) {
    return screen && screen->IsSelectionActive() && !screen->IsAnimationInProgress() &&
           !screen->IsTouchBlocked();
}

bool Tappable(const engine::Node* node) {
    return node && node->ActiveInHierarchy() && node->GetComponent<engine::RectTransform>() &&
           engine::EventSystem::Get().CheckTap(node).tappable;
}

// The cards on the table, left to right (only one offer's widgets show at a time).
std::vector<cb::CardChoiceUI*> ShownCards(const cb::CardSelectionUI& screen) {
    std::vector<cb::CardChoiceUI*> shown;
    for (const auto& card : screen._cardChoiceUIs)
        if (card && card->GetNode()->ActiveInHierarchy()) shown.push_back(card.Get());
    return shown;
}

cb::CardChoiceUI* ShownCard(const cb::CardSelectionUI& screen, size_t number) {
    std::vector<cb::CardChoiceUI*> shown = ShownCards(screen);
    return number >= 1 && number <= shown.size() ? shown[number - 1] : nullptr;
}

engine::Node* NodeOf(const engine::Ref<engine::Button>& button) {
    return button ? button->GetNode() : nullptr;
}

engine::Vec2 CentreOf(const engine::Node* node) {
    return node->GetComponent<engine::RectTransform>()->WorldRect().Center();
}

void TapNow(Driver& driver, const engine::Node* node) {
    const engine::Vec2 centre = CentreOf(node);
    driver.Touch(InputEventType::PointerDown, centre, true);
    driver.Frames(1);
    driver.Touch(InputEventType::PointerUp, centre, false);
    driver.Frames(1);
}

// What one step touches, found anew on every frame until it takes a touch.
using Finder = std::function<engine::Node*()>;

void TapWhenReady(Driver& driver, const std::string& what, const Finder& find) {
    engine::Node* target = nullptr;
    const bool ready = driver.RunUntil(
        [&] {
            target = find();
            return Tappable(target);
        },
        Driver::kDefaultWaitSeconds);
    if (!ready) {
        if (!OfferScreen() && !LuckyScreen()) throw StepFailed("no card offer is open");
        if (!target) throw StepFailed(fmt::format("the offer shows no {}", what));
        throw StepFailed(fmt::format("the offer's {} takes no touch: {}", what,
                                     engine::EventSystem::Get().CheckTap(target).reason));
    }
    TapNow(driver, target);
}

size_t CardNumber(const std::string& word) {
    const double number = ParseNumber(word);
    if (number < 1) throw StepFailed(fmt::format("cards count from 1, not {}", word));
    return static_cast<size_t>(number);
}

// offer pick N | offer advert N | offer claim | offer refresh
void Offer(Driver& driver, const StepArgs& args) {
    const std::string& action = args[0];
    const bool numbered = action == "pick" || action == "advert";
    if (numbered != (args.size() == 2)) throw StepFailed("usage: offer pick N | advert N | claim | refresh");
    if (action == "pick") {
        const size_t number = CardNumber(args[1]);
        TapWhenReady(driver, fmt::format("card {}", number), [number]() -> engine::Node* {
            cb::CardSelectionUI* screen = OfferScreen();
            cb::CardChoiceUI* card = WaitsForTouch(screen) ? ShownCard(*screen, number) : nullptr;
            return card ? NodeOf(card->_cardButton) : nullptr;
        });
    } else if (action == "advert") {
        const size_t number = CardNumber(args[1]);
        TapWhenReady(driver, fmt::format("advert on card {}", number), [number]() -> engine::Node* {
            cb::CardSelectionUI* screen = OfferScreen();
            cb::CardChoiceUI* card = WaitsForTouch(screen) ? ShownCard(*screen, number) : nullptr;
            return card ? NodeOf(card->_adButton) : nullptr;
        });
    } else if (action == "claim") {
        TapWhenReady(driver, "claim button", []() -> engine::Node* {
            if (cb::CardSelectionLuckyDungeonUI* lucky = LuckyScreen())
                return WaitsForTouch(lucky) ? NodeOf(lucky->_claimButton) : nullptr;
            cb::CardSelectionUI* screen = OfferScreen();
            return WaitsForTouch(screen) ? NodeOf(screen->_claimButton) : nullptr;
        });
    } else if (action == "refresh") {
        TapWhenReady(driver, "refresh button", []() -> engine::Node* {
            cb::CardSelectionUI* screen = OfferScreen();
            return WaitsForTouch(screen) ? NodeOf(screen->_refreshButton) : nullptr;
        });
    } else {
        throw StepFailed("usage: offer pick N | advert N | claim | refresh");
    }
}

// The standing answer: the claim button when it is there, else the leftmost card still to take
// (a face-down one, or one not yet marked on a multi-pick), never an advert. A card that upgrades
// comes before one that places a unit, so that a long battle stays about what its script watches
// rather than about the units that the offers bring.
class StandingAnswer {
public:
    explicit StandingAnswer(Driver& driver) : driver_(driver) {}

    void AfterFrame() {
        if (pressed_) {
            driver_.Touch(InputEventType::PointerUp, *pressed_, false);
            pressed_.reset();
            settle_ = kSettleFrames;
            return;
        }
        if (settle_ > 0) {
            --settle_;
            return;
        }
        if (engine::Node* target = Choose()) {
            pressed_ = CentreOf(target);
            driver_.Touch(InputEventType::PointerDown, *pressed_, true);
        }
    }

private:
    static engine::Node* Choose() {
        if (cb::CardSelectionLuckyDungeonUI* lucky = LuckyScreen()) {
            engine::Node* claim = WaitsForTouch(lucky) ? NodeOf(lucky->_claimButton) : nullptr;
            return Tappable(claim) ? claim : nullptr;
        }
        cb::CardSelectionUI* screen = OfferScreen();
        if (!WaitsForTouch(screen)) return nullptr;
        if (engine::Node* claim = NodeOf(screen->_claimButton); Tappable(claim)) return claim;
        engine::Node* first = nullptr;
        for (cb::CardChoiceUI* card : ShownCards(*screen)) {
            if (card->IsRevealed() || card->IsSelected() || card->IsAdButtonActive()) continue;
            engine::Node* button = NodeOf(card->_cardButton);
            if (!Tappable(button)) continue;
            const cb::CardDataSO* shown = card->GetCardData();
            if (shown && shown->cardType != cb::ECardType::Spawn) return button;
            if (!first) first = button;
        }
        return first;
    }

    Driver& driver_;
    std::optional<engine::Vec2> pressed_;
    int settle_ = 0;
};

// time-scale SCALE: the battle runs at SCALE (0 while an offer or the pause stops it).
void TimeScale(Driver&, const StepArgs& args) {
    const double wanted = ParseNumber(args[0]);
    constexpr double kTolerance = 1e-3;
    if (std::abs(engine::Time::Scale() - wanted) > kTolerance)
        throw StepFailed(fmt::format("the battle runs at {}, not {}", engine::Time::Scale(), args[0]));
}

// level-up N [chest]: the battle rises N levels at once: by kills, each announced as the level
// service announces a level earned by kills (a face-down offer), or by chest bodies killed (three
// cards). The card service queues one offer for each.
void LevelUp(Driver& driver, const StepArgs& args) {
    auto levels = cb::Managers::Find<cb::LevelManager>();
    if (!levels) throw StepFailed("no battle is running");
    const auto count = static_cast<int32_t>(ParseNumber(args[0]));
    const bool chests = args.size() > 1;
    if (chests && args[1] != "chest") throw StepFailed("usage: level-up N [chest]");
    for (int32_t i = 0; i < count; ++i) {
        if (chests) {
            levels->ProcessSnakeChestBodyKill(cb::ESnakeBodyType::Chest);
            continue;
        }
        const int32_t previous = levels->CurrentLevel();
        if (previous >= cb::LevelManager::MAX_LEVEL) throw StepFailed("the battle is at its highest level");
        levels->SetLevel(previous + 1);
        cb::LevelUpEventData levelUp;
        levelUp.PreviousLevel = previous;
        levelUp.NewLevel = previous + 1;
        levelUp.LevelUpSource = cb::ELevelUpSource::WaveBasedKill;
        levelUp.SnakeBodyType = cb::ESnakeBodyType::Normal;
        levelUp.ExperienceToNext = levels->ExperienceToNextLevel();
        levelUp.UpdateTimestamp();
        cb::EventManager::Dispatch(cb::GameEventType::LevelUp, levelUp);
    }
    driver.Frames(1);
}

// offers answer | offers leave
void Offers(Driver& driver, const StepArgs& args) {
    if (args[0] == "answer") {
        auto answer = std::make_shared<StandingAnswer>(driver);
        driver.SetAfterFrame(kStandingAnswer, [answer] { answer->AfterFrame(); });
    } else if (args[0] == "leave") {
        driver.SetAfterFrame(kStandingAnswer, nullptr);
    } else {
        throw StepFailed("usage: offers answer|leave");
    }
}

const StepRegistration kOffer("offer",
                              "offer pick N | offer advert N | offer claim | offer refresh (N counts the "
                              "shown cards from 1 at the left)",
                              1, 2, &Offer);
const StepRegistration kLevelUp("level-up", "level-up N [chest]", 1, 2, &LevelUp);
const StepRegistration kTimeScale("time-scale", "time-scale SCALE", 1, 1, &TimeScale);
const StepRegistration kOffers("offers",
                               "offers answer|leave (from now on every offer is answered: claim, else the "
                               "leftmost upgrade card still to take, else the leftmost card)",
                               1, 1, &Offers);

}  // namespace

}  // namespace driver
