// The line that explains a card's chain tag the first time the tag shows on the device: on a bonus
// sheet it comes when a chain card turns up, stands clear of the cards and the slot row, and says
// what the tag means, since the card flies to its slot at once.
#include <memory>
#include <string>

#include "battle/cardscreens/card_marks_note.h"
#include "battle/cardscreens/card_screens_fixture.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

class MarksNoteTest : public CardScreensTest {
protected:
    MarksNoteTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
    }

    const CardDataSO* HeroCardOf(ECardType kind) {
        for (const CardDataSO* card : Cards().AllCards())
            if (card->cardType == kind && card->targetUnit == EUnitType::Marine) return card;
        return nullptr;
    }
    engine::UiText& Note() { return *Screen()->_marksNoteText; }
    static engine::Rect RectOf(const engine::Node& node) {
        return node.GetComponent<engine::RectTransform>()->WorldRect();
    }

    ScratchFolder folder_{"marks-note"};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(MarksNoteTest, ABonusSheetExplainsTheChainTagWhenAChainCardTurnsUp) {
    const CardDataSO* chain = HeroCardOf(ECardType::Chain);
    const CardDataSO* common = HeroCardOf(ECardType::Common);
    ASSERT_TRUE(chain && common);
    Battle(2010, {{2, EUnitType::Marine}});
    constexpr int kElite = CardSelectionUI::ELITE_CARD_START_INDEX;
    auto turn = [&](int widget, const CardDataSO* card) {
        Widget(widget).SetFlippedState(card, widget);
        Tap(widget);
        return FramesUntil([&] { return !Screen() || Widget(widget).IsRevealed(); }) >= 0;
    };

    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 5)});
    ASSERT_TRUE(WaitForPick());
    EXPECT_FALSE(Note().GetNode()->ActiveInHierarchy()) << "no tag shows while every card lies face down";
    ASSERT_TRUE(turn(kElite + 1, chain));
    Frames(2);
    ASSERT_TRUE(Note().GetNode()->ActiveInHierarchy());
    EXPECT_EQ(Note().text, LocalizationManager::GetLocalizedText(CardMarksNote::kChainOnBonusTextKey));
    const engine::Rect note = RectOf(*Note().GetNode());
    for (int i = kElite; i <= CardSelectionUI::ELITE_CARD_END_INDEX; ++i)
        EXPECT_FALSE(note.Overlaps(RectOf(*Widget(i).GetNode()))) << "the line covers card " << i;
    EXPECT_FALSE(note.Overlaps(RectOf(*Screen()->_unitSlotsBackground))) << "the line covers the slot row";
    Screen()->_claimButton->onClick.Emit();
    ASSERT_TRUE(WaitForClose());

    // Explained once on the device: the next chain card on a level-up sheet leaves the line hidden.
    Offer({chain, common, HeroCardOf(ECardType::Promotion)});
    ASSERT_TRUE(WaitForPick());
    EXPECT_TRUE(Widget(0)._chainCardLabel->ActiveInHierarchy());
    if (Note().GetNode()->ActiveInHierarchy())
        EXPECT_EQ(Note().text, LocalizationManager::GetLocalizedText(CardMarksNote::kCrownTextKey))
            << "the chain tag was explained already";
}

}  // namespace
}  // namespace cb::testing
