// The golden Dozedove board over the real wallet and save service: the draw at each pick, the
// golden pick's rare reward and cleared board, the run's charge per tile, the refused picks, the top
// two, the fitting of a stored board to the tables and the free pick of each UTC day.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/assets/resource_manager.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using R = EEventRewardType;
// The price in gems of one pick in the test tables. The packed tables are expected to hold the
// same price, so changing it here also changes what ThePackedTablesLoad asks of them.
constexpr int32_t kOnePick = 100;

GoldenDozedoveSO Row(int32_t index, R type, C currency, int32_t amount, int32_t weight) {
    return {index, type, currency, amount, weight};
}

// Three normal tiles (the golden one weightless until a test gives it weight), three rare rows of
// weights 5, 1, 1: the top two are positions 1 and 2.
std::vector<GoldenDozedoveSO> Rows(int32_t goldenWeight) {
    // Boards and reward lists count positions from 0 within their own type. The golden row of
    // index 3 is therefore position 2 among the normal tiles, and the rare rows 4, 5 and 6 are
    // positions 0, 1 and 2.
    return {Row(1, R::Normal, C::Gold, 100, 10),
            Row(2, R::Normal, C::Stamina, 5, 10),
            Row(3, R::Normal, C::GoldenDozedoveCurrency, 1, goldenWeight),
            Row(4, R::Rare, C::Gold, 9000, 5),
            Row(5, R::Rare, C::EpicGachaKey, 2, 1),
            Row(6, R::Rare, C::RareGachaKey, 3, 1),
            Row(7, static_cast<R>(2), C::Gem, 999, 1)};
}

class DozedoveTest : public PlayerTest {
protected:
    // The test tables go in last, so that they replace whatever the initialisation loaded.
    DozedoveTest() {
        StartNewAccount();
        manager = engine::Ref<EventDozedoveManager>(root->CreateManager<EventDozedoveManager>(358, false));
        RunUntilDone(manager->InitializeAsync());
        UseRows(0);
    }
    // The board is reset after the tables change, so that it starts covered and in the size of the
    // new list. The price row of another event, at 1 gem, is there to be passed over. The gate is
    // opened at the end because a pick is refused while it is shut.
    void UseRows(int32_t goldenWeight) {
        manager->UseTablesForTest(Rows(goldenWeight), {{0, EEventType::FindGoldenDozedove, C::Gem, kOnePick},
                                                       {1, EEventType::FindGoldenDozedove, C::Gem, 900},
                                                       {2, EEventType::LuckyRoll, C::Gem, 1}});
        manager->ResetDozedoveData();
        manager->SetSelectable(true);
    }
    std::vector<int32_t> Board() const { return manager->GetBoardRewardIndexList(); }
    // A covered tile holds -1; an open one holds the position of its reward in the normal list.
    int32_t Covered() const {
        const auto board = Board();
        return static_cast<int32_t>(std::count(board.begin(), board.end(), -1));
    }

    engine::Ref<EventDozedoveManager> manager;
};

TEST_F(DozedoveTest, TheTablesGiveTheListsPricesAndTopTwo) {
    EXPECT_EQ(manager->GetNormalRewardList().size(), 3u);
    EXPECT_EQ(manager->GetRareRewardList().size(), 3u) << "a row of another type is left out";
    EXPECT_EQ(manager->SelectOnePrice(), kOnePick);
    EXPECT_EQ(manager->SelectTenPrice(), 900);
    // The rarest two are those of the lowest weight: position 0 weighs 5, the other two 1 each.
    // IsTopTwoRareRewardIndex takes a position, while IsTopTwoRareRewards takes a row's index, so
    // 5 there means position 1.
    EXPECT_FALSE(manager->IsTopTwoRareRewardIndex(0));
    EXPECT_TRUE(manager->IsTopTwoRareRewardIndex(1));
    EXPECT_TRUE(manager->IsTopTwoRareRewardIndex(2));
    EXPECT_TRUE(manager->IsTopTwoRareRewards(5)) << "by the row's own index";
    EXPECT_FALSE(manager->HasTopTwoRareRewards());
    EXPECT_EQ(Board(), (std::vector<int32_t>{-1, -1, -1}));
}

// The game's own tables: twelve tiles, six rare rewards (a row of another type left out), the two
// prices of the board's own rows.
class DozedoveTablesTest : public PlayerTest {};

TEST_F(DozedoveTablesTest, ThePackedTablesLoad) {
    // This start is not awaited; only the account and the board's own initialisation are run to
    // their end.
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    StartNewAccount();
    auto* board = root->CreateManager<EventDozedoveManager>(358, false);
    RunUntilDone(board->InitializeAsync());
    EXPECT_EQ(board->GetNormalRewardList().size(), 12u);
    EXPECT_EQ(board->GetRareRewardList().size(), 6u);
    EXPECT_EQ(board->SelectOnePrice(), kOnePick);
    EXPECT_EQ(board->SelectTenPrice(), 900);
}

TEST_F(DozedoveTest, APickPaysItsTileAndRefusedPicksCostNothing) {
    wallet->ModifyCurrency(C::Gem, 1000, false, false);
    const int32_t gems = wallet->GetCurrency(C::Gem);
    std::vector<int32_t> selected;
    manager->OnDozedoveSelect.Connect(manager.Get(), [&](int32_t slot, bool) { selected.push_back(slot); });

    manager->SelectDozedove(1);
    EXPECT_EQ(selected, std::vector<int32_t>{1});
    // Which tile comes up is chance, gold or stamina at 10 to 10, so only its being open is
    // checked. The golden tile weighs 0 and cannot come first, which matters because it would
    // clear the board again.
    EXPECT_NE(Board()[1], -1);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems - kOnePick);
    EXPECT_FALSE(manager->IsSelectable()) << "each pick closes the gate until the screen opens it";

    // A slot off the board or already open is no pick, and nothing is charged.
    for (int32_t slot : {1, -1, 3}) {
        // The gate is opened anew each time, so that the refusal comes from the slot and not from
        // the shut gate. A refused pick leaves the gate open.
        manager->SetSelectable(true);
        manager->SelectDozedove(slot);
        EXPECT_EQ(wallet->GetCurrency(C::Gem), gems - kOnePick) << slot;
        EXPECT_TRUE(manager->IsSelectable()) << slot;
    }
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(DozedoveTest, ARunIsChargedPerPlacedTileAndStopsAtTheGoldenDozedove) {
    // 999 gems are one short of ten single picks. They would cover the ten-pick price of 900, or
    // the three tiles that are left, yet the run is refused: the check uses the single price times
    // the number asked for.
    wallet->SetCurrency(C::Gem, 10 * kOnePick - 1);
    manager->RandomSelectDozedove(10);
    EXPECT_EQ(Covered(), 3) << "refused unless the wallet pays every pick asked for";

    // With 1000 gems the check passes, but only three tiles can be opened, so 3 * 100 = 300 is
    // charged.
    wallet->ModifyCurrency(C::Gem, 1, false, false);
    const int32_t gems = wallet->GetCurrency(C::Gem);
    std::vector<int32_t> run;
    bool golden = true;
    manager->OnDozedoveRandomSelect.Connect(manager.Get(), [&](const std::vector<int32_t>& slots, bool g) {
        run = slots;
        golden = g;
    });
    manager->RandomSelectDozedove(10);
    EXPECT_EQ(run.size(), 3u) << "only three tiles are covered";
    EXPECT_TRUE(golden) << "the golden tile weighs nothing here, so it comes last";
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems - 3 * kOnePick);
}

TEST_F(DozedoveTest, TheGoldenDozedovePaysARareRewardAndClearsTheBoard) {
    // At weight 1000 against 10 and 10 the golden tile comes first about 98 times in 100, but not
    // surely. The run may take one to three tiles, so the test reads its last slot and not a fixed
    // length.
    UseRows(1000);
    wallet->ModifyCurrency(C::Gem, 10 * kOnePick, false, false);
    bool golden = false;
    std::vector<int32_t> run;
    manager->OnDozedoveRandomSelect.Connect(manager.Get(), [&](const std::vector<int32_t>& slots, bool g) {
        run = slots;
        golden = g;
    });
    manager->RandomSelectDozedove(10);
    ASSERT_TRUE(golden);
    EXPECT_EQ(Covered(), 3) << "the golden pick clears the board";
    const int32_t won = manager->GetCurrentRareRewardIndex();
    // The prize is a position in the rare list. CheckRareReward says whether a prize is still to
    // be won, so it turns false for this one.
    ASSERT_GE(won, 0);
    EXPECT_FALSE(manager->CheckRareReward(won));
    EXPECT_EQ(manager->GetPreBoardRewardIndexList()[run.back()], 2)
        << "the board as it stood before the clear";
    EXPECT_TRUE(manager->PendingRewards().Contains(manager->GetRareRewardList()[won].currencyType));

    // Winning the rest offers them all again and restarts the count.
    for (int i = 0; i < 2; ++i) {
        manager->SetSelectable(true);
        wallet->ModifyCurrency(C::Gem, 10 * kOnePick, false, false);
        manager->RandomSelectDozedove(10);
    }
    EXPECT_TRUE(manager->IsResetRareBoard);
    EXPECT_EQ(manager->GetSaveData()->selectCount, 0);
    for (int32_t p = 0; p < 3; ++p) EXPECT_TRUE(manager->CheckRareReward(p));
}

TEST_F(DozedoveTest, AFullResetClearsTheBoardAndSilencesTheRewardPopup) {
    wallet->ModifyCurrency(C::Gem, kOnePick, false, false);
    manager->SelectDozedove(0);
    manager->ResetAllRewards();
    EXPECT_EQ(Covered(), 3);
    EXPECT_TRUE(manager->IsResetRareBoard);
    bool closed = false;
    // The full reset has left its flag set, and while it stands the popup does not open, so its
    // callback is not called. The frames give it time to do so. The reward of the pick above stays
    // pending and is not lost.
    manager->ShowRewardPopup([&] { closed = true; });
    Frames(3);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(manager->IsResetRareBoard) << "nothing is shown after a full reset";
    EXPECT_FALSE(manager->PendingRewards().empty());
}

TEST_F(DozedoveTest, AStoredBoardIsFittedToTheTables) {
    auto stored = std::make_shared<EventDozedoveSaveData>();
    // The rare flags are kept but cut from five to the three rewards in the table. The normal
    // flags are not believed at all: they are worked out again from the board, so {true} becomes
    // true for position 2 only.
    stored->rareRewardedList = {true, false, false, true, true};
    stored->normalRewardedList = {true};
    stored->boardRewardIndexList = {2, 7, 2, 0, -1};  // 7 names no reward; 2 stands twice
    stored->currentSeasonNumber = 4;
    RunUntilDone(manager->LoadFromDozedoveSaveDataAsync(stored));
    // Of {2, 7, 2, 0, -1} the first three places remain. The 7 and the second 2 are covered again,
    // and the 0 is dropped with the fourth place, so its flag is false too.
    EXPECT_EQ(Board(), (std::vector<int32_t>{2, -1, -1}));
    const auto record = manager->GetSaveData();
    EXPECT_EQ(record->normalRewardedList, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(record->rareRewardedList, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(manager->GetPlayerCurrentSeasonNumber(), 4);
    record->boardRewardIndexList[0] = -1;
    EXPECT_EQ(Board()[0], 2) << "the copy is the caller's";
}

TEST_F(DozedoveTest, OneFreePickAUtcDay) {
    // One second before midnight: the next pick is due a second later, on the new date, and not
    // after 24 hours.
    clock->ApplyServerTime(engine::DateTime::Make(2030, 5, 1, 23, 59, 59));
    manager->ResetDozedoveData();
    manager->SetSelectable(true);
    ASSERT_TRUE(manager->CheckFreeDozedoveSelectable()) << "a fresh board's free pick is due at once";
    const int32_t gems = wallet->GetCurrency(C::Gem);
    manager->FreeSelectDozedove();
    EXPECT_EQ(Covered(), 2);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems);
    EXPECT_FALSE(manager->CheckFreeDozedoveSelectable());
    // The gate is opened again, so that only the day's used pick can refuse this one.
    manager->SetSelectable(true);
    manager->FreeSelectDozedove();
    EXPECT_EQ(Covered(), 2) << "one a day";
    clock->ApplyServerTime(engine::DateTime::Make(2030, 5, 2, 0, 0, 0));
    EXPECT_TRUE(manager->CheckFreeDozedoveSelectable());
}

}  // namespace
}  // namespace cb::testing
