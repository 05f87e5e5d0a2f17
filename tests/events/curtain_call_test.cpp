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

// Every flag of the row (isCurrency, isPoint, isRandom and the like) is left as the struct sets
// it; a test that needs one sets it on its own copy before handing the row over. The slot is taken
// modulo 8 so that it stays in 0 to 7: index 3 lands in slot 3, index 8 in slot 0.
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

// A band names only the rank it starts at. Where it ends follows from the next band in the list,
// so the set passed to the manager matters as a whole.
CurtainCallRankingDataSO Band(int32_t rank, int32_t gems) {
    CurtainCallRankingDataSO row;
    row.rank = rank;
    row.currency1Type = C::Gem;
    row.rank1Count = gems;
    return row;
}

class CurtainCallTest : public PlayerTest {
protected:
    // The manager is initialised but left inactive, so each test decides when the event starts.
    // Tests that use a module must call SetEventActive(true) first.
    CurtainCallTest() {
        StartNewAccount();
        event = engine::Ref<CurtainCallManager>(root->CreateManager<CurtainCallManager>(363, false));
        RunUntilDone(event->InitializeAsync());
    }
    // Dereferences the module without a check: before the first activation there is none, so this
    // may be called only after SetEventActive(true) has run once.
    CurtainCallMiniGameService& Game() { return *event->MiniGameService(); }

    engine::Ref<CurtainCallManager> event;
};

TEST_F(CurtainCallTest, ModulesExistOnlyWhileActiveAndAreKeptAcrossActivations) {
    EXPECT_FALSE(event->MiniGameService()) << "no module before the first activation";
    event->SetEventActive(true);
    // This raw pointer is read again after the event is switched off, which works only because the
    // manager keeps the object and merely cleans it up.
    CurtainCallMiniGameService* game = event->MiniGameService();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsInitialized());
    EXPECT_EQ(Game().GetRouletteEntries(R::Base).size(), 8u) << "the packed wheel has a row per slot";
    // Switching off empties the module but does not null it, so IsInitialized, not the pointer,
    // tells whether it can be used.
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
    // A multiplier of -3 is charged as 1, so the balance goes 3 - 1 = 2; charged as given, it
    // would have added tickets.
    engine::Task<bool> start = Game().StartGameAsync(-3);
    RunUntilDone(start);
    EXPECT_TRUE(start.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 2);
    EXPECT_TRUE(event->GetSaveData()->ccMiniGameInProgress);

    // Three tickets are asked for with two left. The charge is all or nothing, and the refusal
    // comes back as false in the result, not as an exception.
    engine::Task<bool> tooDear = Game().StartGameAsync(3);
    RunUntilDone(tooDear);
    EXPECT_FALSE(tooDear.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 2);

    // The whole balance may be spent: 2 - 2 = 0. No step here ends the first game, so a game
    // already marked in progress does not block another start.
    engine::Task<bool> exact = Game().StartGameAsync(2);
    RunUntilDone(exact);
    EXPECT_TRUE(exact.Result());
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), 0);
}

// The amount is (rewardAmount + streak * winStreakBonusAmount) * multiplier, with a multiplier
// below 1 taken as 1 and a negative total cut to 0.
TEST_F(CurtainCallTest, TheAmountGrowsWithTheStreakAndTheMultiplier) {
    event->SetEventActive(true);
    CurtainCallPercentageDataSO base = Row(1, R::Base, C::Gold, 10, 1);
    base.isCurrency = true;
    base.winStreakBonusAmount = 5;
    Game().UseRowsForTest({base});
    struct Case {
        int32_t amount, streak, multiplier, expected;
    };
    // With the bonus of 5 per win: (10 + 3 * 5) * 2 = 50; the multipliers 1 and 0 both give 25;
    // (-20 + 2 * 5) * 3 = -30, which is paid as 0.
    for (const Case& c : {Case{10, 3, 2, 50}, Case{10, 3, 1, 25}, Case{10, 3, 0, 25}, Case{-20, 2, 3, 0}}) {
        base.rewardAmount = c.amount;
        // The braces copy the row, so a change to base reaches the service only when the rows are
        // handed over again. With a single row in the table the draw is certain.
        Game().UseRowsForTest({base});
        CurtainCallRewardResult result = Game().ResolveReward(c.streak, c.multiplier);
        EXPECT_EQ(result.CurrencyRewards[C::Gold], c.expected)
            << c.amount << " " << c.streak << " " << c.multiplier;
    }
    // isCurrency is still set from above, so this row is both a currency row and a point row. The
    // two flags do not exclude each other: one draw pays 10 tickets and 10 points.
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
    // The base row has an amount of 0, so the 7 gems found below can only come from the second
    // draw.
    CurtainCallPercentageDataSO base = Row(1, R::Base, C::None, 0, 1);
    // Both flags are set to show their order: isRandom is looked at before isBonus. The flag that
    // was passed over is not reported either, so IsBonus stays false in the result.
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

    // With isRandom gone the bonus flag decides, and the draw moves to row 3. That row's own
    // isBonus is not followed, which keeps a flagged row from sending the draw round without end.
    base.isRandom = false;
    Game().UseRowsForTest({base, bonus});
    CurtainCallRewardResult flagged = Game().ResolveReward(0, 1);
    EXPECT_TRUE(flagged.IsBonus);
    ASSERT_TRUE(flagged.FinalEntry);
    EXPECT_EQ(flagged.FinalEntry->index, 3);
    EXPECT_TRUE(flagged.CurrencyRewards.empty()) << "a flagged final row of neither kind grants nothing";

    base.isBonus = false;
    // No row of the roulette table is handed over, so the second draw finds nothing. The result
    // still reports IsRoulette, and FinalEntry is empty: a caller must test FinalEntry before
    // reading it, whatever the flags say.
    base.isRoulette = true;
    Game().UseRowsForTest({base});
    CurtainCallRewardResult empty = Game().ResolveReward(0, 1);
    EXPECT_TRUE(empty.IsRoulette);
    EXPECT_FALSE(empty.FinalEntry);
}

TEST_F(CurtainCallTest, ZeroWeightsFallBackToTheFirstRowAndAreNeverDrawnOtherwise) {
    event->SetEventActive(true);
    // With a weight sum of 0 there is nothing to draw by, and the first row of the table is taken.
    // Were the two rows drawn evenly instead, twenty rolls in a row would all give row 1 only
    // about once in a million runs.
    Game().UseRowsForTest({Row(1, R::Base, C::Gold, 1, 0), Row(2, R::Base, C::Gold, 2, 0)});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Game().RollEntry(R::Base)->index, 1);
    // A negative weight counts as nothing and is not subtracted: the sum is 3, all of it row 2's.
    // Added as it stands, -5 would bring the sum to -2.
    Game().UseRowsForTest(
        {Row(1, R::Base, C::Gold, 1, 0), Row(2, R::Base, C::Gold, 2, 3), Row(3, R::Base, C::Gold, 3, -5)});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Game().RollEntry(R::Base)->index, 2);
    // A table without rows has no first row to fall back on, so the roll gives an empty result.
    // The rolls above are dereferenced unchecked only because their table has rows.
    EXPECT_FALSE(Game().RollEntry(R::Bonus));
}

// Without a server the points of a reward stay with the player and wait, under the season in
// play, for the next initialisation; points of an ended season are dropped there.
TEST_F(CurtainCallTest, PointsThatTheServerDidNotTakeWaitUnderTheirSeason) {
    event->SetEventActive(true);
    CurtainCallPercentageDataSO points = Row(1, R::Base, C::None, 30, 1);
    points.isPoint = true;
    Game().UseRowsForTest({points});
    // The season is noted at the moment the points are queued. None has been entered here, so they
    // are kept under 0.
    Game().EnqueuePendingSync(20);
    EXPECT_EQ(Game().PendingSyncPoint(), 20);
    EXPECT_EQ(Game().PendingSyncSeasonId(), 0) << "no season known yet";

    // The second call adds to the waiting sum, 20 + 30 = 50, and puts the whole of it under season
    // 7, including the 20 that had no season. The save record is brought up to date at once, not
    // only the module.
    event->GetSaveData()->ccSeasonLastEntered = 7;
    Game().EnqueuePendingSync(30);
    EXPECT_EQ(Game().PendingSyncPoint(), 50);
    EXPECT_EQ(Game().PendingSyncSeasonId(), 7);
    EXPECT_EQ(event->GetSaveData()->ccPendingSyncPoint, 50);

    // The seasons are compared when the module is initialised, so the event must go off and on
    // again around the change. The points outlive the switch in the save record, where they are
    // cleared as well; otherwise the next activation would find them again.
    event->SetEventActive(false);
    event->GetSaveData()->ccSeasonLastEntered = 8;
    event->SetEventActive(true);
    EXPECT_EQ(Game().PendingSyncPoint(), 0) << "season 7 ended";
    EXPECT_EQ(event->GetSaveData()->ccPendingSyncPoint, 0);

    // A negative figure from the server does not reach the player: the current point reads 0.
    Game().SyncPointFromServer(-5);
    EXPECT_EQ(Game().GetCurrentPoint(), 0);
}

TEST_F(CurtainCallTest, ARankFindsTheBandThatHoldsIt) {
    // A rank takes the band with the highest start not above it. Rank 3 lies between 1 and 4 and
    // gets the band of 1; rank 500 is past the last start and still gets the last band, which has
    // no end. Rank 0 is below the first band and finds none.
    event->UseRankingRowsForTest({Band(1, 300), Band(4, 200), Band(11, 100), Band(11, 90)});
    EXPECT_EQ(event->GetRankingRewardDataForRank(3, 0)->rank1Count, 300);
    EXPECT_EQ(event->GetRankingRewardDataForRank(4, 0)->rank1Count, 200);
    EXPECT_EQ(event->GetRankingRewardDataForRank(500, 0)->rank1Count, 90) << "of equal ranks the later row";
    EXPECT_FALSE(event->GetRankingRewardDataForRank(0, 0));
}

TEST_F(CurtainCallTest, ThePackedRankingBandsLoad) {
    // The event is never activated in this test: the bands belong to the manager and are there
    // after InitializeAsync, unlike the rows of its modules.
    const auto& rows = event->GetRankingRewardList();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.front().rank, 1);
    EXPECT_GT(rows.front().rewardFrameId, 0);
    EXPECT_EQ(rows.back().rank, 101);
}

TEST_F(CurtainCallTest, AClaimWithoutAPendingRewardChangesNothing) {
    event->SetEventActive(true);
    // With nothing to claim the task still runs to its end, and the refusal is told by Success. It
    // is not an error, so Result() does not throw.
    engine::Task<CurtainCallPrevSeasonClaimResult> claim = event->ClaimPreviousSeasonRewardAsync();
    RunUntilDone(claim);
    EXPECT_FALSE(claim.Result().Success);
}

// An immediate write that fails, after it took over the requests of the wait it cancelled, fails
// them too: none waits for ever, and the next request schedules a write again.
TEST_F(CurtainCallTest, AFailedImmediateSaveFailsTheRequestsItTookOver) {
    // The writer below holds fail and writes by reference, so both are declared before saves and
    // outlive it. Changing fail later changes how the next write ends.
    bool fail = true;
    int writes = 0;
    EventSaveDebounce saves([&] {
        ++writes;
        return fail ? engine::Task<>::FromError(std::make_exception_ptr(std::runtime_error("disk full")))
                    : engine::Task<>::Completed();
    });
    // The order matters: this request only starts a wait, and the immediate save then cancels that
    // wait and answers for both requests with one write.
    engine::Task<> waiting = saves.SaveAsync();
    engine::Task<> now = saves.SaveImmediateAsync();
    RunUntilDone(now);
    RunUntilDone(waiting);
    EXPECT_THROW(now.Result(), std::runtime_error);
    EXPECT_THROW(waiting.Result(), std::runtime_error);
    // The failure must leave no state behind that blocks the next request. The total of 2 is the
    // one shared failed write and this later one; a third would mean that the cancelled wait had
    // written too.
    fail = false;
    engine::Task<> later = saves.SaveAsync();
    Seconds(0.4);
    EXPECT_TRUE(later.IsDone());
    EXPECT_EQ(writes, 2);
}

// The packed pass: XP comes once for each ticket spent, whether the mini game credits it or the
// wallet reports it; refunds and gains add nothing.
TEST_F(CurtainCallTest, EveryTicketSpentIsPassXPOnce) {
    event->SetEventActive(true);
    CurtainCallPassService& pass = *event->PassService();
    // An empty table makes the pass use its default levels, so the figures below do not hang on
    // the packed rows.
    pass.UseRowsForTest({});
    ASSERT_EQ(pass.GetMaxLevel(), 20) << "the default pass";
    // Each level takes 100 XP and the part below 100 is dropped: 99 is level 0, 1999 is level 19.
    // 5000 would be level 50 and is held at 20.
    EXPECT_EQ(pass.CalculateLevel(99), 0);
    EXPECT_EQ(pass.CalculateLevel(100), 1);
    EXPECT_EQ(pass.CalculateLevel(1999), 19);
    EXPECT_EQ(pass.CalculateLevel(5000), 20);
    // Filling the wallet is not a spend: the XP read after the start is only the game's 3, not 6,
    // though both the game and the wallet know of that charge.
    wallet->SetCurrency(C::CurtainCallCurrency, 10);
    engine::Task<bool> start = Game().StartGameAsync(3);
    RunUntilDone(start);
    ASSERT_TRUE(start.Result());
    EXPECT_EQ(pass.GetProgress().CurrentXP, 3) << "the start's three tickets, counted once";
    wallet->ModifyCurrency(C::CurtainCallCurrency, -2, false, false);
    EXPECT_EQ(pass.GetProgress().CurrentXP, 5) << "a spend elsewhere counts through the wallet";
    wallet->ModifyCurrency(C::CurtainCallCurrency, 4, false, false);
    EXPECT_EQ(pass.GetProgress().CurrentXP, 5);
}

// The quests hear the game's bus while the event runs: tickets spent, not gained, count.
TEST_F(CurtainCallTest, TicketsSpentAnywhereCountForTheTicketQuests) {
    event->SetEventActive(true);
    CurtainCallQuestService& quests = *event->QuestService();
    EventQuestRow row;
    row.eventquestID = 13;
    row.condition = EDailyQuestCondition::CurtainCallEventCount;
    // The target is reached by a sum over several spends: 4, then 4 + 6 = 10. The gain of 4
    // between them neither counts nor takes progress back.
    row.requiredValue = 10;
    row.rewardAmount = 3;
    quests.UseRowsForTest({row});
    wallet->SetCurrency(C::CurtainCallCurrency, 10);
    wallet->ModifyCurrency(C::CurtainCallCurrency, -4, false, false);
    wallet->ModifyCurrency(C::CurtainCallCurrency, 4, false, false);
    EXPECT_EQ(quests.GetQuestProgressById(13)->current, 4);
    EXPECT_FALSE(quests.CanClaimQuest(13));
    wallet->ModifyCurrency(C::CurtainCallCurrency, -6, false, false);
    EXPECT_TRUE(quests.CanClaimQuest(13));
    event->SetEventActive(false);
    // The wallet still holds 10 - 4 + 4 - 6 = 4 tickets, so this spend is a real one.
    wallet->ModifyCurrency(C::CurtainCallCurrency, -1, false, false);
    event->SetEventActive(true);
    EXPECT_EQ(quests.GetQuestProgressById(13)->current, 10) << "nothing is heard while the event is off";
}

TEST_F(CurtainCallTest, TheBoughtTracksOpenTheirRewardsAndClaimAllTakesEveryOpenTrack) {
    event->SetEventActive(true);
    CurtainCallPassService& pass = *event->PassService();
    pass.UseRowsForTest({});
    // 300 XP make level 3, so levels 1 to 3 are open and level 4 is not. The gem track stays shut
    // at level 1 as well until it is unlocked: level and track are separate conditions.
    pass.AddXP(300, false);
    EXPECT_FALSE(pass.CanClaimReward(1, ECurtainCallPassTrack::Gem));
    EXPECT_FALSE(pass.CanClaimReward(4, ECurtainCallPassTrack::Free)) << "above the level";
    EXPECT_TRUE(pass.UnlockPremium(true));
    EXPECT_TRUE(pass.CanClaimReward(1, ECurtainCallPassTrack::Gem));
    const int32_t gems = wallet->GetCurrency(C::Gem);
    const int32_t tickets = wallet->GetCurrency(C::CurtainCallCurrency);
    CurtainCallPassService::Rewards rewards;
    // The claim takes levels 1 to 3 of the free and gem tracks at once, and skips the store's
    // track, which is still shut. The wallet is already credited when it returns; rewards only
    // reports what was paid, so a caller must not grant it again.
    ASSERT_TRUE(pass.TryClaimAllRewards(rewards));
    EXPECT_EQ(rewards[C::CurtainCallCurrency], 10 + 20 + 30);
    EXPECT_EQ(rewards[C::Gem], 20 + 40 + 60);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 120);
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), tickets + 60);
    EXPECT_FALSE(pass.HasClaimableReward());
    EXPECT_TRUE(pass.UnlockIap(true));
    EXPECT_TRUE(pass.HasClaimableReward()) << "the store's track opens the levels reached";
    // The reset shuts the bought tracks along with the rewards, so a purchase does not carry over
    // into the next season.
    pass.ResetForNewSeason();
    EXPECT_FALSE(pass.HasClaimableReward());
    EXPECT_FALSE(pass.IsPremiumUnlocked());
}

// Each package pays 5, the amount looked for in the wallet after the store grant.
CurtainCallPackageDataSO Package(int32_t id, EPurchaseType type, int32_t limit, EShopCycleType cycle,
                                 bool ad = false, std::string product = "") {
    CurtainCallPackageDataSO row;
    row.id = id;
    row.purchaseType = type;
    row.rewardAmount = 5;
    row.isAd = ad;
    row.purchaseLimit = limit;
    row.shopCycleType = cycle;
    row.iapProductId = std::move(product);
    return row;
}

// Variants of one id are one group; limits of 0 or less never run out; a store grant counts and
// pays, and a product in other letters is not the same product.
TEST_F(CurtainCallTest, PackagesAreGroupsWithLimitsPerDayOrSeason) {
    event->SetEventActive(true);
    CurtainCallShopService& shop = *event->ShopService();
    using P = EPurchaseType;
    using Y = EShopCycleType;
    // Five rows make three groups, in the order 5, 6, 7, so the groups at 1 and 2 below are the
    // packages with limits 0 and -1.
    shop.UseRowsForTest({Package(5, P::Free, 1, Y::Daily), Package(5, P::Free, 3, Y::Daily, true),
                         Package(5, P::IAP, 2, Y::Weekly, false, "cb_curtaincall_ticket_40"),
                         Package(6, P::Purchase, 0, Y::Seasonal), Package(7, P::Purchase, -1, Y::Seasonal)});
    ASSERT_EQ(shop.GetPackageGroups().size(), 3u);
    const CurtainCallPackageGroup& group = shop.GetPackageGroups().front();
    ASSERT_TRUE(group.FreeData && group.AdData && group.IapData);
    EXPECT_FALSE(group.GetPrimaryData()->isAd);
    EXPECT_TRUE(shop.HasFreePackageAvailable());
    // One count uses up the free row's limit of 1. The pointer is to the group's own row, so the
    // rows must not be replaced while it is in use.
    shop.IncrementPurchasedCount(&*group.FreeData, true);
    EXPECT_FALSE(shop.CanPurchase(&*group.FreeData));
    EXPECT_FALSE(shop.HasFreePackageAvailable()) << "the advert variant is no free package";
    for (int i = 0; i < 4; ++i)
        shop.IncrementPurchasedCount(&*shop.GetPackageGroups()[1].PurchaseData, false);
    EXPECT_TRUE(shop.CanPurchase(&*shop.GetPackageGroups()[1].PurchaseData)) << "a limit of 0 is none";
    EXPECT_TRUE(shop.CanPurchase(&*shop.GetPackageGroups()[2].PurchaseData));

    CurtainCallPackageDataSO found;
    // The product id is compared letter by letter, case included; the same id in capitals finds no
    // package.
    EXPECT_FALSE(shop.TryGetPackageByProductId("CB_CURTAINCALL_TICKET_40", found));
    const int32_t tickets = wallet->GetCurrency(C::CurtainCallCurrency);
    EXPECT_TRUE(shop.OnIapProductPurchased("cb_curtaincall_ticket_40"));
    EXPECT_EQ(wallet->GetCurrency(C::CurtainCallCurrency), tickets + 5);
    EXPECT_EQ(shop.GetPurchasedCount(&*group.IapData), 1) << "a weekly row counts per season";
}

// Every milestone pays 100 gold, so the gold claimed divided by 100 is the number of milestones
// paid.
CurtainCallProgressDataSO Milestone(int32_t index, int32_t step) { return {index, step, C::Gold, 100}; }

// The thresholds sum the steps; the last milestone repeats at its own step; a season's reset
// clears the claimed flags in place, so the next season's milestones pay again.
TEST_F(CurtainCallTest, MilestonesSumTheirStepsRepeatTheLastAndStartAgainEachSeason) {
    event->SetEventActive(true);
    CurtainCallProgressService& progress = *event->ProgressService();
    // The step of 500 at index 0 is not part of any sum: index 2 needs 100 + 200 = 300 and index 3
    // needs 600. Past the last row its step of 300 repeats, so index 5 needs 600 + 2 * 300 = 1200.
    progress.UseRowsForTest({Milestone(0, 500), Milestone(1, 100), Milestone(2, 200), Milestone(3, 300)});
    EXPECT_EQ(progress.GetAccumulatedReqStage(2), 300);
    EXPECT_EQ(progress.GetAccumulatedReqStage(3), 600);
    EXPECT_EQ(progress.GetAccumulatedReqStage(5), 1200);
    // 1000 points pass index 4 at 900 and fall short of index 5 at 1200. These are also the two
    // ends the progress bar is given below.
    Game().SyncPointFromServer(1000);
    EXPECT_EQ(progress.GetMaxReachedIndex(), 4);
    CurtainCallProgressService::Rewards rewards;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    ASSERT_TRUE(progress.ProcessAutoRewardClaim(rewards, chips, equipment));
    EXPECT_EQ(rewards[C::Gold], 400) << "indices 1 to 4, the fourth paying the third's row again";
    EXPECT_FALSE(progress.ClaimRewardsIfCan(rewards));
    int32_t before = 0;
    EXPECT_EQ(progress.GetTargetProgressForUI(before), 1200);
    EXPECT_EQ(before, 900);

    event->GetSaveData()->ccProgressRewardAccepted.clear();  // as the season reset does
    // The server's figure replaces the points even when it is lower, 1000 to 350. That passes the
    // thresholds 100 and 300, so two milestones pay 200; the 400 still in rewards from the first
    // claim is not added to.
    Game().SyncPointFromServer(350);
    EXPECT_TRUE(progress.CanClaimRewardByIndex(1)) << "a new season's milestone pays again";
    EXPECT_TRUE(progress.ClaimRewardsIfCan(rewards));
    EXPECT_EQ(rewards[C::Gold], 200);
}

}  // namespace
}  // namespace cb::testing
