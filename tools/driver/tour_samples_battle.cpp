// Tour samples of the screens of a battle: the HUD and its level bar, which the stage opens itself;
// the lucky face-down picks and the roulette chest, opened while the tour's stage runs as a level-up,
// an elite kill or a chest deals them; the cards chosen so far and the pause; the boss's and the
// elite's banners; and the game result, which the game opens itself once the tour has won the stage.
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_lucky_ui.h"
#include "battle/flow/level/level_manager.h"
#include "battle/screens/pause_ui.h"
#include "core/managers/managers.h"
#include "driver/tour_samples.h"

namespace driver {

namespace {

int32_t BattleLevel() {
    auto levels = cb::Managers::Find<cb::LevelManager>();
    return levels ? levels->CurrentLevel() : 1;
}

// The cards a level-up of the running battle would offer, dealt face down.
cb::UIParams LuckyLevelUp() {
    auto cards = cb::CardManager::Find();
    if (!cards) return {};
    std::vector<const cb::CardDataSO*> choices =
        cards->GetCardChoicesArray(cb::CardSelectionLuckyUI::kLuckyCards);
    if (choices.empty()) return {};
    return cb::UIParams{choices};
}

// The lucky dungeon's banner pops in after its cards have turned and been marked.
constexpr double kLuckyBannerSeconds = 0.5;

// An elite kill's row in the lucky dungeon, at its fullest.
cb::UIParams LuckyDungeonRow() {
    auto cards = cb::CardManager::Find();
    if (!cards) return {};
    cb::CardChoicesEventData offer;
    offer.EliteSettings = cards->GetEliteRewardSettings(BattleLevel());
    offer.ChoiceCount = offer.EliteSettings ? offer.EliteSettings->cardChoiceCount : 0;
    offer.IsEliteSelection = true;
    offer.ForceCardCount = cb::CardSelectionLuckyDungeonUI::kMaxCards;
    offer.UpdateTimestamp();
    return cb::UIParams{offer};
}

const TourSampleRegistration kLuckyLevelUp("CardSelectionLuckyUI", TourPlace::InStage, &LuckyLevelUp);
const TourSampleRegistration kLuckyDungeon("CardSelectionLuckyDungeonUI", TourPlace::InStage,
                                           &LuckyDungeonRow, kLuckyBannerSeconds);
// The battle's own displays, the HUD and the level bar, stand only over a running stage.
const TourSampleRegistration kBattleHud("GameUI", TourPlace::OfStage);
const TourSampleRegistration kBattleLevel("LevelUI", TourPlace::OfStage);
// The roulette chest's slot machine, as a chest won in the running battle opens it.
cb::UIParams RouletteChest() { return cb::UIParams{BattleLevel()}; }

// The pause tells the battle's rewards and damage so far, and is left as a player leaves it: its
// resume lets the battle's time run again.
void ResumeBattle(cb::UIBase& pause) { static_cast<cb::PauseUI&>(pause).Resume(); }

// The boss's and the elite's banners stand across the upper battlefield, beneath the battle's other
// screens.
const TourSampleRegistration kBossBanner("BossNotificationUI", TourPlace::InStage);
const TourSampleRegistration kEliteNotice("EliteStartNotificationUI", TourPlace::InStage);
// So does the notice of a battle's rules.
const TourSampleRegistration kRulesNotice("RulesNoticeUI", TourPlace::InStage);
const TourSampleRegistration kRouletteChest("RaceTowerSpecialCardSelectionUI", TourPlace::InStage,
                                            &RouletteChest);
const TourSampleRegistration kChosenCards("SelectedCardsInfoPanel", TourPlace::InStage);
const TourSampleRegistration kPause("PauseUI", TourPlace::InStage, {}, 0, &ResumeBattle);
const TourSampleRegistration kGameResult("GameResultUI", TourPlace::AtStageEnd);

}  // namespace

}  // namespace driver
