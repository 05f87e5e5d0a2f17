// The contents-continue track over a small table and the real wallet and profile: the order of the
// entries, claims by level, and when the lobby may hide the track.
#include <gtest/gtest.h>

#include "meta/quests/continue/contents_continue_manager.h"
#include "player/player_fixture.h"
#include "player/tables/currency_tables.h"

namespace cb::testing {
namespace {

// Only a gem reward can be built here, and the default title matters: an entry with an empty title
// is left out of the track.
ContentsContinueDataSO Entry(int32_t index, int32_t level, int32_t gems,
                             std::string title = "contents_continue_hero") {
    ContentsContinueDataSO row;
    row.index = index;
    row.levelCount = level;
    row.currencyType = ECurrencyType::Gem;
    row.amount = gems;
    row.title = std::move(title);
    return row;
}

class ContentsContinueTest : public PlayerTest {
protected:
    ContentsContinueTest() {
        server->newAccount = true;
        track =
            engine::Ref<ContentsContinueManager>(root->CreateManager<ContentsContinueManager>(326, false));
        StartUp();
        RunUntilDone(track->InitializeAsync());
        // The rows come in neither level nor index order, and three of them must drop out: index
        // 0, level 0 and the empty title. Entries 1 and 2 share level 5 and are given in reverse,
        // so only the index can settle their order.
        track->SetTable({Entry(3, 10, 30), Entry(2, 5, 20), Entry(1, 5, 10), Entry(0, 1, 5), Entry(4, 0, 5),
                         Entry(5, 2, 5, ""), Entry(6, 20, -1000000)});
    }
    bool Claim(int32_t index) {
        ContentsContinueManager::CurrencyMap obtained;
        return track->ClaimContentReward(index, obtained);
    }
    engine::Ref<ContentsContinueManager> track;
};

TEST_F(ContentsContinueTest, ValidEntriesAreListedByLevelThenIndex) {
    std::vector<int32_t> order;
    for (const ContentsContinueDataSO& row : track->GetActiveContents()) order.push_back(row.index);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 6}));
    EXPECT_EQ(track->HideLevel(), 30);
}

TEST_F(ContentsContinueTest, AnEntryIsClaimedOnceFromItsLevel) {
    profile->CurrentLevel = 4;
    EXPECT_FALSE(track->HasUnclaimedReward());
    EXPECT_FALSE(Claim(1));
    profile->CurrentLevel = 5;
    EXPECT_TRUE(track->HasUnclaimedReward());
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    EXPECT_TRUE(Claim(1));
    EXPECT_FALSE(Claim(1));
    // Two claims were tried, and the balance rises by one reward of 10, so the refused second
    // claim pays nothing.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 10);
    EXPECT_EQ(track->GetSaveData().claimedContentIndices, (std::vector<int32_t>{1}));
}

TEST_F(ContentsContinueTest, ARefusedGrantClaimsNothing) {
    // Level 25 is above the entry's 20, so the refusal can only come from granting the amount of
    // -1000000, not from the level check.
    profile->CurrentLevel = 25;
    EXPECT_FALSE(Claim(6));
    EXPECT_FALSE(track->IsClaimed(6));
}

TEST_F(ContentsContinueTest, TheTrackIsDoneOnlyWhenEveryEntryIsClaimed) {
    profile->CurrentLevel = 20;
    for (int32_t index : {1, 2, 3}) ASSERT_TRUE(Claim(index));
    EXPECT_FALSE(track->IsAllRewardsClaimed());
    // Entry 6 can't be claimed through the wallet because its grant is refused, so the finished
    // track has to be reached through saved data.
    track->LoadFromSaveData({1, 2, 3, 6, 99});  // a saved index without a row changes nothing
    EXPECT_TRUE(track->IsAllRewardsClaimed());
    EXPECT_FALSE(track->HasUnclaimedReward());
}

}  // namespace
}  // namespace cb::testing
