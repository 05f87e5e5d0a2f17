// The CurtainCall manager and its mini game over the real wallet and save service: the modules'
// life, the charge of a game, the reward draw with its one re-roll and its amount, the points
// that wait for the server, the ranking bands, and the save that fails its waiters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_save_debounce.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using R = ECurtainCallRouletteType;

CurtainCallPercentageDataSO Row(int32_t index, R table, C reward, int32_t amount, int32_t weight) {
    CurtainCallPercentageDataSO row;
    row.index = index;
    row.slotIndex = index % 8;
    row.rouletteType = table;
    row.rewardType = reward;
    row.rewardAmount = amount;
    row.weight = weight;
    return row;
}

CurtainCallRankingDataSO Band(int32_t rank, int32_t gems) {
    CurtainCallRankingDataSO row;
    row.rank = rank;
    row.currency1Type = C::Gem;
    row.rank1Count = gems;
    return row;
}

class CurtainCallTest : public PlayerTest {
protected:
    CurtainCallTest() {
        StartNewAccount();
        event = engine::Ref<CurtainCallManager>(root->CreateManager<CurtainCallManager>(363, false));
        RunUntilDone(event->InitializeAsync());
    }
    CurtainCallMiniGameService& Game() { return *event->MiniGameService(); }

    engine::Ref<CurtainCallManager> event;
};

TEST_F(CurtainCallTest, ModulesExistOnlyWhileActiveAndAreKeptAcrossActivations) {
    EXPECT_FALSE(event->MiniGameService()) << "no module before the first activation";
    event->SetEventActive(true);
    CurtainCallMiniGameService* game = event->MiniGameService();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsInitialized());
    EXPECT_EQ(Game().GetRouletteEntries(R::Base).size(), 8u) << "the packed wheel has a row per slot";
    event->SetEventActive(false);
    EXPECT_FALSE(game->IsInitialized());
    EXPECT_TRUE(Game().GetRouletteEntries(R::Base).empty()) << "a cleaned-up module keeps no rows";
    event->SetEventActive(true);
    EXPECT_EQ(event->MiniGameService(), game) << "the same object is initialised again";
    EXPECT_TRUE(game->IsInitialized());
}

// A game costs its multiplier in tickets (at least one); without them nothing changes. The start
// marks the game in progress, which a reset of the season clears.
TEST_F(CurtainCallTest, AGameChargesItsCostOrRefusesWithoutTickets) {
    event->SetEventActive(true);
    wallet->SetCurrency(C::CurtainCallCurrency, 3);
    engine::Task<bool> start = Game().StartGameAsync(-3);
    RunUntilDone(start);
    EXPECT_TRUE(start.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 2);
    EXPECT_TRUE(event->GetSaveData()->ccMiniGameInProgress);

    engine::Task<bool> tooDear = Game().StartGameAsync(3);
    RunUntilDone(tooDear);
    EXPECT_FALSE(tooDear.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 2);

    engine::Task<bool> exact = Game().StartGameAsync(2);
    RunUntilDone(exact);
    EXPECT_TRUE(exact.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 0);
}

TEST_F(CurtainCallTest, TheAmountGrowsWithTheStreakAndTheMultiplier) {
    event->SetEventActive(true);
    CurtainCallPercentageDataSO base = Row(1, R::Base, C::Gold, 10, 1);
    base.isCurrency = true;
    base.winStreakBonusAmount = 5;
    Game().UseRowsForTest({base});
    struct Case {
        int32_t amount, streak, multiplier, expected;
    };
    for (const Case& c : {Case{10, 3, 2, 50}, Case{10, 3, 1, 25}, Case{10, 3, 0, 25}, Case{-20, 2, 3, 0}}) {
        base.rewardAmount = c.amount;
        Game().UseRowsForTest({base});
        CurtainCallRewardResult result = Game().ResolveReward(c.streak, c.multiplier);
        EXPECT_EQ(result.CurrencyRewards[C::Gold], c.expected)
            << c.amount << " " << c.streak << " " << c.multiplier;
    }
    base.rewardAmount = 10;
    base.rewardType = C::None;
    base.isPoint = true;
    Game().UseRowsForTest({base});
    CurtainCallRewardResult both = Game().ResolveReward(0, 1);
    EXPECT_EQ(both.CurrencyRewards[C::CurtainCallCurrency], 10) << "a currency row of no type pays tickets";
    EXPECT_EQ(both.PointReward, 10) << "and the same amount as points";
}

// The first flag of the base row picks the one table drawn again; the row drawn there is final
// even when it is flagged itself, and an empty table gives no reward.
TEST_F(CurtainCallTest, ABaseRowIsDrawnAgainOnceInTheTableOfItsFirstFlag) {
    event->SetEventActive(true);
    CurtainCallPercentageDataSO base = Row(1, R::Base, C::None, 0, 1);
    base.isRandom = base.isBonus = true;
    CurtainCallPercentageDataSO random = Row(2, R::Random, C::Gem, 7, 1);
    CurtainCallPercentageDataSO bonus = Row(3, R::Bonus, C::None, 9, 1);
    bonus.isBonus = true;
    Game().UseRowsForTest({base, random, bonus});
    CurtainCallRewardResult drawn = Game().ResolveReward(0, 1);
    EXPECT_TRUE(drawn.IsRandom);
    EXPECT_FALSE(drawn.IsBonus);
    ASSERT_TRUE(drawn.FinalEntry);
    EXPECT_EQ(drawn.FinalEntry->index, 2);
    EXPECT_EQ(drawn.CurrencyRewards[C::Gem], 7) << "a plain row of a type pays that type";

    base.isRandom = false;
    Game().UseRowsForTest({base, bonus});
    CurtainCallRewardResult flagged = Game().ResolveReward(0, 1);
    EXPECT_TRUE(flagged.IsBonus);
    ASSERT_TRUE(flagged.FinalEntry);
    EXPECT_EQ(flagged.FinalEntry->index, 3);
    EXPECT_TRUE(flagged.CurrencyRewards.empty()) << "a flagged final row of neither kind grants nothing";

    base.isBonus = false;
    base.isRoulette = true;
    Game().UseRowsForTest({base});
    CurtainCallRewardResult empty = Game().ResolveReward(0, 1);
    EXPECT_TRUE(empty.IsRoulette);
    EXPECT_FALSE(empty.FinalEntry);
}

TEST_F(CurtainCallTest, ZeroWeightsFallBackToTheFirstRowAndAreNeverDrawnOtherwise) {
    event->SetEventActive(true);
    Game().UseRowsForTest({Row(1, R::Base, C::Gold, 1, 0), Row(2, R::Base, C::Gold, 2, 0)});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Game().RollEntry(R::Base)->index, 1);
    Game().UseRowsForTest(
        {Row(1, R::Base, C::Gold, 1, 0), Row(2, R::Base, C::Gold, 2, 3), Row(3, R::Base, C::Gold, 3, -5)});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Game().RollEntry(R::Base)->index, 2);
    EXPECT_FALSE(Game().RollEntry(R::Bonus));
}

// Without a server the points of a reward stay with the player and wait, under the season in
// play, for the next initialisation; points of an ended season are dropped there.
TEST_F(CurtainCallTest, PointsThatTheServerDidNotTakeWaitUnderTheirSeason) {
    event->SetEventActive(true);
    CurtainCallPercentageDataSO points = Row(1, R::Base, C::None, 30, 1);
    points.isPoint = true;
    Game().UseRowsForTest({points});
    Game().EnqueuePendingSync(20);
    EXPECT_EQ(Game().PendingSyncPoint(), 20);
    EXPECT_EQ(Game().PendingSyncSeasonId(), 0) << "no season known yet";

    event->GetSaveData()->ccSeasonLastEntered = 7;
    Game().EnqueuePendingSync(30);
    EXPECT_EQ(Game().PendingSyncPoint(), 50);
    EXPECT_EQ(Game().PendingSyncSeasonId(), 7);
    EXPECT_EQ(event->GetSaveData()->ccPendingSyncPoint, 50);

    event->SetEventActive(false);
    event->GetSaveData()->ccSeasonLastEntered = 8;
    event->SetEventActive(true);
    EXPECT_EQ(Game().PendingSyncPoint(), 0) << "season 7 ended";
    EXPECT_EQ(event->GetSaveData()->ccPendingSyncPoint, 0);

    Game().SyncPointFromServer(-5);
    EXPECT_EQ(Game().GetCurrentPoint(), 0);
}

TEST_F(CurtainCallTest, ARankFindsTheBandThatHoldsIt) {
    event->UseRankingRowsForTest({Band(1, 300), Band(4, 200), Band(11, 100), Band(11, 90)});
    EXPECT_EQ(event->GetRankingRewardDataForRank(3, 0)->rank1Count, 300);
    EXPECT_EQ(event->GetRankingRewardDataForRank(4, 0)->rank1Count, 200);
    EXPECT_EQ(event->GetRankingRewardDataForRank(500, 0)->rank1Count, 90) << "of equal ranks the later row";
    EXPECT_FALSE(event->GetRankingRewardDataForRank(0, 0));
}

TEST_F(CurtainCallTest, ThePackedRankingBandsLoad) {
    const auto& rows = event->GetRankingRewardList();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.front().rank, 1);
    EXPECT_GT(rows.front().rewardFrameId, 0);
    EXPECT_EQ(rows.back().rank, 101);
}

TEST_F(CurtainCallTest, AClaimWithoutAPendingRewardChangesNothing) {
    event->SetEventActive(true);
    engine::Task<CurtainCallPrevSeasonClaimResult> claim = event->ClaimPreviousSeasonRewardAsync();
    RunUntilDone(claim);
    EXPECT_FALSE(claim.Result().Success);
}

// An immediate write that fails, after it took over the requests of the wait it cancelled, fails
// them too: none waits for ever, and the next request schedules a write again.
TEST_F(CurtainCallTest, AFailedImmediateSaveFailsTheRequestsItTookOver) {
    bool fail = true;
    int writes = 0;
    EventSaveDebounce saves([&] {
        ++writes;
        return fail ? engine::Task<>::FromError(std::make_exception_ptr(std::runtime_error("disk full")))
                    : engine::Task<>::Completed();
    });
    engine::Task<> waiting = saves.SaveAsync();
    engine::Task<> now = saves.SaveImmediateAsync();
    RunUntilDone(now);
    RunUntilDone(waiting);
    EXPECT_THROW(now.Result(), std::runtime_error);
    EXPECT_THROW(waiting.Result(), std::runtime_error);
    fail = false;
    engine::Task<> later = saves.SaveAsync();
    Seconds(0.4);
    EXPECT_TRUE(later.IsDone());
    EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace cb::testing
