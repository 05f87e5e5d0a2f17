// Steps that answer a card offer as a player does, by touching its widgets through the input path:
// a card, a card's advert button, the refresh button, the claim button and the roulette chest's
// take-all button; and a standing answer that takes whatever each later offer brings, so that a
// long battle goes on through its offers.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_elite_service.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/level/level_manager.h"
#include "battle/units/unit_controller.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/standing_press.h"
#include "driver/step_registry.h"
#include "driver/touch_targets.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/values/enum_names.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

using engine::InputEventType;

constexpr const char* kStandingAnswer = "offers";
// After a touch of the standing answer, the frames that the offer gets to take it in before the
// next look: a pick blocks touches only once its tap has arrived.
constexpr int kSettleFrames = 30;

// While a feed runs it answers every offer itself: a standing answer then only lifts a press it holds,
// so that it cannot take the chest's offer before the feed has read it.
bool g_feeding = false;

struct Feeding {
    Feeding() { g_feeding = true; }
    ~Feeding() { g_feeding = false; }
    Feeding(const Feeding&) = delete;
    Feeding& operator=(const Feeding&) = delete;
};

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

// The roulette chest, which any ordinary battle may bring: a batch of cards taken all at once.
cb::RaceTowerSpecialCardSelectionUI* RouletteScreen() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::RaceTowerSpecialCardSelectionUI* screen =
        ui ? ui->IsOpened<cb::RaceTowerSpecialCardSelectionUI>() : nullptr;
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
// The reels have stopped on the batch and nothing is being taken yet.
bool WaitsForTouch(const cb::RaceTowerSpecialCardSelectionUI* screen) {
    return screen && !screen->IsAnimating() && !screen->IsClosing();
}

// The cards on the table as one reads them: the layout lists each row from the left, the top row
// first (only one offer's widgets show at a time).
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

// A claim button that is shown but not yet enabled (a multi-pick before its last mark) still takes
// the touch and does nothing with it, so only an enabled one is worth a tap.
engine::Node* EnabledNodeOf(const engine::Ref<engine::Button>& button) {
    return button && button->IsInteractable() ? button->GetNode() : nullptr;
}

void TapNow(Driver& driver, const engine::Node* node) {
    const engine::Vec2 centre = CentreOf(*node);
    driver.Touch(InputEventType::PointerDown, centre, true);
    driver.Frames(1);
    driver.Touch(InputEventType::PointerUp, centre, false);
    driver.Frames(1);
}

// What one step touches, found anew on every frame until it takes a touch.
using Finder = std::function<engine::Node*()>;
// Said in place of "the offer shows no ..." where the offer shows the target in a state that the
// finder passes over.
using PassedOver = std::function<std::optional<std::string>()>;

void TapWhenReady(Driver& driver, const std::string& what, const Finder& find,
                  const PassedOver& passedOver = {}) {
    engine::Node* target = nullptr;
    const bool ready = driver.RunUntil(
        [&] {
            target = find();
            return Tappable(target);
        },
        Driver::kDefaultWaitSeconds);
    if (!ready) {
        if (!OfferScreen() && !LuckyScreen() && !RouletteScreen()) throw StepFailed("no card offer is open");
        if (!target && passedOver)
            if (std::optional<std::string> shown = passedOver()) throw StepFailed(*shown);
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

engine::Node* RouletteTakeAll() {
    cb::RaceTowerSpecialCardSelectionUI* roulette = RouletteScreen();
    return WaitsForTouch(roulette) ? NodeOf(roulette->_confirmButton) : nullptr;
}

// What takes an offer whole: the roulette chest's take-all, the lucky dungeon's claim, or a
// multi-pick's claim once it is enabled.
engine::Node* ClaimToTap() {
    if (RouletteScreen()) return RouletteTakeAll();
    if (cb::CardSelectionLuckyDungeonUI* lucky = LuckyScreen())
        return WaitsForTouch(lucky) ? NodeOf(lucky->_claimButton) : nullptr;
    cb::CardSelectionUI* screen = OfferScreen();
    return WaitsForTouch(screen) ? EnabledNodeOf(screen->_claimButton) : nullptr;
}

// A multi-pick's claim button shows from its first mark and is enabled only with its last: one that
// stays disabled is named so, with the marks made.
std::optional<std::string> DisabledClaim() {
    if (RouletteScreen() || LuckyScreen()) return std::nullopt;
    cb::CardSelectionUI* screen = OfferScreen();
    engine::Node* claim = screen ? NodeOf(screen->_claimButton) : nullptr;
    if (!claim || !claim->ActiveInHierarchy() || screen->_claimButton->IsInteractable()) return std::nullopt;
    const size_t marks = screen->SelectedHordeCardIndices().size();
    return fmt::format("the offer's claim button is shown but never enabled, with {} card{} marked", marks,
                       marks == 1 ? "" : "s");
}

// The cards an offer shows, as one reads them.
std::vector<int32_t> ShownCardIds(const cb::CardSelectionUI& screen) {
    std::vector<int32_t> ids;
    for (const cb::CardChoiceUI* card : ShownCards(screen))
        ids.push_back(card->GetCardData() ? card->GetCardData()->cardID : 0);
    return ids;
}

std::vector<int32_t>& RememberedDeal() {
    static std::vector<int32_t> deal;
    return deal;
}

// offer dealt remember | offer dealt again: the shown cards are remembered, or found to be the card
// manager's current deal and another than the remembered one. A refresh draws by weight, so which
// cards it deals is the seed's; that it dealt anew, and that the screen shows that deal, is not.
void OfferDealt(const std::string& word) {
    cb::CardSelectionUI* screen = OfferScreen();
    if (!screen) throw StepFailed("no card offer is open");
    const std::vector<int32_t> shown = ShownCardIds(*screen);
    if (word == "remember") {
        RememberedDeal() = shown;
        return;
    }
    if (word != "again") throw StepFailed("usage: offer dealt remember|again");
    cb::CardManager& cards = RunningService<cb::CardManager>("card manager");
    std::vector<int32_t> dealt;
    for (const cb::CardDataSO* card : cards.CurrentChoices) dealt.push_back(card ? card->cardID : 0);
    if (shown != dealt)
        throw StepFailed(fmt::format("the offer shows cards {}, the deal was {}", fmt::join(shown, " "),
                                     fmt::join(dealt, " ")));
    if (shown == RememberedDeal())
        throw StepFailed(fmt::format("the offer still shows the remembered cards {}", fmt::join(shown, " ")));
}

// offer pick N | offer advert N | offer claim | offer refresh | offer dealt remember|again
void Offer(Driver& driver, const StepArgs& args) {
    const std::string& action = args[0];
    if (action == "dealt" && args.size() == 2) return OfferDealt(args[1]);
    const bool numbered = action == "pick" || action == "advert";
    if (numbered != (args.size() == 2))
        throw StepFailed("usage: offer pick N | advert N | claim | refresh | dealt remember|again");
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
        TapWhenReady(driver, "claim button", ClaimToTap, DisabledClaim);
    } else if (action == "refresh") {
        TapWhenReady(driver, "refresh button", []() -> engine::Node* {
            cb::CardSelectionUI* screen = OfferScreen();
            return WaitsForTouch(screen) ? NodeOf(screen->_refreshButton) : nullptr;
        });
    } else {
        throw StepFailed("usage: offer pick N | advert N | claim | refresh | dealt remember|again");
    }
}

// elite-chances off|on: off, every chance draw of an elite offer misses, so only a stage's first
// try wins a second pick or every card; on, the game's random source draws again.
void EliteChances(Driver&, const StepArgs& args) {
    if (args[0] == "off")
        cb::CardSelectionEliteService::drawPercent = [] { return 100.f; };
    else if (args[0] == "on")
        cb::CardSelectionEliteService::drawPercent = nullptr;
    else
        throw StepFailed("usage: elite-chances off|on");
}

// The standing answer: the claim button (or the roulette chest's take-all) when it is there, else the
// first card still to take (a face-down one, or one not yet marked on a multi-pick), never an advert. A
// card that upgrades comes before one that places a unit, so that a long battle stays about what its script
// watches rather than about the units that the offers bring.
engine::Node* ChooseAnswer() {
    if (RouletteScreen()) {
        engine::Node* takeAll = RouletteTakeAll();
        return Tappable(takeAll) ? takeAll : nullptr;
    }
    if (cb::CardSelectionLuckyDungeonUI* lucky = LuckyScreen()) {
        engine::Node* claim = WaitsForTouch(lucky) ? NodeOf(lucky->_claimButton) : nullptr;
        return Tappable(claim) ? claim : nullptr;
    }
    cb::CardSelectionUI* screen = OfferScreen();
    if (!WaitsForTouch(screen)) return nullptr;
    if (engine::Node* claim = EnabledNodeOf(screen->_claimButton); Tappable(claim)) return claim;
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

// time-scale SCALE: the battle runs at SCALE (0 while an offer or the pause stops it).
void TimeScale(Driver&, const StepArgs& args) {
    const double wanted = ParseNumber(args[0]);
    constexpr double kTolerance = 1e-3;
    if (std::abs(engine::Time::Scale() - wanted) > kTolerance)
        throw StepFailed(fmt::format("the battle runs at {}, not {}", engine::Time::Scale(), args[0]));
}

// level-up N [chest|roulette]: the battle rises N levels at once: by kills, each announced as the
// level service announces a level earned by kills (a face-down offer), or by chest bodies killed
// (three cards each) or roulette chest bodies killed (the slot machine). The card service queues
// one offer for each.
void LevelUp(Driver& driver, const StepArgs& args) {
    constexpr const char* kUsage = "usage: level-up N [chest|roulette]";
    auto levels = cb::Managers::Find<cb::LevelManager>();
    if (!levels) throw StepFailed("no battle is running");
    const auto count = static_cast<int32_t>(ParseNumber(args[0]));
    std::optional<cb::ESnakeBodyType> chest;
    if (args.size() > 1) {
        if (args[1] == "chest")
            chest = cb::ESnakeBodyType::Chest;
        else if (args[1] == "roulette")
            chest = cb::ESnakeBodyType::RouletteChest;
        else
            throw StepFailed(kUsage);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (chest) {
            levels->ProcessSnakeChestBodyKill(*chest);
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

// What one unit of the field has taken, as the card service counts it.
struct UnitRoad {
    int32_t cards = 0;
    int32_t rank = 0;
    bool promotionDue = false;
};

UnitRoad RoadOf(const cb::CardManager& cards, cb::EUnitType unit) {
    UnitRoad road;
    road.cards = cards.GetUnitSelectionCount(unit);
    road.rank = cards.GetInGameUnitRank(unit);
    road.promotionDue = cards.GetPromotionEligibleUnits().count(unit) > 0;
    return road;
}

// The shown offer against the unit's road: while its promotion is due only the promotion is offered
// for it, otherwise never a promotion, and after twelve cards nothing at all.
void CheckOfferFor(const cb::CardSelectionUI& screen, cb::EUnitType unit, const UnitRoad& road) {
    const std::string name(engine::EnumName(unit));
    for (cb::CardChoiceUI* card : ShownCards(screen)) {
        const cb::CardDataSO* shown = card->GetCardData();
        if (!shown || shown->targetUnit != unit || shown->cardType == cb::ECardType::Spawn) continue;
        const std::string what = fmt::format("card {} ({}) for the {} with {} cards", shown->cardID,
                                             engine::EnumName(shown->cardType), name, road.cards);
        if (road.cards >= cb::CardManager::MAX_SELECTION_COUNT)
            throw StepFailed(fmt::format("the offer holds {}, past its last", what));
        const bool promotion = shown->cardType == cb::ECardType::Promotion;
        if (road.promotionDue && !promotion)
            throw StepFailed(fmt::format("the offer holds {}, whose promotion is due", what));
        if (!road.promotionDue && promotion)
            throw StepFailed(fmt::format("the offer holds {}, whose promotion is not due", what));
    }
}

// The card a player building up `unit` takes: its own upgrade, else another unit's upgrade, else
// the first card.
cb::CardChoiceUI* BuilderChoice(const cb::CardSelectionUI& screen, cb::EUnitType unit) {
    cb::CardChoiceUI* other = nullptr;
    cb::CardChoiceUI* first = nullptr;
    for (cb::CardChoiceUI* card : ShownCards(screen)) {
        const cb::CardDataSO* shown = card->GetCardData();
        if (!shown || !Tappable(NodeOf(card->_cardButton))) continue;
        if (!first) first = card;
        if (shown->cardType == cb::ECardType::Spawn) continue;
        if (shown->targetUnit == unit) return card;
        if (!other) other = card;
    }
    return other ? other : first;
}

// Waits for the chest's own offer. Whatever the field's kills bring up before it (a level-up's
// face-down cards and their bonus pick, a roulette chest) is answered first, as the standing answer
// answers it: the feed's choice reads the cards, and face-down ones have nothing to read yet.
cb::CardSelectionUI* AwaitChestOffer(Driver& driver, int number) {
    constexpr int kMostOtherTouches = 50;
    for (int touches = 0; touches <= kMostOtherTouches; ++touches) {
        cb::CardSelectionUI* chest = nullptr;
        engine::Node* other = nullptr;
        const bool ready = driver.RunUntil(
            [&] {
                cb::CardSelectionUI* screen = RouletteScreen() ? nullptr : OfferScreen();
                if (screen && !screen->IsEliteSelection()) {
                    if (WaitsForTouch(screen) && !ShownCards(*screen).empty()) chest = screen;
                    return chest != nullptr;
                }
                other = ChooseAnswer();
                return other != nullptr;
            },
            Driver::kDefaultWaitSeconds);
        if (chest) return chest;
        if (!ready) throw StepFailed(fmt::format("offer {} did not come", number));
        TapNow(driver, other);
        driver.Frames(kSettleFrames);
    }
    throw StepFailed(
        fmt::format("the offers before offer {} took {} touches and stayed", number, kMostOtherTouches));
}

// offers feed UNIT N [MORE]: chest after chest, each offer checked against the unit's road and
// answered by a player who builds the unit up, until it has taken N cards; then MORE offers, which
// must hold nothing for it once it has taken its twelve.
void OffersFeed(Driver& driver, const StepArgs& args) {
    constexpr const char* kUsage = "usage: offers feed UNIT N [MORE]";
    if (args.size() < 3) throw StepFailed(kUsage);
    auto unit = engine::ParseEnum<cb::EUnitType>(args[1]);
    if (!unit) throw StepFailed(fmt::format("{} is no unit type", args[1]));
    const auto wanted = static_cast<int32_t>(ParseNumber(args[2]));
    int more = args.size() > 3 ? static_cast<int>(ParseNumber(args[3])) : 0;
    constexpr int kMostOffers = 150;
    const Feeding feeding;
    for (int offer = 0;; ++offer) {
        engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
        auto levels = cb::Managers::Find<cb::LevelManager>();
        if (!cards || !levels) throw StepFailed("no battle is running");
        if (RoadOf(*cards, *unit).cards >= wanted && more-- <= 0) break;
        if (offer == kMostOffers)
            throw StepFailed(fmt::format("the {} took {} cards in {} offers, not {}", args[1],
                                         RoadOf(*cards, *unit).cards, kMostOffers, wanted));
        levels->ProcessSnakeChestBodyKill(cb::ESnakeBodyType::Chest);
        cb::CardSelectionUI* screen = AwaitChestOffer(driver, offer + 1);
        CheckOfferFor(*screen, *unit, RoadOf(*cards, *unit));
        cb::CardChoiceUI* choice = BuilderChoice(*screen, *unit);
        if (!choice) throw StepFailed(fmt::format("offer {} takes no touch", offer + 1));
        const int32_t chosen = choice->GetCardData()->cardID;
        const int32_t before = cards->GetCardAcquiredCount(chosen);
        TapNow(driver, NodeOf(choice->_cardButton));
        if (!driver.RunUntil([] { return !OfferScreen(); }, Driver::kDefaultWaitSeconds))
            throw StepFailed(fmt::format("offer {} stayed open after its pick", offer + 1));
        if (cards->GetCardAcquiredCount(chosen) != before + 1)
            throw StepFailed(
                fmt::format("offer {} was answered with another card than {}", offer + 1, chosen));
    }
    driver.Frames(1);
}

// The cards that `card` grows from, up through their parents.
std::set<int32_t> AncestorsOf(const cb::CardManager& cards, const cb::CardDataSO& card) {
    std::set<int32_t> found;
    std::vector<const cb::CardDataSO*> open{&card};
    while (!open.empty()) {
        const cb::CardDataSO* next = open.back();
        open.pop_back();
        for (int32_t parent : next->parentCardIDs)
            if (found.insert(parent).second)
                if (const cb::CardDataSO* row = cards.GetCardByID(parent)) open.push_back(row);
    }
    return found;
}

// The cards reported applied while a take runs, each with the kind of unit it reached.
std::vector<std::pair<int32_t, cb::EUnitType>> g_appliedCards;

void OnCardEffectApplied(const cb::CardEffectEventData& data) {
    if (data.EffectApplied && data.TargetUnit)
        g_appliedCards.emplace_back(data.CardID, data.TargetUnit->UnitType());
}

// The card a player after `card` takes: the card, else a card it grows from, else a promotion of
// its unit (while one is due, the unit is offered nothing else), else another unit's card, else
// the first card.
cb::CardChoiceUI* TakerChoice(const cb::CardSelectionUI& screen, const cb::CardDataSO& card,
                              const std::set<int32_t>& ancestors) {
    cb::CardChoiceUI* ancestor = nullptr;
    cb::CardChoiceUI* promotion = nullptr;
    cb::CardChoiceUI* other = nullptr;
    cb::CardChoiceUI* first = nullptr;
    for (cb::CardChoiceUI* choice : ShownCards(screen)) {
        const cb::CardDataSO* shown = choice->GetCardData();
        if (!shown || !Tappable(NodeOf(choice->_cardButton))) continue;
        if (shown->cardID == card.cardID) return choice;
        if (!first) first = choice;
        const bool own = shown->targetUnit == card.targetUnit;
        if (!ancestor && ancestors.contains(shown->cardID)) ancestor = choice;
        if (!promotion && own && shown->cardType == cb::ECardType::Promotion) promotion = choice;
        if (!other && !own) other = choice;
    }
    for (cb::CardChoiceUI* choice : {ancestor, promotion, other})
        if (choice) return choice;
    return first;
}

// offers take CARD: chest after chest until an offer shows the card; it is taken, and the card
// service must report it applied to its unit. On the way the cards it grows from are taken as they come, and
// otherwise another unit's card, so that its unit takes little else.
void OffersTake(Driver& driver, const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: offers take CARD");
    engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
    auto levels = cb::Managers::Find<cb::LevelManager>();
    if (!cards || !levels) throw StepFailed("no battle is running");
    const cb::CardDataSO* card = cards->GetCardByID(static_cast<int32_t>(ParseNumber(args[1])));
    if (!card) throw StepFailed(fmt::format("no card {}", args[1]));
    const std::set<int32_t> ancestors = AncestorsOf(*cards, *card);
    constexpr int kMostOffers = 150;
    const Feeding feeding;
    for (int offer = 0; offer < kMostOffers; ++offer) {
        levels->ProcessSnakeChestBodyKill(cb::ESnakeBodyType::Chest);
        cb::CardSelectionUI* screen = AwaitChestOffer(driver, offer + 1);
        // The cards turn over one after another: the choice reads them all.
        driver.RunUntil(
            [screen] {
                const auto shown = ShownCards(*screen);
                return std::all_of(shown.begin(), shown.end(), [](cb::CardChoiceUI* card) {
                    return Tappable(NodeOf(card->_cardButton));
                });
            },
            Driver::kDefaultWaitSeconds);
        cb::CardChoiceUI* choice = TakerChoice(*screen, *card, ancestors);
        if (!choice) throw StepFailed(fmt::format("offer {} takes no touch", offer + 1));
        const bool taking = choice->GetCardData()->cardID == card->cardID;
        g_appliedCards.clear();
        if (taking)
            cb::EventManager::Subscribe<cb::CardEffectEventData>(cb::GameEventType::CardEffectApplied,
                                                                 &OnCardEffectApplied);
        TapNow(driver, NodeOf(choice->_cardButton));
        const bool closed = driver.RunUntil([] { return !OfferScreen(); }, Driver::kDefaultWaitSeconds);
        if (taking)
            cb::EventManager::Unsubscribe<cb::CardEffectEventData>(cb::GameEventType::CardEffectApplied,
                                                                   &OnCardEffectApplied);
        if (!closed) throw StepFailed(fmt::format("offer {} stayed open after its pick", offer + 1));
        if (!taking) continue;
        if (!cards->IsCardAcquired(card->cardID))
            throw StepFailed(fmt::format("card {} was not taken", args[1]));
        if (std::find(g_appliedCards.begin(), g_appliedCards.end(),
                      std::pair{card->cardID, card->targetUnit}) == g_appliedCards.end())
            throw StepFailed(
                fmt::format("card {} reached no {}", args[1], engine::EnumName(card->targetUnit)));
        driver.Frames(1);
        return;
    }
    throw StepFailed(fmt::format("no offer of {} showed card {}", kMostOffers, args[1]));
}

// unit-cards UNIT N RANK: the unit has taken N cards in this battle and stands at RANK.
void UnitCards(Driver&, const StepArgs& args) {
    auto unit = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!unit) throw StepFailed(fmt::format("{} is no unit type", args[0]));
    engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
    if (!cards) throw StepFailed("no battle is running");
    const UnitRoad road = RoadOf(*cards, *unit);
    if (road.cards != static_cast<int32_t>(ParseNumber(args[1])) ||
        road.rank != static_cast<int32_t>(ParseNumber(args[2])))
        throw StepFailed(fmt::format("the {} has {} cards at rank {}", args[0], road.cards, road.rank));
}

// cards-taken MIN [MAX]: the cards the battle has taken so far, each time a card was taken counted.
void CardsTaken(Driver&, const StepArgs& args) {
    engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
    if (!cards) throw StepFailed("no battle is running");
    int32_t taken = 0;
    for (const cb::CardDataSO* card : cards->AllCards())
        if (card) taken += cards->GetCardAcquiredCount(card->cardID);
    const double least = ParseNumber(args[0]);
    const double most = args.size() > 1 ? ParseNumber(args[1]) : least;
    if (taken < least || taken > most) throw StepFailed(fmt::format("the battle has taken {} cards", taken));
}

// offers answer | offers leave | offers feed UNIT N [MORE]
void Offers(Driver& driver, const StepArgs& args) {
    if (args[0] == "feed") {
        OffersFeed(driver, args);
    } else if (args[0] == "take") {
        OffersTake(driver, args);
    } else if (args.size() > 1) {
        throw StepFailed("usage: offers answer|leave|feed UNIT N [MORE]|take CARD");
    } else if (args[0] == "answer") {
        auto answer =
            std::make_shared<StandingPress>(driver, kSettleFrames, []() -> std::optional<engine::Vec2> {
                if (engine::Node* target = ChooseAnswer()) return CentreOf(*target);
                return std::nullopt;
            });
        driver.SetAfterFrame(kStandingAnswer, [answer] {
            if (!g_feeding || answer->Holding()) answer->AfterFrame();
        });
    } else if (args[0] == "leave") {
        driver.SetAfterFrame(kStandingAnswer, nullptr);
    } else {
        throw StepFailed("usage: offers answer|leave|feed UNIT N [MORE]|take CARD");
    }
}

const StepRegistration kOffer("offer",
                              "offer pick N | offer advert N | offer claim | offer refresh | offer dealt "
                              "remember|again (N counts the shown cards from 1 as one reads them: the "
                              "top row from the left, then the row below; claim also takes a roulette "
                              "chest's batch; again: the shown cards are the deal just made and not "
                              "the remembered ones)",
                              1, 2, &Offer);
const StepRegistration kEliteChances("elite-chances",
                                     "elite-chances off|on (off: only a stage's first try wins an elite "
                                     "offer's bonus pick or every card)",
                                     1, 1, &EliteChances);
const StepRegistration kLevelUp("level-up", "level-up N [chest|roulette]", 1, 2, &LevelUp);
const StepRegistration kTimeScale("time-scale", "time-scale SCALE", 1, 1, &TimeScale);
const StepRegistration kOffers("offers",
                               "offers answer|leave (from now on every offer is answered: claim or take all, "
                               "else the first upgrade card still to take, else the first card, counted "
                               "as offer pick counts; not while a feed runs) | "
                               "offers feed UNIT N [MORE] (chest offers, checked against the unit's "
                               "promotions and its last card, until it has N cards, then MORE; any other "
                               "offer that comes up first is answered as by offers answer) | "
                               "offers take CARD (chest offers until one shows the card, which is taken "
                               "and must be applied to its unit; the cards it grows from are "
                               "taken on the way, else another unit's card)",
                               1, 4, &Offers);
const StepRegistration kCardsTaken("cards-taken", "cards-taken MIN [MAX]", 1, 2, &CardsTaken);
const StepRegistration kUnitCards("unit-cards", "unit-cards UNIT N RANK (cards taken in this battle, rank)",
                                  3, 3, &UnitCards);

}  // namespace

}  // namespace driver
