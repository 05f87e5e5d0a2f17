// The HalfAnniversary manager over the real wallet and save service: its packed tables and what
// they drop, the edition from the server's find reply (a new active edition starts the progress
// again and takes both event currencies; an inactive one never does), the end, the kills weighted by
// the kind of battle, and the kill tiers capped at the goal with the final one known to the server.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

GlobalKillCountEventFindResponse Reply(std::string eventId, bool active = true, int64_t total = 0,
                                       std::string expires = "2099-01-01T00:00:00Z") {
    GlobalKillCountEventFindResponse reply;
    reply.active = active;
    reply.eventId = std::move(eventId);
    reply.eventExpiredTime = std::move(expires);
    reply.goalKillCount = 1000;
    reply.totalKillCount = total;
    return reply;
}

class HalfAnniversaryTest : public PlayerTest {
protected:
    HalfAnniversaryTest() {
        StartNewAccount();
        event = engine::Ref<HalfAnniversaryManager>(root->CreateManager<HalfAnniversaryManager>(330, false));
        RunUntilDone(event->InitializeAsync());
    }
    void KillOne() {
        EnemyEventData data;
        EventManager::Dispatch(GameEventType::EnemyDied, data);
    }
    static HalfAnniversaryTables Tiers() {
        HalfAnniversaryTables tables;
        tables.killRewards = {
            {1, 100, C::Gold, 10, false}, {2, 500, C::Gold, 20, false}, {3, 1000, C::Gem, 5, true}};
        tables.killRates = {{EStageGroupType::Normal, 2.5f}};
        return tables;
    }

    engine::Ref<HalfAnniversaryManager> event;
};

TEST_F(HalfAnniversaryTest, ThePackedTablesLoadAndDropWhatNamesNoReward) {
    ASSERT_EQ(event->KillRewards().size(), 5u) << "an unknown currency and a zero amount are dropped";
    EXPECT_TRUE(event->FinalKillReward()->isFinalReward);
    EXPECT_EQ(event->FinalKillReward()->killEnemyCount, 1000000);
    ASSERT_EQ(event->FlipTable().size(), 12u) << "a card of no currency stays, undrawn";
    EXPECT_EQ(event->FlipTable().back().currencyType, C::None);
    EXPECT_EQ(event->FlipGroups().size(), 3u);
    ASSERT_EQ(event->Tiers().size(), 4u) << "the disabled tier is left out";
    const CumulativeRechargeTier& second = event->Tiers()[1];
    ASSERT_EQ(second.Rewards.size(), 1u) << "gold in lower case reads; a name of no currency does not";
    EXPECT_EQ(second.Rewards[0].Type, C::Gold);
    EXPECT_EQ(event->Tiers().back().RewardFrameId, 4);
    EXPECT_EQ(event->SaveData().haFlipBoardRewardIndexes, std::vector<int32_t>(12, -1));
}

TEST_F(HalfAnniversaryTest, CurrencyNamesStayPairedWithTheirAmounts) {
    EXPECT_EQ(CurrencyNameListParser::ToCurrencyTypes({"Gem", "NoSuch", "gold", "", "2"}),
              (std::vector<C>{C::Gem, C::None, C::Gold, C::None, C::Gem}));
    EXPECT_EQ(HalfAnniversaryDataParser::ToCurrencyType(-1), C::None);
    EXPECT_EQ(HalfAnniversaryDataParser::ToCurrencyType(1366), C::AnniversaryCurrency);
}

// Inactive until the first reply; a new active edition resets and takes both currencies; the same
// edition again, or a new one that does not run, keeps everything.
TEST_F(HalfAnniversaryTest, ANewEditionStartsTheProgressAgain) {
    EXPECT_FALSE(event->IsEventActive());
    EXPECT_EQ(event->RemainingTime(), engine::TimeSpan::Zero());
    wallet->SetCurrency(C::AnniversaryCurrency, 300);
    wallet->SetCurrency(C::AnniversaryMileage, 40);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    EXPECT_TRUE(event->IsEventActive());
    EXPECT_EQ(event->SaveData().lastEventId, "ha_1");
    EXPECT_EQ(event->SaveData().haSkinResetRemainCount, HalfAnniversaryManager::SkinResetMaxCount);
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 0);
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryMileage), 0);

    wallet->SetCurrency(C::AnniversaryCurrency, 50);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    event->ApplyFindReplyForTest(Reply("ha_2", false));
    EXPECT_EQ(event->SaveData().lastEventId, "ha_1");
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 50);
    EXPECT_FALSE(event->IsEventActive());
}

TEST_F(HalfAnniversaryTest, AnEndInThePastOrUnreadableDecidesTheEnd) {
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "2020-01-01T00:00:00Z"));
    EXPECT_TRUE(event->IsExpired());
    EXPECT_FALSE(event->IsEventActive());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "not a date"));
    EXPECT_FALSE(event->IsExpired()) << "without an end the event never ends by time";
    EXPECT_EQ(event->RemainingTime(), engine::TimeSpan::Zero());
    EXPECT_TRUE(event->IsEventActive());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "2099-01-01T00:00:00"));
    EXPECT_GT(event->RemainingTime(), engine::TimeSpan::Zero()) << "a zone-less end reads as UTC";
}

// 2.5 a kill: one kill makes two and carries a half, the next makes three; nothing counts while
// the event does not run.
TEST_F(HalfAnniversaryTest, KillsCountAtTheirBattlesRate) {
    event->UseTablesForTest(Tiers());
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 0) << "no event yet";
    event->ApplyFindReplyForTest(Reply("ha_1"));
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 2);
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 5);
}

// The total stops at the goal; a claim pays every open tier once, summed by currency.
TEST_F(HalfAnniversaryTest, TiersOpenWithTheCommunitysTotalAndPayOnce) {
    event->UseTablesForTest(Tiers());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 1200));
    EXPECT_EQ(event->TotalKillCount(), 1000);
    for (const HalfAnniversaryDataData& row : event->KillRewards())
        EXPECT_EQ(event->GetKillRewardState(row), HalfAnniversaryManager::ERewardState::Claimable) << row.id;
    const int32_t gold = wallet->GetCurrency(C::Gold);
    auto claim = event->ClaimAllKillRewardsAsync();
    RunUntilDone(claim);
    EXPECT_EQ(claim.Result().GetOr(C::Gold, 0), 30);
    EXPECT_EQ(claim.Result().GetOr(C::Gem, 0), 5);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 30);
    EXPECT_TRUE(event->SaveData().haFinalRewardClaimed);
    EXPECT_FALSE(event->HasClaimableKillReward());
    auto again = event->ClaimAllKillRewardsAsync();
    RunUntilDone(again);
    EXPECT_TRUE(again.Result().empty());
}

TEST_F(HalfAnniversaryTest, AFinalRewardTheServerRecordedIsClaimedWithoutAGrant) {
    event->UseTablesForTest(Tiers());
    GlobalKillCountEventFindResponse reply = Reply("ha_1", true, 1000);
    reply.myReceivedReward = true;
    const int32_t gems = wallet->GetCurrency(C::Gem);
    event->ApplyFindReplyForTest(reply);
    EXPECT_EQ(event->GetKillRewardState(event->KillRewards().back()),
              HalfAnniversaryManager::ERewardState::Claimed);
    EXPECT_EQ(event->GetKillRewardState(event->KillRewards().front()),
              HalfAnniversaryManager::ERewardState::Claimable);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems);
}

}  // namespace
}  // namespace cb::testing
