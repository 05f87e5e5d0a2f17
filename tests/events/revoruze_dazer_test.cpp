// The RevoruzeDazer conveyor over the real wallet and profile: the walk of a band and its loop
// rows, the continuation into a new band, seasons, and the claims, whose paid rows are granted only
// for their own product and whose band end, once claimed, offers nothing more.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "player/player_fixture.h"
#include "player/profile/player_data_manager.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

// One table row in short form. Both levels belong to the band, and rows with the same pair of
// levels form one band. A free row keeps the empty product.
struct Line {
    int32_t start, end;
    bool free, loop;
    const char* product = "";
};

// Builds the JSON text the service loads. The written index counts from 1, while the service's
// sheet indexes are positions from 0, so the tests below speak of row 0 where the text says 1.
// Each row pays 100 gold and carries a gem pair of amount 0.
std::string Table(const std::vector<Line>& lines) {
    std::string rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Doubled braces come out as single ones, and fmt writes a bool as true or false, which is
        // also its JSON form.
        rows += fmt::format(
            R"({}{{"index":{},"startLevel":{},"endLevel":{},"sirenIndex":0,"currencyType":["Gold","Gem"],)"
            R"("amount":[100,0],"LinkPID":"{}","isFree":{},"isLoop":{}}})",
            i ? "," : "", i + 1, l.start, l.end, l.product, l.free, l.loop);
    }
    return R"({"datas":[)" + rows + "]}";
}

// Band 1-10: rows 0-2 and loop rows 3, 4; band 11-20: rows 5-7 (6 paid), no loop rows.
const std::vector<Line> kLines = {
    {1, 10, true, false},
    {1, 10, false, false, "p_one"},
    {1, 10, true, false},
    {1, 10, true, true},
    {1, 10, true, true},
    {11, 20, true, false},
    {11, 20, false, false, "p_two"},
    {11, 20, true, false},
};

TEST(RevoruzeDazerSequenceTest, ABandWalksItsRowsThenItsLoopRowsForEver) {
    RevoruzeDazerSequenceService service;
    service.LoadFromText(Table(kLines));
    ASSERT_TRUE(service.IsDataLoaded());
    service.BuildSequenceForLevel(10);  // an end of the band belongs to it
    EXPECT_EQ(service.FirstSheetIndex(), 0);
    std::vector<int32_t> walk{0};
    // Rows 0 to 2 are passed once; after row 4 the walk returns to 3, the first loop row, and not
    // to 0.
    for (int i = 0; i < 6; ++i) walk.push_back(service.GetNextSheetIndex(walk.back()));
    EXPECT_EQ(walk, (std::vector<int32_t>{0, 1, 2, 3, 4, 3, 4}));
    EXPECT_EQ(service.LastSheetIndex(), 4);
    EXPECT_EQ(service.GetNextSheetIndex(6), -1) << "a row of another band";

    service.BuildSequenceForLevel(11);
    EXPECT_EQ(service.GetNextSheetIndex(7), -1) << "the end of a band without loop rows";
    EXPECT_EQ(service.GetBandStartIndex(2), 0);
    // Row 0 lies at the start of its band, so the new band continues at 5 + 0 + 1 = 6. Row 4 would
    // give 5 + 4 + 1 = 10, past the last row 7, so the answer is held at 7.
    EXPECT_EQ(service.GetContinuationSheetIndex(0), 6) << "the new band's row after the old top-left's";
    EXPECT_EQ(service.GetContinuationSheetIndex(4), 7) << "beyond the band: its last row, with no loop rows";

    RevoruzeDazerSequenceService onlyLoops;
    onlyLoops.LoadFromText(Table({{1, 10, true, true}}));
    onlyLoops.BuildSequenceForLevel(3);
    // Loop rows alone make no sequence, even though the level lies inside their band.
    EXPECT_FALSE(onlyLoops.HasSequence());
    RevoruzeDazerSequenceService invalid;
    invalid.LoadFromText(R"({"datas":[{"startLevel":0,"endLevel":5,"currencyType":["Gold"],"amount":[1]}]})");
    EXPECT_FALSE(invalid.IsDataLoaded());
}

// Starts each test in season 4 at level 12, which selects the band 11-20 and puts the current slot
// on row 5.
class RevoruzeDazerTest : public PlayerTest {
protected:
    RevoruzeDazerTest() {
        StartNewAccount();
        manager = engine::Ref<RevoruzeDazerManager>(root->CreateManager<RevoruzeDazerManager>(363, false));
        RunUntilDone(manager->InitializeAsync());
        // The order matters: the test's table goes in after initialization, and the level is set
        // before the season is prepared, because preparing builds the sequence from both.
        manager->SequenceService().LoadFromText(Table(kLines));
        profile->CurrentLevel = 12;
        RunUntilDone(manager->PrepareForSeasonAsync(4));
    }
    // The rewards handed back are dropped; tests that need them read LastClaimedRewards.
    bool Claim() {
        std::optional<RevoruzeDazerManager::Rewards> rewards;
        return manager->TryClaimFreeSlot(rewards);
    }
    // Stands for a finished store order. It names only the product, and the manager checks it
    // against the current row.
    bool Buy(const std::string& product) {
        std::optional<RevoruzeDazerManager::Rewards> rewards;
        return manager->OnIapPurchased(product, rewards);
    }
    engine::Ref<RevoruzeDazerManager> manager;
};

TEST_F(RevoruzeDazerTest, PaidRowsAreGrantedOnlyForTheirOwnProduct) {
    ASSERT_TRUE(manager->IsEventActive());
    EXPECT_EQ(manager->CurrentSlotIndex(), 5);
    EXPECT_FALSE(Buy("p_two")) << "the current row is free";
    const int32_t gold = wallet->GetCurrency(C::Gold);
    ASSERT_TRUE(Claim());
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 100);
    EXPECT_EQ(manager->LastClaimedRewards().size(), 1u) << "the pair of amount 0 is skipped";
    EXPECT_EQ(manager->CurrentSlotIndex(), 5) << "the screen moves the conveyor";

    // A claim leaves the slot where it was, so the test moves it by hand to the paid row.
    manager->SetCurrentSlotIndex(6);
    EXPECT_FALSE(manager->CanClaim()) << "a paid row never lights the badge";
    EXPECT_FALSE(Claim());
    // This product belongs to row 1 of the other band, so it is a known product and still refused.
    EXPECT_FALSE(Buy("p_one")) << "another paid row's product";
    EXPECT_TRUE(Buy("p_two"));
}

TEST_F(RevoruzeDazerTest, TheClaimedEndOfABandOffersNothingMore) {
    // Row 7 ends a band without loop rows, so no row follows it. The slot stays on 7 after the
    // claim, and the final-reward flag is what stops the same row from paying twice.
    manager->SetCurrentSlotIndex(7);
    ASSERT_TRUE(manager->CanClaim());
    ASSERT_TRUE(Claim());
    EXPECT_TRUE(manager->IsFinalRewardClaimed());
    EXPECT_FALSE(manager->CanClaim());
    EXPECT_FALSE(Claim());
}

// The Ark's currencies go to the Ark, which this account has not set up: that pair is refused.
TEST_F(RevoruzeDazerTest, APairThatIsRefusedIsSkippedAndTheRowCountsAsClaimed) {
    // The single row covers levels 1 to 99 and so includes level 12. The refused pair stands in
    // the middle, which shows that the pairs on both sides of it are paid. Preparing another
    // season makes the manager build its sequence from this table.
    manager->SequenceService().LoadFromText(
        R"({"datas":[{"startLevel":1,"endLevel":99,"currencyType":["Gold","ArkGold","Gem"],)"
        R"("amount":[100,5,7],"isFree":true}]})");
    RunUntilDone(manager->PrepareForSeasonAsync(9));
    const int32_t gold = wallet->GetCurrency(C::Gold), gem = wallet->GetCurrency(C::Gem);
    ASSERT_TRUE(Claim()) << "a retry would grant the gold again";
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 100);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gem + 7) << "the pairs after the refused one are granted";
    // Gold and gems only; the refused pair is not reported as a reward.
    EXPECT_EQ(manager->LastClaimedRewards().size(), 2u);
    EXPECT_TRUE(manager->IsFinalRewardClaimed());
    EXPECT_FALSE(Claim()) << "the band's only row is claimed and nothing follows it";
}

TEST_F(RevoruzeDazerTest, ANewSeasonRestartsTheBandAndKeepsTheSkipChoice) {
    // Sets up everything a season may touch: a claimed band end, the skip choice and a pending new
    // band on the conveyor. Otherwise the checks below would pass on default values.
    manager->SetCurrentSlotIndex(7);
    Claim();
    manager->SetSkipAnimationEnabled(true);
    manager->SetNewSeqFirstPos(EConveyorSeqPos::TopMid);
    manager->SetNewSeqEntrySheetIdx(6);
    RunUntilDone(manager->PrepareForSeasonAsync(5));
    EXPECT_EQ(manager->CurrentSeasonNumber(), 5);
    EXPECT_EQ(manager->CurrentSlotIndex(), 5);
    EXPECT_FALSE(manager->IsFinalRewardClaimed());
    EXPECT_TRUE(manager->IsSkipAnimationEnabled());
    EXPECT_EQ(manager->NewSeqFirstPos(), EConveyorSeqPos::None) << "the conveyor restarts";

    // Taken while the sequence still stands at level 12, before the profile changes.
    const RevoruzeDazerSaveData saved = manager->GetSaveData();
    EXPECT_EQ(saved.icSequenceLevel, 12);
    // Level 3 lies in the band 1-10, so the running sequence no longer fits the profile.
    profile->CurrentLevel = 3;
    EXPECT_TRUE(manager->NeedsLevelTransition());
    manager->LoadFromSaveData(&saved);
    // Loading restores the level the sequence was built for and not the profile's 3, so a player
    // keeps the band that was under way.
    EXPECT_EQ(manager->SequenceLevel(), 12);
}

}  // namespace
}  // namespace cb::testing
