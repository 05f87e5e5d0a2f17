// A level-up offer on the real screen: it stops the battle, turns its cards in, takes one pick,
// flies the card to its slot, applies it through the card service and gives time back; offers
// refused by the battle still end their selection.
#include "battle/cardscreens/card_screens_fixture.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/flow/field/game_speed_constants.h"
#include "engine/app/time.h"
#include "ui/framework/screen_registry.h"

namespace cb::testing {
namespace {

TEST_F(CardScreensTest, LevelUpStopsTheBattleAndOnePickResumesItWithTheCardApplied) {
    Battle(2010, {{2, EUnitType::Turret}});
    engine::Time::SetScale(1.5f);
    Cards().EnqueueCardSelectionRequest(2, false);
    ASSERT_TRUE(WaitForPick());
    EXPECT_EQ(engine::Time::Scale(), 0);
    std::vector<int> shown = ShownWidgets();
    ASSERT_FALSE(shown.empty());
    for (int widget : shown) {
        EXPECT_LE(widget, CardSelectionUI::NORMAL_CARD_END_INDEX);
        EXPECT_NE(Widget(widget).GetCardData(), nullptr);
        EXPECT_FALSE(Widget(widget)._flippedOverlay->ActiveSelf()) << "turned face up by the entrance";
    }
    const CardDataSO* picked = Widget(0).GetCardData();
    int before = Cards().AcquiredCardCount();

    Tap(0);
    Tap(1);  // refused: one pick per offer
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(Cards().AcquiredCardCount(), before + 1);
    EXPECT_TRUE(Cards().IsCardAcquired(picked->cardID));
    EXPECT_FLOAT_EQ(engine::Time::Scale(),
                    GameSpeedConstants::GetSpeedValue(GameSpeedConstants::GetSavedSpeedIndex()));
}

TEST_F(CardScreensTest, QueuedLevelUpsFollowOneAnother) {
    Battle(2010, {{2, EUnitType::Turret}});
    Cards().EnqueueCardSelectionRequest(2, false);
    Cards().EnqueueCardSelectionRequest(3, false);
    for (int pick = 0; pick < 2; ++pick) {
        ASSERT_TRUE(WaitForPick()) << pick;
        Tap(0);
        ASSERT_TRUE(FramesUntil([this] { return !Screen() || !Screen()->IsSelectionActive(); }) >= 0);
    }
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(Cards().AcquiredCardCount(), 2);
    EXPECT_GE(FramesUntil([this] { return !Cards().HasPendingCardSelectionQueue(); }), 0);
}

TEST_F(CardScreensTest, ASpawnCardFliesToItsSlotAndItsUnitBursts) {
    Battle(2010, {});
    Offer({Card(202001)});
    ASSERT_TRUE(WaitForPick());
    auto slots = Screen()->_unitSlotComponents;
    Tap(0);
    // The card travels before the card service hears of the pick.
    Frames(20);
    EXPECT_TRUE(screens_.slots.empty());
    ASSERT_TRUE(WaitForClose());
    ASSERT_EQ(screens_.slots.size(), 1u);
    auto [slot, unit] = *screens_.slots.begin();
    EXPECT_EQ(unit, Card(202001)->targetUnit);
    EXPECT_NE(slots[static_cast<size_t>(slot)]->ParticleInstance(), nullptr) << "the burst";
    EXPECT_TRUE(slots[static_cast<size_t>(slot)]->HasUnit());
}

// The offer takes no touches while it comes in, but its buttons are not disabled ones: the cards
// and the no-ads button came in the disabled grey and turned bright at once as the entrance ended.
// An offer closed while it comes in leaves the next one free to take its pick.
TEST_F(CardScreensTest, AnOffersButtonsComeInAsTheyWillStandAndTakeTouchesOnceIn) {
    Battle(2010, {{2, EUnitType::Turret}});
    auto shownButtons = [this] {
        std::vector<engine::Button*> shown;
        for (engine::Button* b : {Widget(0)._cardButton.Get(), Screen()->_membershipButton.Get()})
            if (b && b->GetNode()->ActiveInHierarchy()) shown.push_back(b);
        return shown;
    };
    for (bool closedWhileComingIn : {true, false}) {
        Offer({Card(201111), Card(201112), Card(201113)});
        ASSERT_GE(FramesUntil([&] { return Screen() && Screen()->IsAnimationInProgress() && Shown(0); }), 0);
        Frames(6);
        ASSERT_TRUE(Screen()->IsAnimationInProgress()) << "the entrance is still running";
        std::vector<engine::Button*> buttons = shownButtons();
        ASSERT_FALSE(buttons.empty());
        for (engine::Button* b : buttons) {
            EXPECT_FALSE(b->IsInteractable()) << "a button took a touch while the offer came in";
            EXPECT_EQ(StateTintOf(b), b->normalTint) << "a button is drawn disabled while the offer comes in";
        }
        if (closedWhileComingIn) {
            Screen()->ForceHide();
            ASSERT_TRUE(WaitForClose());
            continue;
        }
        ASSERT_TRUE(WaitForPick());
        for (engine::Button* b : shownButtons()) {
            EXPECT_TRUE(b->IsInteractable());
            EXPECT_EQ(StateTintOf(b), b->normalTint);
        }
        Tap(0);
        ASSERT_TRUE(WaitForClose());
    }
}

// A bonus offer closed as it comes in, and the next offer shown before that entrance would have
// ended: the old entrance's end let the new offer go, and its cards took touches while they turned.
TEST_F(CardScreensTest, ABonusOfferClosedAsItComesInLeavesTheNextOneHeldUntilItIsIn) {
    Battle(2010, {{2, EUnitType::Turret}});
    for (int framesBetween : {5, 15, 25}) {
        SCOPED_TRACE(framesBetween);
        Cards().IsCardSelectionActive = true;
        UIManager::Find()->Show<CardSelectionUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 3)});
        ASSERT_GE(FramesUntil([&] { return Screen() && Screen()->IsAnimationInProgress(); }), 0);
        Frames(2);
        Screen()->ForceHide();
        Frames(framesBetween);
        Offer({Card(201111), Card(201112), Card(201113)});
        int touchable = 0;
        ASSERT_GE(FramesUntil([&] {
                      CardSelectionUI* screen = Screen();
                      if (screen && !screen->IsAnimationInProgress()) return true;
                      touchable += screen && Widget(0)._cardButton->IsInteractable();
                      return false;
                  }),
                  0);
        EXPECT_EQ(touchable, 0) << "frames in which a card took a touch while the offer came in";
        ASSERT_TRUE(WaitForPick());
        Tap(0);
        ASSERT_TRUE(WaitForClose());
    }
}

// Offers that cannot be shown close and report, rather than leaving the queue waiting on an idle
// screen: a stopped stage, an empty offer.
TEST_F(CardScreensTest, AnOfferThatCannotBeShownClosesAndReports) {
    Battle(2010, {{2, EUnitType::Turret}});
    auto ui = UIManager::Find();
    Stages().IsStageActive = false;
    engine::Time::SetScale(0.25f);
    Cards().IsCardSelectionActive = true;
    ui->Show<CardSelectionUI>({std::vector<const CardDataSO*>{Card(202001)}});
    ASSERT_TRUE(WaitForClose(5));
    EXPECT_FALSE(Cards().IsCardSelectionActive);

    Stages().IsStageActive = true;
    Cards().IsCardSelectionActive = true;
    ui->Show<CardSelectionUI>({std::vector<const CardDataSO*>{}});
    ASSERT_TRUE(WaitForClose(5));
    EXPECT_FALSE(Cards().IsCardSelectionActive);

    CardChoicesEventData none;
    none.IsEliteSelection = true;
    none.ChoiceCount = 0;
    Cards().IsCardSelectionActive = true;
    ui->Show<CardSelectionUI>({none});
    ASSERT_TRUE(WaitForClose(5));
    EXPECT_FALSE(Cards().IsCardSelectionActive);
}

TEST_F(CardScreensTest, ANormalPickTheServiceCannotTakeStillClosesTheOffer) {
    Battle(2010, {{2, EUnitType::Turret}});
    // Five units already: the spawn card finds no slot and no unit to go to.
    for (int32_t slot : {0, 1, 3, 4}) screens_.Place(slot, EUnitType::Archon);
    Offer({Card(202001)});
    ASSERT_TRUE(WaitForPick());
    Tap(0);
    EXPECT_TRUE(WaitForClose());
    EXPECT_GT(engine::Time::Scale(), 0);
}

TEST_F(CardScreensTest, TheSlotRowMirrorsTheBattleAndTellsWhereACardGoes) {
    Battle(2010, {{2, EUnitType::Turret}, {0, EUnitType::Archon}});
    Offer({Card(202001)});
    ASSERT_TRUE(WaitForPick());
    const auto& slots = Screen()->_unitSlotComponents;
    EXPECT_TRUE(slots[2]->HasUnit());
    EXPECT_EQ(slots[2]->UnitType(), EUnitType::Turret);
    EXPECT_TRUE(slots[0]->HasUnit());
    EXPECT_FALSE(slots[4]->HasUnit());

    CardSelectionUnitSlotService service(Screen()->_unitSlotsContainer, slots);
    EXPECT_EQ(service.GetTargetSlotIndex(Card(202001)), 4) << "spawn order 2, 0, 4, 1, 3";
    CardDataSO turretCard = *Card(202001);
    turretCard.cardType = ECardType::Common;
    turretCard.targetUnit = EUnitType::Turret;
    EXPECT_EQ(service.GetTargetSlotIndex(&turretCard), 2);
    turretCard.targetUnit = EUnitType::Ninja;
    EXPECT_EQ(service.GetTargetSlotIndex(&turretCard), -1);

    std::vector<UnitSlotState> captured = service.CaptureUnitSlotStates();
    EXPECT_FALSE(captured[2].HasChanged(captured[2]));
    UnitSlotState rankedUp = captured[2];
    rankedUp.currentRank += 1;
    EXPECT_TRUE(rankedUp.HasChanged(captured[2]));
    EXPECT_TRUE(UnitSlotState{}.HasChanged(captured[2]));
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// Refused under a screen that holds the battle, the offer closes without giving time back.
TEST_F(CardScreensTest, ARefusedOfferLeavesTheBattleStoppedUnderThePause) {
    Battle(2010, {{2, EUnitType::Turret}});
    auto ui = UIManager::Find();
    ASSERT_TRUE(ScreenRegistry::ShowByName("PauseUI"));
    engine::Time::SetScale(0);
    Stages().IsStageActive = false;
    ui->Show<CardSelectionUI>({std::vector<const CardDataSO*>{Card(202001)}});
    ASSERT_TRUE(WaitForClose(5));
    EXPECT_EQ(engine::Time::Scale(), 0);
}

}  // namespace
}  // namespace cb::testing
