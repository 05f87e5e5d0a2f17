// The card screens drawn for real, offscreen, over a night battlefield, at the moments a player
// sees: cards turning in, an offer waiting, a card on its way to its slot, the elite backs, the
// multi-pick marks. CB_UI_SHOTS=folder saves each frame for a look.

#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_screens_fixture.h"
#include "battle/cardscreens/card_selection_lucky_ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "support/screen_camera.h"

namespace cb::testing {
namespace {

// Drives the card screens through real offers and saves frames at chosen moments, with a field
// drawn behind them. A test starts a battle, opens a screen, steps frames to the moment it wants
// and calls Shoot, which hands the frame to the camera and returns a count of pixels close to a
// theme colour. Some shots compare that count with a floor, so a frame missing its frames or claim
// button fails; the others ignore it and serve for looking at. Waits on a condition guard the
// steps that need a ready screen, while fixed frame counts choose the moment within an animation.
class CardScreenShots : public CardScreensTest {
protected:
    CardScreenShots() {
        // The template library is shared and can already hold the field from an earlier test in
        // the same process, so the markup is added once, while the instance below is made anew for
        // each test.
        if (!engine::TemplateLibrary::Main().Has("CardShotField")) {
            engine::TemplateErrors errors;
            engine::TemplateLibrary::Main().AddMarkup("CardShotField", R"(<Canvas sortOrder="-10">
                <Image sprite="Sprites/Battle/field_night"/>
                <Image sprite="Sprites/Battle/ground_front" anchors="bottom" size="0 700"/>
              </Canvas>)",
                                                      "CardShotField.xml", errors);
            // A markup error is recorded without stopping, since gtest's fatal assertions cannot
            // be used in a constructor.
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        engine::TemplateLibrary::Main().Instantiate("CardShotField", nullptr);
    }

    // The frame as drawn, and how many of its pixels are near a colour of the theme.
    int Shoot(const std::string& name, const char* hex) { return CountNear(camera_.Shoot(name), hex); }

    ScreenCamera camera_;
};

TEST_F(CardScreenShots, TheLevelUpOffer) {
    Battle(2010, {{2, EUnitType::Turret}, {0, EUnitType::Archon}});
    Cards().EnqueueCardSelectionRequest(2, false);
    // The request is queued, so the screen may take some frames to open; FramesUntil gives a
    // negative number if it never does.
    ASSERT_GE(FramesUntil([this] { return Screen() != nullptr; }), 0);
    // Taken before WaitForPick, to catch the cards while they are still turning in.
    Frames(14);
    Shoot("levelup_entrance", "#ffc233");
    ASSERT_TRUE(WaitForPick());
    Frames(30);
    EXPECT_GT(Shoot("levelup_offer", "#3fa2ff"), 2000) << "the blue frames of the cards";
    Tap(1);
    Frames(30);
    Shoot("levelup_flight", "#ffc233");
}

// On the first stages one card wears the recommended crown; it must stand clear of the kind tag.
TEST_F(CardScreenShots, TheRecommendedCrownBesideTheKindTags) {
    std::vector<const CardDataSO*> tagged;
    for (ECardType kind : {ECardType::Chain, ECardType::Promotion, ECardType::Combo})
        for (const CardDataSO* card : Cards().AllCards())
            if (card->cardType == kind && card->targetUnit == EUnitType::Marine) {
                tagged.push_back(card);
                // Leaves the card loop alone, so each kind adds at most its first Marine card; the
                // count of three below fails if a kind has none.
                break;
            }
    ASSERT_EQ(tagged.size(), 3u);
    Battle(2003, {{2, EUnitType::Marine}});
    Offer(tagged);
    ASSERT_TRUE(WaitForPick());
    Frames(30);
    Shoot("levelup_recommended", "#ffc233");
    int crowned = -1;
    for (int i = 0; i < 3; ++i)
        if (Widget(i)._recommendedIndicator->ActiveSelf()) crowned = i;
    // Stops here when no widget wears the crown, before -1 is used as an index.
    ASSERT_GE(crowned, 0);
    CardChoiceUI& card = Widget(crowned);
    engine::Rect crown = card._recommendedIndicator->GetComponent<engine::RectTransform>()->WorldRect();
    for (const engine::Ref<engine::Node>& tag :
         {card._chainCardLabel, card._upgradeCardLabel, card._combineCardLabel}) {
        // A card shows the tag of its own kind, so the hidden tags are passed over: their boxes
        // cover nothing on screen.
        if (!tag->ActiveInHierarchy()) continue;
        EXPECT_FALSE(crown.Overlaps(tag->GetComponent<engine::RectTransform>()->WorldRect()))
            << "the crown covers the " << tag->Name() << " tag";
    }
}

TEST_F(CardScreenShots, TheEliteAndMultiPickOffers) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardChoicesEventData elite;
    elite.IsEliteSelection = true;
    elite.ChoiceCount = 5;
    elite.EliteSettings = Cards().GetEliteRewardSettings(1);
    // This offer is shown directly instead of through the request queue, so the test marks the
    // selection as active itself.
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({elite});
    ASSERT_TRUE(WaitForPick());
    Frames(20);
    Shoot("elite_face_down", "#c9d2f5");
    // The elite row is widgets 3 to 7, so this turns its third card; widget 4, watched below, is
    // an untouched neighbour.
    Tap(5);
    Frames(12);
    Shoot("elite_turning", "#c9d2f5");
    // Either outcome ends the wait: an advert button on the untouched card, or the screen already
    // closed. That is why the claim below first checks that the screen is still there.
    ASSERT_GE(FramesUntil([this] { return Widget(4).IsAdButtonActive() || !Screen(); }), 0);
    Frames(20);
    Shoot("elite_adverts", "#3fd0ff");
    if (Screen()) Screen()->_claimButton->onClick.Emit();
    ASSERT_TRUE(WaitForClose());

    // The elite screen has closed by now, so the horde offer opens afresh. Its cards are widgets 8
    // to 11, and the taps mark the first and third.
    SetMode(GameModeType::Horde);
    Offer({Card(201112), Card(201113), Card(201115), Card(201116)});
    ASSERT_TRUE(WaitForPick());
    Tap(8);
    Tap(10);
    Frames(20);
    engine::Rect tick = Widget(8)._selectionIndicator->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_FALSE(
        tick.Overlaps(Widget(8)._cardNameText->GetNode()->GetComponent<engine::RectTransform>()->WorldRect()))
        << "the tick covers the card's name";
    EXPECT_GT(Shoot("multi_pick_marked", "#ffc233"), 1000) << "the yellow claim button";
}

TEST_F(CardScreenShots, TheLuckyDungeonAndTheRouletteChest) {
    Battle(5001, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardChoicesEventData offer;
    offer.IsEliteSelection = true;
    offer.ChoiceCount = 3;
    offer.EliteSettings = Cards().GetEliteRewardSettings(1);
    offer.ForceCardCount = 4;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyDungeonUI>({offer});
    Frames(24);
    Shoot("lucky_dungeon_turning", "#c9d2f5");
    auto* lucky = ui->IsOpened<CardSelectionLuckyDungeonUI>();
    ASSERT_NE(lucky, nullptr);
    ASSERT_GE(FramesUntil([lucky] { return lucky->_claimButtonPanel->ActiveSelf(); }), 0);
    Frames(40);
    EXPECT_GT(Shoot("lucky_dungeon_claim", "#ffc233"), 1000);
    lucky->_claimButton->onClick.Emit();
    // Asks the manager for the screen instead of reading through lucky, so nothing relies on that
    // pointer after the close.
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyDungeonUI>(); }), 0);

    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardLinks::Current().ShowSlotMachine(3);
    // A fixed count, not a wait for rest, so that the shot comes before the wait for the reels to
    // stop.
    Frames(50);
    Shoot("roulette_spinning", "#ffb02e");
    auto* roulette = ui->IsOpened<RaceTowerSpecialCardSelectionUI>();
    ASSERT_NE(roulette, nullptr);
    ASSERT_GE(FramesUntil([roulette] { return !roulette->IsAnimating(); }), 0);
    Frames(30);
    EXPECT_GT(Shoot("roulette_landed", "#ffc233"), 1000);
}

TEST_F(CardScreenShots, TheLuckyPickWithTwoCardsTurned) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 4)});
    auto* screen = ui->IsOpened<CardSelectionLuckyUI>();
    ASSERT_NE(screen, nullptr);
    // The clicks below are emitted straight on the buttons, so the test first waits until the
    // entrance is over and touches are let through.
    ASSERT_GE(FramesUntil([screen] { return !screen->IsAnimationInProgress() && !screen->IsTouchBlocked(); }),
              0);
    for (int widget : {0, 2}) {
        screen->_cardChoiceUIs[static_cast<size_t>(widget)]->_cardButton->onClick.Emit();
        // The service handles one turned card at a time here: the first must be finished before
        // the third is clicked, and the last before the shot.
        ASSERT_GE(FramesUntil([screen] { return !screen->LuckyService()->IsProcessingEliteCard(); }), 0);
    }
    Frames(30);
    EXPECT_GT(Shoot("lucky_pick_two_turned", "#ffc233"), 1000) << "the yellow claim button";
}

}  // namespace
}  // namespace cb::testing
