// The roulette chest on its real screen: the reels land on a batch drawn before they move, each
// advert reroll draws a larger batch, and the confirmation grants every card and closes once.
#include "battle/cardscreens/card_screens_fixture.h"
#include "engine/app/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/screens/race_tower_roulette_item_ui.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"

namespace cb::testing {
namespace {

class RouletteTest : public CardScreensTest {
protected:
    RaceTowerSpecialCardSelectionUI* Roulette() {
        auto ui = UIManager::Find();
        return ui ? ui->IsOpened<RaceTowerSpecialCardSelectionUI>() : nullptr;
    }
    bool WaitForReels() {
        return FramesUntil([this] { return Roulette() && !Roulette()->IsAnimating(); }) >= 0;
    }
    // The cards on the centre line of the reels, left to right.
    std::vector<const CardDataSO*> Landed() {
        std::vector<const CardDataSO*> cards;
        for (const auto& reel : Roulette()->_slotItems) {
            const RaceTowerRouletteItemUI* centre = nullptr;
            for (const auto& item : reel->items)
                if (std::abs(CardPlace::Get(item->GetNode()).y) < 1) centre = item.Get();
            cards.push_back(centre ? centre->GetCardData() : nullptr);
        }
        return cards;
    }
};

TEST_F(RouletteTest, TheReelsLandOnTheBatchAndTheConfirmGrantsItAll) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardLinks::Current().ShowSlotMachine(3);
    ASSERT_NE(Roulette(), nullptr);
    EXPECT_EQ(engine::Time::Scale(), 0);
    ASSERT_TRUE(WaitForReels());
    std::vector<const CardDataSO*> batch = Roulette()->PendingCards();
    ASSERT_GE(batch.size(), 1u);
    ASSERT_LE(batch.size(), 2u);
    std::vector<const CardDataSO*> landed = Landed();
    for (size_t reel = 0; reel < landed.size(); ++reel)
        EXPECT_EQ(landed[reel], reel < batch.size() ? batch[reel] : nullptr) << reel;

    Roulette()->OnConfirmButtonClicked();
    Roulette()->OnConfirmButtonClicked();  // a second press grants nothing more
    ASSERT_GE(FramesUntil([this] { return Roulette() == nullptr; }), 0);
    for (const CardDataSO* card : batch) EXPECT_TRUE(Cards().IsCardAcquired(card->cardID));
    EXPECT_GT(engine::Time::Scale(), 0);
}

TEST_F(RouletteTest, EachRerollDrawsALargerBatchUpToThree) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}, {4, EUnitType::Ninja}});
    CardLinks::Current().ShowSlotMachine(3);
    ASSERT_TRUE(WaitForReels());
    for (int reroll = 1; reroll <= 3; ++reroll) {
        EXPECT_EQ(Roulette()->GetNextRerollMinCardCount(), reroll + 2);
        // Without an advert service the reroll is granted at once.
        Roulette()->OnWatchAdButtonClicked();
        ASSERT_TRUE(WaitForReels());
        EXPECT_EQ(Roulette()->AdRerollCount(), reroll);
        EXPECT_EQ(Roulette()->PendingCards().size(), static_cast<size_t>(reroll + 2)) << reroll;
    }
    EXPECT_FALSE(Roulette()->CanReroll());
    EXPECT_FALSE(Roulette()->_watchAdButton->interactable);
    EXPECT_EQ(Roulette()->_adRemainingText->text,
              LocalizationManager::GetLocalizedTextFormat("refresh_count_format", 0, 3));
}

// A landed reel shows its card between the two items above and below it, all three whole inside the
// reel's window: with the items spaced for their glows, the window cut the outer two.
TEST_F(RouletteTest, ALandedReelShowsItsItemAndBothNeighboursWhole) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardLinks::Current().ShowSlotMachine(3);
    ASSERT_TRUE(WaitForReels());
    auto rectOf = [](const engine::Node& node) {
        return node.GetComponent<engine::RectTransform>()->WorldRect();
    };
    for (const auto& reel : Roulette()->_slotItems) {
        const engine::Rect window = rectOf(*reel->GetNode());
        int shown = 0;
        for (const auto& item : reel->items) {
            if (std::abs(CardPlace::Get(item->GetNode()).y) > Roulette()->ItemStep() + 1) continue;
            ++shown;
            const engine::Rect rect = rectOf(*item->GetNode());
            EXPECT_TRUE(rect.Bottom() >= window.Bottom() && rect.Top() <= window.Top())
                << reel->GetNode()->Name() << "'s " << item->GetNode()->Name() << " runs out of its window";
        }
        EXPECT_EQ(shown, 3) << reel->GetNode()->Name();
    }
}

}  // namespace
}  // namespace cb::testing
