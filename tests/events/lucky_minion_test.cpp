// The LuckyMinion manager over the real wallet, save service and calendar: the board's tables and
// its jackpot, the guarantee of the featured minion's pieces, the season reset, a failed load that
// must not be written over, quest XP into the pass, and the package that grants nothing.
#include <gtest/gtest.h>

#include "events/kit/light_chase_schedule.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_minion/minion_event_shop_utility.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

RouletteSlotRow Cell(int32_t slotIndex, C reward, int32_t amount, int32_t weight) {
    RouletteSlotRow row;
    row.index = slotIndex + 1;
    row.slotIndex = slotIndex;
    row.rewardType = reward;
    row.rewardAmount = amount;
    row.weight = weight;
    return row;
}

class LuckyMinionTest : public PlayerTest {
protected:
    LuckyMinionTest() {
        StartNewAccount();
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
    }
    void Start() {
        event = engine::Ref<LuckyMinionManager>(root->CreateManager<LuckyMinionManager>(363, false));
        RunUntilDone(event->InitializeAsync());
    }
    void Prepare(int32_t season) { RunUntilDone(event->PrepareForSeasonAsync(season)); }
    // A LuckyMinion week running now, so the shop and the quests take part.
    void RunWeek() {
        const int64_t now = 1800000000;
        EventScheduleSO row;
        row.index = 1;
        row.eventType = EEventType::LuckyMinion;
        row.seasonNumber = 1;
        row.startTimestamp = now - 100;
        row.endTimestamp = now + 7 * 86400;
        calendar->UseRowsForTest({row});
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(now));
        calendar->OnTimeTicked(0);
    }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<LuckyMinionManager> event;
};

TEST_F(LuckyMinionTest, TheBoardReadsItsPackedTableAndItsJackpotIsTheLightestCell) {
    Start();
    Prepare(1);
    LuckyMinionRouletteService& board = *event->RouletteService();
    EXPECT_EQ(board.GetAllSlotData().size(), 12u);
    EXPECT_EQ(board.GetAllProgressRewardData().size(), 6u);
    ASSERT_TRUE(board.GetMinWeightRewardData());
    EXPECT_EQ(event->GetGuaranteedMinionPieceType(), C::MinionPiece_2102);
    EXPECT_EQ(event->GetGuaranteedRewardAmount(), 20);
    EXPECT_EQ(event->GetTargetMinionId(), 2102);
    EXPECT_EQ(event->QuestService()->GetAllQuests().size(), 14u);
    EXPECT_EQ(event->PassService()->GetMaxLevel(), 20);
    EXPECT_EQ(event->ShopService()->GetPackages().size(), 6u);

    const auto rows = LuckyMinionTableDataSOParser::ParseRows(
        R"({"datas":[{"index":1,"slotIndex":0,"rewardType":999999,"rewardAmount":3,"weight":5},)"
        R"({"index":2,"slotIndex":1,"rewardAmount":3,"weight":5}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rewardType, C::None) << "a number that names no currency";
    EXPECT_EQ(rows[1].rewardType, C::None) << "an absent reward";
}

// Equal smallest weights: the first in board order is the jackpot. A jackpot restarts the
// guarantee and reports the tickets since the last one; a series started while the guarantee waits
// makes one spin and stops.
TEST_F(LuckyMinionTest, TheJackpotRestartsTheGuaranteeAndAPendingOneStopsTheSeries) {
    Start();
    Prepare(1);
    LuckyMinionRouletteService& board = *event->RouletteService();
    board.UseRowsForTest(
        {Cell(0, C::Gold, 10, 50), Cell(1, C::MinionPiece_2301, 4, 1), Cell(2, C::Gem, 1, 1)}, {});
    EXPECT_EQ(event->GetGuaranteedMinionPieceType(), C::MinionPiece_2301);
    EXPECT_EQ(event->GetTargetMinionId(), 2102) << "without the minion table";
    EXPECT_TRUE(board.IsJackpotReward(Cell(1, C::None, 0, 0)));
    EXPECT_FALSE(board.IsJackpotReward(Cell(2, C::None, 0, 0)));

    board.UseRowsForTest({Cell(0, C::MinionPiece_2102, 20, 1)}, {});
    wallet->SetCurrency(C::LuckyMinionCurrency, 500);
    event->GetSaveData()->lmSpinsSinceLastJackpot = 36;
    event->GetSaveData()->lmGuaranteedProgress = 150;
    RouletteSpinResult jackpot = board.Spin(1, nullptr);
    ASSERT_TRUE(jackpot.Success) << jackpot.ErrorMessage;
    EXPECT_TRUE(jackpot.IsJackpot);
    EXPECT_EQ(jackpot.SpinsSinceLastJackpot, 37);
    EXPECT_EQ(event->GetGuaranteedProgress(), 0);
    EXPECT_EQ(event->GetSpinsSinceLastJackpot(), 37) << "only a reply with data resets it";

    board.UseRowsForTest({Cell(0, C::Gold, 10, 50), Cell(1, C::MinionPiece_2102, 20, 1)}, {});
    event->GetSaveData()->lmGuaranteedRewardPending = true;
    engine::Task<std::vector<RouletteSpinResult>> series = board.MultiSpinAsync(9, std::nullopt);
    RunUntilDone(series);
    ASSERT_EQ(series.Result().size(), 1u) << "a guarantee already due makes one spin, then stops";
    EXPECT_TRUE(series.Result().front().Success);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyMinionCurrency), 498);
    EXPECT_TRUE(event->CanClaimGuaranteedReward());
}

TEST_F(LuckyMinionTest, TheGuaranteeGrantsTheFeaturedPiecesAndCarriesTheRest) {
    Start();
    Prepare(1);
    event->AddTicketUsage(150);
    EXPECT_FALSE(event->CanClaimGuaranteedReward());
    event->AddTicketUsage(60);
    EXPECT_TRUE(event->CanClaimGuaranteedReward());
    const int32_t pieces = wallet->GetCurrency(C::MinionPiece_2102);
    ASSERT_TRUE(event->ClaimGuaranteedReward());
    EXPECT_EQ(wallet->GetCurrency(C::MinionPiece_2102), pieces + 20);
    EXPECT_EQ(event->GetGuaranteedProgress(), 10);
    EXPECT_EQ(event->GetRemainingSpinsForGuaranteed(), 190);
    EXPECT_EQ(event->GetSaveData()->lmGuaranteedMinionPieceType, -1);
    EXPECT_FALSE(event->ClaimGuaranteedReward()) << "once";
    for (auto [progress, remaining] : {std::pair{0, 200}, std::pair{200, 0}, std::pair{400, 0}}) {
        event->GetSaveData()->lmGuaranteedProgress = progress;
        EXPECT_EQ(event->GetRemainingSpinsForGuaranteed(), remaining) << progress;
    }

    event->RouletteService()->UseRowsForTest({}, {});
    event->GetSaveData()->lmGuaranteedRewardPending = true;
    EXPECT_FALSE(event->ClaimGuaranteedReward()) << "no board, no piece type";
}

// A new season empties all but the lifetime pulls, the exchange tab's mark and the seen seasons,
// and takes the tickets; preparing again for the same season changes nothing.
TEST_F(LuckyMinionTest, ANewSeasonClearsTheRecordAndTakesTheTickets) {
    Start();
    Prepare(3);
    LuckyMinionSaveData& record = *event->GetSaveData();
    event->AddTicketUsage(40);
    event->MarkTutorialSeen();
    record.lmEventShopTabNew = true;
    record.lmPassCurrentXP = 90;
    record.lmClaimedQuestIds = {201};
    wallet->SetCurrency(C::LuckyMinionCurrency, 7);
    Prepare(3);
    EXPECT_EQ(event->GetSeasonTotalSpins(), 40);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyMinionCurrency), 7);

    Prepare(4);
    EXPECT_EQ(record.seasonNumber, 4);
    EXPECT_EQ(event->GetSeasonTotalSpins(), 0);
    EXPECT_EQ(event->GetGuaranteedProgress(), 0);
    EXPECT_EQ(event->GetLifetimeTotalPulls(), 40);
    EXPECT_TRUE(record.lmEventShopTabNew);
    EXPECT_EQ(record.lmTutorialSeenSeason, 3);
    EXPECT_FALSE(event->HasSeenTutorialForCurrentSeason());
    EXPECT_EQ(record.lmPassCurrentXP, 0);
    EXPECT_TRUE(record.lmClaimedQuestIds.empty());
    EXPECT_EQ(wallet->GetCurrency(C::LuckyMinionCurrency), 0);
}

// A load that fails is not a new player: the record is not written over the stored one and the
// season check takes no tickets.
TEST_F(LuckyMinionTest, AFailedLoadIsNeitherResetNorWritten) {
    saves->InvalidateLoadedDataForRetry();
    server->loadReply = FakeSaveServer::Reply::Error;
    Start();
    EXPECT_FALSE(event->IsSaveDataLoaded());
    wallet->SetCurrency(C::LuckyMinionCurrency, 9);
    const size_t batches = server->batches.size();
    Prepare(2);
    Seconds(1);
    EXPECT_EQ(event->GetSaveData()->seasonNumber, 2);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyMinionCurrency), 9);
    for (size_t i = batches; i < server->batches.size(); ++i)
        for (const auto& [key, text] : server->Batch(i)) EXPECT_NE(key, "luckyminion");
}

// A quest claim pays its tickets and puts its XP straight into the pass; a gem package of no
// tickets keeps the gems.
TEST_F(LuckyMinionTest, QuestXPReachesThePassAndAnEmptyPackageKeepsItsPrice) {
    RunWeek();
    Start();
    Prepare(1);
    LuckyMinionQuestService& quests = *event->QuestService();
    quests.UseRowsForTest({{1, "lm_quest_1", EDailyQuestCondition::LoginDaily, 1, 3, 45}});
    const int32_t tickets = wallet->GetCurrency(C::LuckyMinionCurrency);
    ASSERT_TRUE(quests.ClaimQuest(1));
    EXPECT_EQ(wallet->GetCurrency(C::LuckyMinionCurrency), tickets + 3);
    EXPECT_EQ(event->PassService()->GetProgress().CurrentXP, 45);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollXP), 0) << "the XP is the pass's, not a currency";

    TicketPackageRow empty;
    empty.id = 9;
    empty.purchaseType = EPurchaseType::Purchase;
    empty.costType = C::Gem;
    empty.costAmount = 100;
    empty.rewardAmount = 0;
    empty.purchaseLimit = -1;
    event->ShopService()->UseRowsForTest({empty});
    wallet->SetCurrency(C::Gem, 300);
    engine::Task<bool> bought = event->ShopService()->PurchasePackageWithCurrencyAsync(9);
    RunUntilDone(bought);
    EXPECT_FALSE(bought.Result());
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 300);
}

// The light's laps land on the target; it is slow at both ends and fastest at 30 %, its waits add
// up to the drawn duration, round half to even and never fall below 1 ms.
TEST(LuckyMinionLightChaseTest, StepsLapsAndWaits) {
    struct Case {
        int32_t cells, target, cycles, steps;
    };
    for (Case c : {Case{12, 5, 3, 30}, Case{12, 0, 1, 13}, Case{12, 40, 2, 24}}) {
        LightChaseSchedule chase(c.cells, c.target, c.cycles, 3.5f, {});
        EXPECT_EQ(chase.TotalSteps(), c.steps) << c.target;
        EXPECT_EQ(chase.CellOf(chase.TotalSteps() - 1), chase.Target()) << c.target;
    }
    LightChaseSchedule chase(12, 5, 3, 3.5f, {});
    EXPECT_FLOAT_EQ(chase.RawInterval(0), 0.4f);
    EXPECT_FLOAT_EQ(chase.RawInterval(9), 0.05f);
    EXPECT_GT(chase.RawInterval(29), 0.3f);
    EXPECT_FLOAT_EQ(chase.PitchOf(0), 1.2f);
    EXPECT_FLOAT_EQ(chase.PitchOf(29), 0.8f + 0.4f / 30);
    int32_t total = 0;
    for (int32_t step = 0; step < chase.TotalSteps(); ++step) total += chase.WaitMs(step);
    EXPECT_NEAR(total, 3500, 30);

    LightChaseSchedule tiny(2, 0, 1, 0.0025f, {0.5f, 0.5f});  // one lap and the target: 3 steps
    EXPECT_EQ(tiny.TotalSteps(), 3);
    EXPECT_EQ(tiny.WaitMs(0), 1) << "never below 1 ms";
    LightChaseSchedule even(1, 0, 1, 0.0025f, {1, 1});  // one step of 2.5 ms
    EXPECT_EQ(even.WaitMs(0), 2) << "a half goes to the even millisecond";
}

TEST(LuckyMinionShopUtilityTest, APieceNamesItsMinion) {
    int32_t id = -1;
    EXPECT_TRUE(MinionEventShopUtility::TryGetMinionIdFromCurrency(C::MinionPiece_2102, id));
    EXPECT_EQ(id, 2102);
    EXPECT_FALSE(MinionEventShopUtility::TryGetMinionIdFromCurrency(C::RandomMinionEpicPiece, id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(MinionEventShopUtility::GetRotationMinionIds(EEventType::LuckyMinion).empty())
        << "no exchange shop";
}

}  // namespace
}  // namespace cb::testing
