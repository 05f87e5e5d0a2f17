// The BurgerPyramid manager over the real wallet, save service and calendar: the climb by target
// and by pity with its credited spins, the global guarantee, series that stop at an advance, the
// top floor's claim and the next cycle, spins counted by the quests, and the season reset.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/burger_pyramid/burger_pyramid_popups.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

// Builds one pyramid row for the tests. The index is floor * 10 + slotIndex, so Slot(4, 1, ...)
// becomes 41, and indices stay distinct while a floor has at most ten slots. The pity argument
// lands in nextFloor, the column where these rows carry the number of spins that forces the
// floor's target; 0, the default, sets none.
BurgerPyramidTableSO Slot(int32_t floor, int32_t slotIndex, C reward, int32_t amount, int32_t weight,
                          bool target = false, int32_t pity = 0) {
    BurgerPyramidTableSO row;
    row.index = floor * 10 + slotIndex;
    row.floorType = floor;
    row.slotIndex = slotIndex;
    row.rewardType = reward;
    row.rewardAmount = amount;
    row.weight = weight;
    row.isTarget = target;
    row.nextFloor = pity;
    return row;
}

// Each floor of 1 to 4: gold by weight and a target of weight 0, drawn only when forced.
std::vector<BurgerPyramidTableSO> PityOnlyFloors() {
    std::vector<BurgerPyramidTableSO> rows;
    // The same thresholds the packed table is expected to hold. They add up to 60 + 40 + 30 + 20 =
    // 150, the count at which the global guarantee fires, so a climb by pity alone meets both
    // limits on the last spin of floor 4.
    const int32_t pity[] = {60, 40, 30, 20};
    for (int32_t floor = 1; floor <= 4; ++floor) {
        // With the whole weight of 100 on gold, an ordinary draw has one possible outcome, which
        // keeps the climb repeatable although the roulette draws by chance.
        rows.push_back(Slot(floor, 0, C::Gold, 10, 100));
        // The gem amount equals the floor, so a wallet difference tells which floor's target was
        // paid: 4 gems can come from floor 4 alone.
        rows.push_back(Slot(floor, 1, C::Gem, floor, 0, true, pity[floor - 1]));
    }
    // The top floor holds nothing but its target. Its 1000 gems cannot be mistaken for the 1 to 4
    // gems of the floors below.
    rows.push_back(Slot(5, 0, C::Gem, 1000, 1, true));
    return rows;
}

// The calendar exists from the constructor on, while the event manager stays null until Start. A
// test therefore calls Start, then Prepare, before it touches event or Record, and calls RunWeek
// before both when it needs a running event.
class BurgerPyramidTest : public PlayerTest {
protected:
    BurgerPyramidTest() {
        StartNewAccount();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
    }
    ~BurgerPyramidTest() override {
        // The bus holds this object's address, so a subscription outliving the fixture would call
        // into a destroyed object. The three removals run for each test, including those that
        // subscribed to nothing, and so rely on Unsubscribe accepting a listener that was not
        // registered.
        EventManager::Unsubscribe<BurgerPyramidSpinPerformedEventData>(
            GameEventType::BurgerPyramidSpinPerformed, this, &BurgerPyramidTest::CountSpin);
        EventManager::Unsubscribe<BurgerPyramidTargetGrantedEventData>(
            GameEventType::BurgerPyramidTargetGranted, this, &BurgerPyramidTest::KeepTarget);
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                            &BurgerPyramidTest::LogTickets);
    }
    void CountSpin(const BurgerPyramidSpinPerformedEventData& /*data*/) { ++spinEvents; }
    void ListenToTickets() {
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                          &BurgerPyramidTest::LogTickets);
    }
    // Logs the change and not the balance, and lets other currencies pass unlogged. A change of 0
    // is logged too, which the claim test depends on.
    void LogTickets(const CurrencyChangedEventData& data) {
        if (data.CurrencyType == C::BurgerPyramidCurrency)
            grants.push_back("tickets " + std::to_string(data.ChangeAmount));
    }
    // Keeps the latest event, overwriting an earlier one; an empty optional means that none has
    // arrived.
    void KeepTarget(const BurgerPyramidTargetGrantedEventData& data) { granted = data; }
    // Events are counted from this call on, so it has to come before the spins a test wants to
    // count.
    void ListenToSpins() {
        EventManager::Subscribe<BurgerPyramidSpinPerformedEventData>(
            GameEventType::BurgerPyramidSpinPerformed, this, &BurgerPyramidTest::CountSpin);
        EventManager::Subscribe<BurgerPyramidTargetGrantedEventData>(
            GameEventType::BurgerPyramidTargetGranted, this, &BurgerPyramidTest::KeepTarget);
    }
    void Start() {
        event = engine::Ref<BurgerPyramidManager>(root->CreateManager<BurgerPyramidManager>(363, false));
        RunUntilDone(event->InitializeAsync());
    }
    // A second call with another season number is how a test moves the manager into a new season.
    void Prepare(int32_t season) {
        RunUntilDone(event->PrepareForSeasonAsync(season, EEventType::BurgerPyramid));
    }
    // Opens a week around a fixed moment: the row starts 100 seconds before now and ends 604800
    // seconds after it. The tick comes last, so that the calendar sees both the row and the new
    // time.
    void RunWeek() {
        const int64_t now = 1800000000;
        EventScheduleSO row;
        row.index = 1;
        row.eventType = EEventType::BurgerPyramid;
        row.seasonNumber = 1;
        row.startTimestamp = now - 100;
        row.endTimestamp = now + 7 * 86400;
        calendar->UseRowsForTest({row});
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(now));
        calendar->OnTimeTicked(0);
    }
    // A live reference into the manager's save record. Tests write through it to set up a state as
    // well as read it, and the manager sees those writes.
    BurgerPyramidSaveData& Record() { return *event->GetSaveData(); }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<BurgerPyramidManager> event;
    int spinEvents = 0;
    std::vector<std::string> grants;
    std::optional<BurgerPyramidTargetGrantedEventData> granted;
};

TEST_F(BurgerPyramidTest, ThePackedPyramidHasFiveFloorsAndTheirPity) {
    Start();
    Prepare(1);
    BurgerPyramidRouletteService& roulette = *event->RouletteService();
    for (int32_t floor = 1; floor <= 4; ++floor) EXPECT_EQ(roulette.GetFloorItems(floor).size(), 6u) << floor;
    ASSERT_EQ(roulette.GetFloorItems(5).size(), 1u);
    const auto target = roulette.GetTargetItem();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->floorType, 5);
    EXPECT_TRUE(target->isSkinBox);
    EXPECT_EQ(target->rewardType, C::None) << "claimed through the skin choice";
    // The last threshold is 0 because no floor lies above the fifth for a pity to lead to.
    EXPECT_EQ(event->FloorPityThresholds(), (std::array<int32_t, 5>{60, 40, 30, 20, 0}));
    EXPECT_EQ(roulette.GetAllProgressRewardData().size(), 6u);
    EXPECT_EQ(event->QuestService()->GetAllQuests().size(), 10u);
    EXPECT_EQ(event->PassService()->GetMaxLevel(), 20);
    EXPECT_EQ(event->ShopService()->GetPackages().size(), 6u);
}

// Floors left only by their pity: 60, 40 and 30 spins, each credited; on floor 4 the 20th spin
// fires the global guarantee, which grants floor 4's target and raises no spin event.
TEST_F(BurgerPyramidTest, PityClimbsAndTheGlobalGuaranteeLiftsToTheTop) {
    Start();
    Prepare(1);
    // The rows are swapped after Prepare, so the spins below draw from them and not from the
    // packed table.
    event->RouletteService()->UseRowsForTest(PityOnlyFloors(), {});
    // The climb takes 150 of these tickets. The refusal checked after it therefore comes from the
    // unclaimed target and not from an empty wallet.
    wallet->SetCurrency(C::BurgerPyramidCurrency, 500);
    ListenToSpins();

    for (int i = 1; i <= 59; ++i) ASSERT_FALSE(event->Spin(1).IsTarget) << i;
    // 60 - 59 = 1: the count includes the spin that will be forced.
    EXPECT_EQ(event->GetRemainingSpinsForFloorPity(1), 1);
    BurgerPyramidSpinResult forced = event->Spin(1);
    EXPECT_TRUE(forced.IsTarget) << "the 60th spin of floor 1 is forced";
    EXPECT_EQ(event->GetCurrentFloor(), 2);
    EXPECT_EQ(event->GetTotalSpins(), 60);
    for (int i = 0; i < 12; ++i) event->Spin(1);
    // Twelve spins on floor 2 plus the 60 of floor 1 make 72, which leaves 78. The guarantee
    // counts across floors, while a floor's pity starts afresh on each.
    EXPECT_EQ(event->GetRemainingSpinsForGlobal(), 150 - (12 + 60));
    // Spins 13 to 40 complete floor 2, and the next 30 complete floor 3, for a total of 60 + 40 +
    // 30 = 130.
    for (int i = 12; i < 40; ++i) event->Spin(1);
    for (int i = 0; i < 30; ++i) event->Spin(1);
    EXPECT_EQ(event->GetCurrentFloor(), 4);
    EXPECT_EQ(event->GetTotalSpins(), 130);
    // Brings the total to 149 and floor 4 to 19 of 20, so the next spin reaches the floor's pity
    // and the global count together.
    for (int i = 0; i < 19; ++i) event->Spin(1);
    const int32_t gems = wallet->GetCurrency(C::Gem);
    const int before = spinEvents;
    BurgerPyramidSpinResult lifted = event->Spin(1);
    EXPECT_EQ(spinEvents, before) << "the guarantee's spin is not a counted spin";
    EXPECT_EQ(event->GetCurrentFloor(), 5);
    EXPECT_TRUE(event->IsTargetPendingClaim());
    EXPECT_EQ(Record().bpCycleGlobalPityTriggered, 1);
    // Floor 4's entry stays 0: when both limits are met on one spin, the advance is booked as the
    // global guarantee and not also as floor pity.
    EXPECT_EQ(Record().bpCycleFloorPityAdvanceCounts, (std::vector<int32_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(event->GetTotalSpins(), 150);
    ASSERT_TRUE(lifted.TargetItemObtained);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 4) << "floor 4's target reward";
    EXPECT_EQ(event->Spin(1).ErrorReason, BurgerPyramidManager::kAwaitingClaim);

    // Taken before the claim, because the claim clears the cycle's total while the season's total
    // must come through unchanged.
    const int32_t seasonSpins = event->GetSeasonTotalSpins();
    event->ClaimPendingTargetItem();
    Frames(2);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 4 + 1000) << "the top floor's plain target";
    EXPECT_EQ(event->GetCurrentFloor(), 1);
    EXPECT_EQ(event->GetTotalSpins(), 0);
    EXPECT_EQ(Record().bpFieldResetCount, 1);
    EXPECT_EQ(event->GetSeasonTotalSpins(), seasonSpins);
    EXPECT_FALSE(event->IsTargetPendingClaim());
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->RewardAmount, 1000);
    EXPECT_EQ(granted->TotalSpinsToTarget, 150) << "the climb's spins, before the reset";
}

// A target drawn early credits the pity's rest; a series stops at that advance, at a skin box, and
// at too few tickets; a floor without slots still takes the ticket.
TEST_F(BurgerPyramidTest, ASeriesStopsAtAnAdvanceAndAnEmptyFloorStillCounts) {
    Start();
    Prepare(1);
    // Floor 1 can draw nothing but its target, and floors 2 to 4 have no rows, so the first spin
    // advances and the next one lands on an empty floor.
    std::vector<BurgerPyramidTableSO> rows{Slot(1, 0, C::Gem, 1, 1, true, 60),
                                           Slot(5, 0, C::Gem, 1, 1, true)};
    event->RouletteService()->UseRowsForTest(rows, {});
    // Three tickets for a series of ten. The single result comes from the advance, since two
    // tickets are still left when the series ends.
    wallet->SetCurrency(C::BurgerPyramidCurrency, 3);
    engine::Task<std::vector<BurgerPyramidSpinResult>> series = event->MultiSpinAsync(10);
    RunUntilDone(series);
    ASSERT_EQ(series.Result().size(), 1u);
    EXPECT_EQ(event->GetCurrentFloor(), 2);
    // One spin was made, and the advance credits the other 59 of the pity of 60. It is booked as a
    // jackpot advance, not as a pity advance.
    EXPECT_EQ(event->GetTotalSpins(), 60);
    EXPECT_EQ(Record().bpCycleJackpotAdvanceCounts[0], 1);

    BurgerPyramidSpinResult empty = event->Spin(1);
    EXPECT_EQ(empty.ErrorReason, BurgerPyramidRouletteService::kNoItemsForFloor);
    // The empty floor took a ticket and a floor spin even though the result carries an error: 3 -
    // 1 - 1 = 1.
    EXPECT_EQ(wallet->GetCurrency(C::BurgerPyramidCurrency), 1);
    EXPECT_EQ(event->GetFloorSpinCount(2), 1);
    // Uses up the last ticket, so that the next spin is refused for lack of tickets and not for
    // the empty floor.
    event->Spin(1);
    EXPECT_EQ(event->Spin(1).ErrorReason, BurgerPyramidManager::kInsufficientTickets);
}

// Spins count for the quests through the bus; a requirement of 0 claims at once.
TEST_F(BurgerPyramidTest, QuestsCountSpinsAndARequirementOfZeroClaimsAtOnce) {
    RunWeek();
    Start();
    Prepare(1);
    BurgerPyramidQuestService& quests = *event->QuestService();
    using Q = EDailyQuestCondition;
    // The three numbers after the condition are the requirement, the tickets and the pass XP: the
    // second row asks for 3 spins and pays no tickets and 60 XP.
    quests.UseRowsForTest({{1, "bp_quest_9", Q::BurgerPyramidEventCount, 0, 1, 10},
                           {2, "bp_quest_10", Q::BurgerPyramidEventCount, 3, 0, 60}});
    EXPECT_TRUE(quests.CanClaimQuest(1));
    event->RouletteService()->UseRowsForTest(PityOnlyFloors(), {});
    wallet->SetCurrency(C::BurgerPyramidCurrency, 5);
    for (int i = 0; i < 3; ++i) event->Spin(1);
    EXPECT_TRUE(quests.CanClaimQuest(2));
    ASSERT_TRUE(quests.ClaimQuest(2));
    EXPECT_EQ(event->PassService()->GetProgress().CurrentXP, 60);
}

// A claim grants the pass XP first and then the tickets, whatever their amount: a quest of no
// tickets still asks the wallet for its 0.
TEST_F(BurgerPyramidTest, AClaimGrantsTheXpFirstAndTheTicketsWhateverTheirAmount) {
    RunWeek();
    Start();
    Prepare(1);
    BurgerPyramidQuestService& quests = *event->QuestService();
    using Q = EDailyQuestCondition;
    quests.UseRowsForTest({{1, "bp_quest_9", Q::BurgerPyramidEventCount, 0, 0, 60},
                           {2, "bp_quest_10", Q::BurgerPyramidEventCount, 0, 5, 40}});
    // This handler logs the running XP total, while LogTickets logs a change. The second claim's
    // 40 XP therefore appears as 60 + 40 = 100. Both write to one list, which is what makes their
    // order visible.
    event->PassService()->OnXPChanged.Connect(event.Get(), [this](int32_t total, int32_t /*level*/) {
        grants.push_back("xp " + std::to_string(total));
    });
    ListenToTickets();
    ASSERT_TRUE(quests.ClaimQuest(1));
    ASSERT_TRUE(quests.ClaimQuest(2));
    EXPECT_EQ(grants, (std::vector<std::string>{"xp 60", "tickets 0", "xp 100", "tickets 5"}));
}

// The quests hear seven conditions only; a kill counts whatever its event carries, and a battle's
// end without its stage still adds the battle's kills. The list runs by id, and a quest of neither
// tickets nor XP is claimed all the same.
TEST_F(BurgerPyramidTest, QuestsHearTheirSevenConditionsAndPlainBattleEnds) {
    RunWeek();
    Start();
    Prepare(1);
    BurgerPyramidQuestService& quests = *event->QuestService();
    using Q = EDailyQuestCondition;
    // The ids are given out of order so that the sorted list checked below cannot come from the
    // order of the rows.
    quests.UseRowsForTest({{7, "bp_quest_1", Q::LoginDaily, 1, 3, 20},
                           {3, "bp_quest_5", Q::KillEnemies, 10, 2, 20},
                           {5, "bp_quest_x", Q::SpendGold, 100, 2, 20},
                           {4, "bp_quest_y", Q::DrawGacha, 1, 2, 20},
                           {6, "bp_quest_z", Q::DrawEpicGacha, 1, 0, 0}});
    const auto counter = [&](int32_t id) { return quests.GetQuestProgressById(id)->current; };

    // Both events would more than meet their rows, 500 gold spent against 100 and 10 draws against
    // 1. Counters still at 0 show that these conditions are not heard, not that the amounts were
    // too small.
    EventManager::Dispatch(GameEventType::CurrencyChanged, CurrencyChangedEventData{{}, C::Gold, 0, -500});
    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{EGachaType::Rare, 10});
    EXPECT_EQ(counter(5), 0);
    EXPECT_EQ(counter(4), 0);

    EventManager::Dispatch(GameEventType::StageStarted, StageEventData{});
    // Kills are held back during a battle and reach the quest's counter when the battle ends,
    // hence 0 here and 3 after the stage is completed.
    for (int i = 0; i < 3; ++i) EventManager::Dispatch(GameEventType::EnemyDied, EnemyEventData{});
    EXPECT_EQ(counter(3), 0);
    EventManager::Dispatch(GameEventType::StageCompleted, StageEventData{});
    EXPECT_EQ(counter(3), 3);
    // A second end without a new battle must add nothing, as the three kills were already booked
    // by the first.
    EventManager::Dispatch(GameEventType::GameOver);
    EXPECT_EQ(counter(3), 3);

    std::vector<int32_t> order;
    for (const BurgerPyramidQuestDataSO& row : quests.GetOrderedQuestList())
        order.push_back(row.eventquestID);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 5, 6, 7}));

    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{EGachaType::Epic, 1});
    EXPECT_TRUE(quests.ClaimQuest(6));
    // The first claim paid nothing but was still recorded, so a repeat is refused.
    EXPECT_FALSE(quests.ClaimQuest(6));
}

// The missions popup lists the quests only while the event runs.
struct MissionsProbe : BurgerPyramidQuestPopup {
    using BurgerPyramidQuestPopup::FindManager;
};

TEST_F(BurgerPyramidTest, TheMissionsFillOnlyWhileTheEventRuns) {
    RunWeek();
    Start();
    Prepare(1);
    engine::Node* node = engine::Node::Create("Missions");
    auto* popup = node->AddComponent<MissionsProbe>();
    EXPECT_TRUE(popup->FindManager());
    // Switches the event off at the manager while the calendar's week stays open, so the popup has
    // to go by the manager's own state.
    event->SetEventActive(false);
    EXPECT_FALSE(popup->FindManager());
    node->DestroyImmediate();
}

// A new season takes the tickets and empties the climb and the exchange tab's mark; the skip
// toggle and the seen seasons stay.
TEST_F(BurgerPyramidTest, ANewSeasonStartsTheClimbAgain) {
    Start();
    Prepare(3);
    // Written straight into the record to stand for a half-finished climb without spinning through
    // it. Season 3 is prepared first, so that Prepare(4) is a real change of season.
    Record().bpCurrentFloor = 3;
    Record().bpSeasonTotalSpins = 80;
    Record().bpSkipAnimationEnabled = true;
    Record().bpEventShopTabNew = true;
    event->MarkTutorialSeen();
    wallet->SetCurrency(C::BurgerPyramidCurrency, 6);
    Prepare(4);
    EXPECT_EQ(event->GetCurrentFloor(), 1);
    EXPECT_EQ(event->GetSeasonTotalSpins(), 0);
    EXPECT_FALSE(Record().bpEventShopTabNew);
    EXPECT_TRUE(Record().bpSkipAnimationEnabled);
    EXPECT_EQ(Record().bpTutorialSeenSeason, 3);
    EXPECT_EQ(wallet->GetCurrency(C::BurgerPyramidCurrency), 0);

    // The floors' spins add up to 10 + 5 + 10 = 25, fewer than the 40 since the last jackpot.
    // Loading must bring such a record back into line by lowering the 40 to 25.
    Record().bpFloorSpinCounts = {10, 5, 0, 0, 10};
    Record().bpSpinsSinceLastJackpot = 40;
    RunUntilDone(event->LoadFromSaveDataAsync(event->GetSaveData()));
    EXPECT_EQ(event->GetSpinsSinceLastJackpot(), 25) << "never more than the floors' spins";
}

}  // namespace
}  // namespace cb::testing
