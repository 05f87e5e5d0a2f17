// The other offers on the real screen: the multi-pick with its marks and claim, the face-down elite
// offer with its first-try wins and advert cards, the refresh, and the lucky dungeon's pick.
#include <map>

#include "battle/cardscreens/card_screens_fixture.h"
#include "battle/cardscreens/card_selection_elite_service.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "engine/app/time.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"

namespace cb::testing {
namespace {

// A card's flight ends on its slot; the next slot stands some 175 units away.
constexpr float kArrivedWithin = 50.0f;

// ---- Multi-pick

TEST_F(CardScreensTest, AMultiPickTakesTwoMarksAndTheClaimGrantsBoth) {
    // The mode is set before the battle starts, and it is what turns this offer of four into one
    // that takes two marks.
    SetMode(GameModeType::Horde);
    Battle(4001, {{2, EUnitType::Marine}});
    std::vector<const CardDataSO*> four{Card(201112), Card(201113), Card(201115), Card(201116)};
    Offer(four);
    ASSERT_TRUE(WaitForPick());
    // The multi-pick uses widgets from 8 on, while the screen's list of marks counts from 0:
    // widgets 8 and 10 appear below as 0 and 2.
    EXPECT_EQ(ShownWidgets(), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_FALSE(Screen()->_claimButtonPanel->ActiveSelf());

    Tap(8);
    // The panel comes with the first mark, but the button in it stays disabled until the second,
    // so the two are checked apart.
    EXPECT_TRUE(Screen()->_claimButtonPanel->ActiveSelf());
    EXPECT_FALSE(Screen()->_claimButton->interactable);
    Tap(10);
    EXPECT_TRUE(Screen()->_claimButton->interactable);
    Tap(11);  // a third mark is taken back
    EXPECT_FALSE(Widget(11).IsSelected());
    EXPECT_EQ(Screen()->SelectedHordeCardIndices(), (std::vector<int>{0, 2}));
    // Unmarking 10 drops below two marks and disables the claim again; marking 9 instead leaves 8
    // and 9. Card 201115, shown on widget 10, must then not be granted, which proves that a mark
    // taken back is forgotten.
    Tap(10);
    EXPECT_FALSE(Screen()->_claimButton->interactable);
    EXPECT_EQ(Screen()->_hordeGuideText->text, LocalizationManager::GetLocalizedText("select_one_more"));
    Tap(9);

    Screen()->_claimButton->onClick.Emit();
    ASSERT_TRUE(WaitForClose());
    EXPECT_TRUE(Cards().IsCardAcquired(201112));
    EXPECT_TRUE(Cards().IsCardAcquired(201113));
    EXPECT_FALSE(Cards().IsCardAcquired(201115));
}

// With one free slot a second spawn card could only share it, and its unit would never come.
TEST_F(CardScreensTest, AMultiPickMarksNoMoreSpawnCardsThanThereAreFreeSlots) {
    SetMode(GameModeType::Horde);
    // Slots 0, 1, 2 and 4 are filled, so slot 3 is the only free one.
    Battle(4001,
           {{0, EUnitType::Marine}, {1, EUnitType::Archon}, {2, EUnitType::Ninja}, {4, EUnitType::Thor}});
    std::vector<const CardDataSO*> spawns;
    for (const CardDataSO* card : Cards().AllCards())
        if (card->cardType == ECardType::Spawn && spawns.size() < 2) spawns.push_back(card);
    ASSERT_EQ(spawns.size(), 2u);
    Offer(spawns);
    ASSERT_TRUE(WaitForPick());
    Tap(8);
    Tap(9);
    EXPECT_TRUE(Widget(8).IsSelected());
    EXPECT_FALSE(Widget(9).IsSelected());
    EXPECT_TRUE(Screen()->_claimButton->interactable) << "one mark is all that can be made";
    Screen()->_claimButton->onClick.Emit();
    ASSERT_TRUE(WaitForClose());
    // Four units stood before the claim, so five means the spawned unit really took the free slot.
    EXPECT_EQ(screens_.slots.size(), 5u);
}

// ---- Elite

TEST_F(CardScreensTest, TheFirstEliteOfferOnStage2003WinsABonusPickAndBothCardsFly) {
    Battle(2003, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    const EliteRewardDataSO* settings = Cards().GetEliteRewardSettings(1);
    ASSERT_NE(settings, nullptr);
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(settings, 3)});
    ASSERT_TRUE(WaitForPick());
    EXPECT_EQ(ShownWidgets(), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(Widget(4).IsFlipped());
    int before = Cards().AcquiredCardCount();

    Tap(4);
    // The reveal alone is not enough: the screen must also let touches through again before the
    // bonus pick can be tapped.
    ASSERT_GE(FramesUntil([this] { return Widget(4).IsRevealed() && !Screen()->IsTouchBlocked(); }), 0);
    // An offer without a bonus would be on its way out by now, so a few more frames give it the
    // time to close before the check that it is still open.
    Frames(5);
    ASSERT_NE(Screen(), nullptr) << "the bonus keeps the offer open";
    EXPECT_EQ(Screen()->_guideText->text,
              LocalizationManager::GetLocalizedText("card_selection_guide_bonus"));
    Tap(3);
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(Cards().AcquiredCardCount(), before + 2);
}

// The claim of every card: each face-down card is drawn and given by the time they have turned
// over together, and each card that has a unit's slot flies to it before the offer closes.
TEST_F(CardScreensTest, TheFirstEliteOfferOnStage2005GivesEveryCardAndFliesEachToItsSlot) {
    Battle(2005, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 3)});
    ASSERT_TRUE(WaitForPick());
    const auto takenByCard = [this] {
        // Cards with a count of zero are left out, so two snapshots are equal exactly when the
        // same cards were taken the same number of times.
        std::map<int32_t, int32_t> taken;
        for (const CardDataSO* card : Cards().AllCards())
            if (int32_t count = Cards().GetCardAcquiredCount(card->cardID)) taken[card->cardID] = count;
        return taken;
    };
    const std::map<int32_t, int32_t> before = takenByCard();

    // One tap is all the test makes; widgets 4 and 5 have to turn by themselves.
    Tap(3);
    ASSERT_GE(FramesUntil([this] { return Widget(4).IsRevealed() && Widget(5).IsRevealed(); }), 0);
    // The expected counts start from the old ones and rise by one for each shown card, so the same
    // card on two widgets counts twice. The comparison catches a missing grant, a double one and a
    // grant of a card that was not shown.
    std::map<int32_t, int32_t> given = before;
    for (int widget : {3, 4, 5}) {
        const CardDataSO* card = Widget(widget).GetCardData();
        ASSERT_NE(card, nullptr);
        ++given[card->cardID];
    }
    EXPECT_EQ(takenByCard(), given) << "each shown card is given once by the time the drawn ones have turned";
    // The row is copied because the screen goes away while the flights are followed. The service
    // needs no container here, as it is only asked which slot a card goes to.
    const std::vector<engine::Ref<UnitSlotComponent>> slotRow = Screen()->_unitSlotComponents;
    const CardSelectionUnitSlotService row({}, slotRow);
    std::map<int, int> slots;
    // Targets are looked up once, before the cards move. A card whose unit has no slot gets -1 and
    // must stay out of the distance check, where the number is used as an index.
    for (int widget : {3, 4, 5}) slots[widget] = row.GetTargetSlotIndex(Widget(widget).GetCardData());
    // How near each card comes to its own slot, on the screen: a flight to another slot misses it.
    const auto fromItsSlot = [&](int widget) {
        const engine::Node* slot = slotRow[static_cast<size_t>(slots[widget])]->GetNode();
        return engine::Vec2::Distance(Widget(widget).GetNode()->Position(), slot->Position());
    };
    // Only cards with a slot get an entry; both maps begin at the same distance, and the nearest
    // one then shrinks as the card flies.
    std::map<int, float> startGap;
    std::map<int, float> nearest;
    for (int widget : {3, 4, 5})
        if (slots[widget] >= 0) startGap[widget] = nearest[widget] = fromItsSlot(widget);
    ASSERT_GE(FramesUntil(
                  [&] {
                      // The widgets are reached through the screen, so its closing is checked
                      // before any distance is read. The condition runs once a frame and doubles
                      // as the sampler, keeping the smallest gap seen so far.
                      if (!Screen()) return true;
                      for (auto& [widget, gap] : nearest) gap = std::min(gap, fromItsSlot(widget));
                      return false;
                  },
                  600),
              0);
    // With slots about 175 apart, a card that lands on the neighbouring slot ends some 175 from
    // its own, well over the 50 allowed here.
    for (auto [widget, gap] : nearest)
        EXPECT_LT(gap, kArrivedWithin) << "the card of widget " << widget << " flies to slot "
                                       << slots[widget] << " from " << startGap[widget] << " away";
    // If no card had a slot, the loop above would pass without checking anything.
    EXPECT_FALSE(nearest.empty()) << "the units in the slots take some of the cards";
    // The cards were given before they flew, so their arrival must not give them a second time.
    EXPECT_EQ(takenByCard(), given);
    ASSERT_TRUE(WaitForClose());
}

TEST_F(CardScreensTest, OtherEliteOffersLeaveAdvertButtonsOnTheRemainingCards) {
    Battle(2010, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    // The settings are copied so that the changes stay out of the card service's own data. The
    // offer gets the copy's address, and the copy lives until the test ends, after the screen has
    // closed.
    EliteRewardDataSO never = *Cards().GetEliteRewardSettings(1);
    // With both chances at zero the tap can win neither a bonus pick nor all the cards, which
    // leaves the advert buttons as the outcome; one advert pick is allowed.
    never.bonusSelectionChance = 0;
    never.allCardsChance = 0;
    never.adSelectionPerStage = 1;
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(&never, 3)});
    ASSERT_TRUE(WaitForPick());
    Tap(3);
    ASSERT_GE(FramesUntil([this] { return Widget(4).IsAdButtonActive(); }), 0);
    EXPECT_TRUE(Widget(5).IsAdButtonActive());
    EXPECT_TRUE(Screen()->_claimButtonPanel->ActiveSelf()) << "the way out";
    // Without an advert service the advert pick is granted at once.
    Widget(4)._adButton->onClick.Emit();
    ASSERT_TRUE(WaitForClose());
    // Nothing was taken before this offer, so two is the tapped card and the advert card. The
    // third stays ungranted, and the offer closes without the claim being pressed.
    EXPECT_EQ(Cards().AcquiredCardCount(), 2);
}

// Five elite cards stand three over two. A smaller offer keeps its cards' spacing: each row's cards
// stand in the middle of that row, and the rows in use in the middle of the two.
TEST_F(CardScreensTest, AnEliteOfferOfFewerCardsStandsInTheMiddleOfItsRows) {
    Battle(2010, {{2, EUnitType::Marine}});
    EliteRewardDataSO never = *Cards().GetEliteRewardSettings(1);
    never.bonusSelectionChance = 0;
    never.allCardsChance = 0;
    std::vector<engine::Vec2> layout;
    // Five must come first: its places become the layout that the smaller offers are measured
    // against.
    for (int count : {5, 4, 2}) {
        SCOPED_TRACE(count);
        Cards().IsCardSelectionActive = true;
        UIManager::Find()->Show<CardSelectionUI>({EliteOffer(&never, count)});
        ASSERT_TRUE(WaitForPick());
        std::vector<engine::Vec2> places;
        for (int widget : ShownWidgets()) places.push_back(CardPlace::Get(Widget(widget).GetNode()));
        ASSERT_EQ(places.size(), static_cast<size_t>(count));
        if (layout.empty()) layout = places;
        // The exact height is the key, so cards of one row must share the very same y; even a
        // slight difference would split the row and break the row counts below.
        std::map<float, std::vector<float>> rows;  // each row's x by its height
        for (engine::Vec2 place : places) rows[place.y].push_back(place.x);
        auto middle = [](float low, float high) { return (low + high) / 2; };
        // The middle of the lowest and highest rows in use is compared with that of the full
        // layout. For two cards both ends are the same row, so that row itself must have moved to
        // the middle.
        EXPECT_NEAR(middle(rows.begin()->first, rows.rbegin()->first),
                    middle(layout.back().y, layout.front().y), 0.5f);
        for (const auto& [height, xs] : rows) {
            EXPECT_NEAR(middle(xs.front(), xs.back()), 0, 0.5f) << "row at " << height;
            // A row of one card, like the second row of four, has no spacing to compare; centring
            // is all that is asked of it.
            if (xs.size() > 1)
                EXPECT_NEAR(xs[1] - xs[0], layout[1].x - layout[0].x, 0.5f) << "row at " << height;
        }
        if (count == 4) EXPECT_EQ(rows.size(), 2u) << "three over one";
        if (count == 2) EXPECT_EQ(rows.size(), 1u);
        Screen()->ForceHide();
        ASSERT_TRUE(WaitForClose());
    }
}

// ---- Refresh

TEST_F(CardScreensTest, RefreshDealsNewCardsAndGoesWhenTheBattlesLimitIsSpent) {
    Battle(2010, {{2, EUnitType::Marine}});
    Cards().EnqueueCardSelectionRequest(2, false);
    ASSERT_TRUE(WaitForPick());
    ASSERT_TRUE(Screen()->_refreshButtonPanel->ActiveSelf());
    EXPECT_EQ(Screen()->_refreshCountText->text,
              LocalizationManager::GetLocalizedTextFormat("refresh_count_format", 1, 1));
    // The generation is kept from before the refresh, to tell a second deal within one offer from
    // a new offer.
    uint64_t offer = Screen()->OfferGeneration();
    Screen()->_refreshButton->onClick.Emit();
    // No frame runs after the click, so both the hidden panel and the spent refresh are effects of
    // the click itself; no advert has to be watched here.
    EXPECT_FALSE(Screen()->_refreshButtonPanel->ActiveSelf());
    EXPECT_EQ(Cards().GetRemainingRefreshCount(), 0);
    // The new cards have to come in before they can be picked, so the test waits for the pick a
    // second time.
    ASSERT_TRUE(WaitForPick());
    EXPECT_EQ(Screen()->OfferGeneration(), offer) << "the same offer, dealt again";
    Tap(0);
    ASSERT_TRUE(WaitForClose());
}

// ---- Lucky dungeon

TEST_F(CardScreensTest, ALuckyDungeonPickTurnsItsCardsByItselfAndTheClaimGrantsThemAll) {
    Battle(5001, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardChoicesEventData offer = EliteOffer(Cards().GetEliteRewardSettings(1), 3);
    // The forced count takes the place of the roll, so the test does not depend on chance.
    offer.ForceCardCount = 3;
    Cards().IsCardSelectionActive = true;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyDungeonUI>({offer});
    auto* screen = ui->IsOpened<CardSelectionLuckyDungeonUI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(engine::Time::Scale(), 0);
    // Nothing is tapped before this point: the claim panel showing up is the sign that the cards
    // have turned by themselves.
    ASSERT_GE(FramesUntil([screen] { return screen->_claimButtonPanel->ActiveSelf(); }), 0);
    EXPECT_EQ(screen->SelectedCards.Count(), 3u);
    EXPECT_EQ(screen->_uiText->text, LocalizationManager::GetLocalizedText("dungeon_greed_toast03"));
    int before = Cards().AcquiredCardCount();
    screen->_claimButton->onClick.Emit();
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyDungeonUI>(); }), 0);
    // Unlike the lucky pick, where each turned card may fail its draw, all three are granted here.
    EXPECT_EQ(Cards().AcquiredCardCount(), before + 3);
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    EXPECT_GT(engine::Time::Scale(), 0);
}

TEST_F(CardScreensTest, TheLuckyDungeonCountFollowsItsRoll) {
    struct Case {
        float roll;
        int cards;
    };
    // The cases sit at the edges of the ranges: 36.99 still gives one card and 37 already gives
    // two, so a limit belongs to the larger count. The ends of the scale, 0 and 100, must give one
    // and five.
    for (Case c : {Case{0, 1}, {36.99f, 1}, {37, 2}, {94.5f, 4}, {97.5f, 5}, {100, 5}})
        EXPECT_EQ(CardSelectionLuckyDungeonUI::CardCountForRoll(c.roll), c.cards) << c.roll;
}

// The card service force-hides an open pick and shows the next at once: the show starts it.
TEST_F(CardScreensTest, ALuckyDungeonShowWhileOpenStartsTheNewPick) {
    Battle(5001, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    CardChoicesEventData offer = EliteOffer(Cards().GetEliteRewardSettings(1), 3);
    offer.ForceCardCount = 2;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyDungeonUI>({offer});
    auto* screen = ui->IsOpened<CardSelectionLuckyDungeonUI>();
    ASSERT_NE(screen, nullptr);
    screen->ForceHide();
    // One frame ends the selection, yet the same screen object is still used below, so the next
    // show meets it while it is open.
    Frames(1);
    EXPECT_FALSE(screen->IsSelectionActive());
    // A different count tells the deals apart: four choices can only come from the second offer,
    // as the first had two.
    offer.ForceCardCount = 4;
    ui->Show<CardSelectionLuckyDungeonUI>({offer});
    // This is checked with no frame in between, so the show call itself must have started the
    // pick.
    EXPECT_TRUE(screen->IsSelectionActive());
    EXPECT_EQ(screen->CurrentChoices().size(), 4u);
}

}  // namespace
}  // namespace cb::testing
