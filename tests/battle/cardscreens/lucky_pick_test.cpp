// The lucky pick, which nothing in the game opens yet: the player turns face-down cards one by one,
// each drawn as it turns, and the claim grants each with the chance for the number turned.
#include <cmath>

#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_screens_fixture.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_lucky_ui.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb::testing {
namespace {

// The claim's draws, 1 to 100, in turn.
std::vector<int>& Draws() {
    // NextDraw is handed to the screen as a plain function that knows no test object, so the queue
    // lives in a static that both it and the test can reach.
    static std::vector<int> draws;
    return draws;
}
int NextDraw() {
    // Taking the front of an empty vector is undefined, so a test must queue at least as many
    // draws as the claim makes. Erasing each one used lets the test see afterwards whether all
    // were taken.
    int draw = Draws().front();
    Draws().erase(Draws().begin());
    return draw;
}

TEST_F(CardScreensTest, ALuckyClaimGrantsEachTurnedCardWithTheChanceForHowManyWereTurned) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    // The offer is shown directly and not through a queued request, so the test marks the
    // selection active by hand; the check at the end expects the claim to have cleared it.
    Cards().IsCardSelectionActive = true;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 3)});
    auto* screen = ui->IsOpened<CardSelectionLuckyUI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(engine::Time::Scale(), 0);
    ASSERT_GE(FramesUntil([screen] { return !screen->IsAnimationInProgress() && !screen->IsTouchBlocked(); }),
              0);
    auto press = [screen](int widget) {
        // Emitting the click goes straight to the button's handler, with no touch position
        // involved; the number is the card's place in the screen's own list, from 0.
        screen->_cardChoiceUIs[static_cast<size_t>(widget)]->_cardButton->onClick.Emit();
    };
    auto turning = [screen] { return screen->LuckyService()->IsProcessingEliteCard(); };

    press(0);
    ASSERT_GE(FramesUntil([&] { return !turning(); }), 0);
    press(1);
    // No frame runs between the press and this check, so the turn must begin inside the click.
    // Without a card in mid-turn the claim below would not test the refusal.
    ASSERT_TRUE(turning());
    screen->_claimButton->onClick.Emit();  // refused while a card turns
    ASSERT_GE(FramesUntil([&] { return !turning(); }), 0);
    EXPECT_NE(ui->IsOpened<CardSelectionLuckyUI>(), nullptr);
    ASSERT_EQ(screen->SelectedCards.Count(), 2u);
    for (CardChoiceLuckyUI* card : screen->SelectedCards.Items()) EXPECT_NE(card->GetCardData(), nullptr);

    // Two turned cards win at 55 or less: the first is granted, the second fails.
    Draws() = {55, 56};
    // The two draws stand on either side of the limit: 55 wins and 56 loses. A strict comparison
    // would grant neither card and a limit one higher would grant both, so the count below catches
    // either slip.
    CardSelectionLuckyUI::drawOverride = &NextDraw;
    int before = Cards().AcquiredCardCount();
    screen->_claimButton->onClick.Emit();
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyUI>(); }, 900), 0);
    // The override is static and would outlast this test, so it is taken off, but only after the
    // screen has closed, since the draws are made while the claim runs.
    CardSelectionLuckyUI::drawOverride = nullptr;
    // An empty queue shows that both turned cards were drawn for; the third card, still face down,
    // asked for no draw, as NextDraw would have had none left.
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Cards().AcquiredCardCount(), before + 1);
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    EXPECT_GT(engine::Time::Scale(), 0);
}

// A row of cards has the level-up offer's room: two or three stand at its cards' width, a little
// further apart, and five go back to the three-over-two size; on the lucky dungeon's pick too. Every card may
// be marked at once, and no two selection borders touch.
void ExpectLuckyRow(const std::vector<CardChoiceUI*>& cards, int count) {
    // The list may hold null or hidden widgets, so the count and all later places are taken from
    // the active ones, kept in widget order.
    std::vector<CardChoiceUI*> shown;
    for (CardChoiceUI* card : cards)
        if (card && card->GetNode()->ActiveSelf()) shown.push_back(card);
    ASSERT_EQ(shown.size(), static_cast<size_t>(count));
    const engine::Vec2 size =
        count == 5 ? engine::Vec2{412, 500} : CardSelectionCardSetupService::kOneRowSize;
    // The border's size delta is how much larger it is than its card, so the sum is the full size
    // of a marked card.
    const engine::Vec2 border =
        size + shown[0]->_selectionBorder->GetNode()->GetComponent<engine::RectTransform>()->spec.sizeDelta;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t k = i + 1; k < shown.size(); ++k) {
            // Two boxes of equal size are apart once their centres differ by more than one width
            // or by more than one height, so one axis is enough. Five cards make ten pairs, across
            // both rows.
            const engine::Vec2 apart =
                CardPlace::Get(shown[k]->GetNode()) - CardPlace::Get(shown[i]->GetNode());
            EXPECT_TRUE(std::abs(apart.x) > border.x || std::abs(apart.y) > border.y)
                << "the borders of cards " << i << " and " << k << " touch";
        }
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->CardSize(), size) << i;
        // With five cards the fourth starts the second row, so its neighbour in the list is not
        // beside it and the row checks would not hold.
        if (count == 5 || i == 0) continue;
        const engine::Vec2 left = CardPlace::Get(shown[i - 1]->GetNode());
        const engine::Vec2 right = CardPlace::Get(shown[i]->GetNode());
        EXPECT_FLOAT_EQ(left.y, right.y);
        EXPECT_GE(right.x - left.x - size.x, 24 + 36) << "a gap between two selection borders";
    }
    if (count == 5) return;
    const engine::Vec2 last = CardPlace::Get(shown.back()->GetNode());
    EXPECT_FLOAT_EQ(last.x + CardPlace::Get(shown.front()->GetNode()).x, 0) << "in the middle";
    EXPECT_LE(last.x + size.x / 2, 720 - 24) << "inside the screen's edge";
}

TEST_F(CardScreensTest, ALuckyOfferOfOneRowStandsAtTheLevelUpSize) {
    Battle(2010, {{2, EUnitType::Marine}});
    auto ui = UIManager::Find();
    // Three comes after five on purpose: the cards must return to the one-row size after an offer
    // that made them smaller.
    for (int count : {2, 5, 3}) {
        SCOPED_TRACE(count);
        Cards().IsCardSelectionActive = true;
        ui->Show<CardSelectionLuckyUI>({EliteOffer(Cards().GetEliteRewardSettings(1), count)});
        auto* screen = ui->IsOpened<CardSelectionLuckyUI>();
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(
            FramesUntil([screen] { return !screen->IsAnimationInProgress() && !screen->IsTouchBlocked(); }),
            0);
        std::vector<CardChoiceUI*> cards;
        for (const auto& card : screen->_cardChoiceUIs) cards.push_back(card.Get());
        ExpectLuckyRow(cards, count);
        ui->Hide<CardSelectionLuckyUI>();
        ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyUI>(); }), 0);
    }
    for (int count : {2, 5}) {
        SCOPED_TRACE(count);
        CardChoicesEventData deal = EliteOffer(Cards().GetEliteRewardSettings(1), count);
        deal.ForceCardCount = count;
        Cards().IsCardSelectionActive = true;
        ui->Show<CardSelectionLuckyDungeonUI>({deal});
        auto* dungeon = ui->IsOpened<CardSelectionLuckyDungeonUI>();
        ASSERT_NE(dungeon, nullptr);
        Frames(2);
        std::vector<CardChoiceUI*> cards;
        for (const auto& card : dungeon->_cardChoiceUI) cards.push_back(card.Get());
        ExpectLuckyRow(cards, count);
        ui->Hide<CardSelectionLuckyDungeonUI>();
        ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyDungeonUI>(); }), 0);
    }
}

TEST_F(CardScreensTest, ALuckyLevelUpRowBringsItsRefreshButtonWithItsCount) {
    Battle(2010, {{2, EUnitType::Marine}});
    Cards().IsCardSelectionActive = true;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyUI>({Cards().GetCardChoicesArray(CardSelectionLuckyUI::kLuckyCards)});
    auto* screen = ui->IsOpened<CardSelectionLuckyUI>();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(FramesUntil([screen] { return !screen->IsAnimationInProgress(); }), 0);
    // Being active in the hierarchy needs every parent to be active too, so a panel switched on
    // beneath a hidden one would fail here.
    ASSERT_TRUE(screen->_refreshButtonPanel->ActiveInHierarchy());
    EXPECT_TRUE(screen->_refreshCountText->GetNode()->ActiveInHierarchy());
    EXPECT_NE(screen->_refreshCountText->text, "");
}

}  // namespace
}  // namespace cb::testing
