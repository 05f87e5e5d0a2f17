// The returning player's event over the real wallet and save service: the server's word opens it
// (a reply without an expiry, or one at its expiry, does not), the event day from the activation's
// UTC date, missions counted before activation and from their own sources only, the claims and
// their refusals, and the attendance days claimed together.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/time/server_time_manager.h"
#include "events/return_event/return_event_manager.h"
#include "player/player_fixture.h"
#include "server/server_manager.h"
#include "server/services/account_records.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using Q = EDailyQuestCondition;
using K = EReturnMissionRewardType;

// 2027-01-05 23:59 UTC.
const engine::DateTime kLateEvening =
    engine::DateTime::Make(2027, 1, 5, 23, 59, 0, engine::DateTimeKind::Utc);

// Runs the event over the account and wallet that PlayerTest sets up. The tables and the login
// reply are set by hand, so each test decides when a returning player appears and which rewards
// exist.
class ReturnEventTest : public PlayerTest {
protected:
    ReturnEventTest() {
        StartNewAccount();
        login = engine::Ref<ServerManager>(root->CreateManager<ServerManager>(170, false));
        // The clock stands one minute before midnight, so adding a single minute is enough to
        // reach the next UTC date. It is set before the event is created, because the day's login
        // is counted at the start.
        clock->ApplyServerTime(kLateEvening);
        event = engine::Ref<ReturnEventManager>(root->CreateManager<ReturnEventManager>(330, false));
        // The missions give 20, 10 and 30 points, and the milestones ask for 20 and 60, so mission
        // 1 alone reaches the first and only all three together reach the second. The Login rows
        // are the attendance days 1 to 3. The None row holds 999 gems, an amount that would stand
        // out in the sums if it were ever paid.
        event->UseTablesForTest({{1, 1, "return_mission_kill", Q::KillEnemies, 10, true, 20},
                                 {2, 1, "return_mission_login", Q::LoginDaily, 2, true, 10},
                                 {3, 3, "return_mission_simul", Q::ChallengeSimul, 1, true, 30}},
                                {{1, K::Progress, 20, C::Gem, 50},
                                 {2, K::Progress, 60, C::Gold, 1000},
                                 {11, K::Login, 1, C::Gem, 10},
                                 {12, K::Login, 2, C::Gold, 500},
                                 {13, K::Login, 3, C::Gem, 30},
                                 {20, K::None, 1, C::Gem, 999}});
        RunUntilDone(event->InitializeAsync());
    }
    // Changes only the login reply and calls nothing on the event, so whatever the event answers
    // next comes from its own reading of the reply. The returning flag is true in each call; only
    // the expiry differs.
    void Returning(const std::string& expiry) {
        UserInfo info;
        info.is_returned_user = true;
        info.returning_expired_date = expiry;
        login->UseUserInfoForTest(&info);
    }
    // Goes through the EventManager rather than the event, as a kill in play would, so the event's
    // own subscription is tested too.
    void Kill(int32_t amount) {
        const DailyQuestConditionEventData data(Q::KillEnemies, amount);
        EventManager::Dispatch(GameEventType::DailyQuestConditionUpdated, &data);
    }
    // The result is dereferenced unchecked, so pass only mission ids that are in the fixture's
    // table.
    int32_t Progress(int32_t quest) const { return event->GetQuestProgress(quest)->current; }

    engine::Ref<ServerManager> login;
    engine::Ref<ReturnEventManager> event;
};

TEST_F(ReturnEventTest, TheServersWordOpensTheEventAndItsExpiryEndsIt) {
    Returning("");
    event->TryActivateForReturningUser();
    EXPECT_FALSE(event->IsActivated()) << "no expiry, no event";
    // This is exactly the clock's time, the boundary case: an expiry equal to now already counts
    // as past.
    Returning("2027-01-05T23:59:00Z");
    event->TryActivateForReturningUser();
    EXPECT_FALSE(event->IsActivated()) << "the expiry must lie ahead";
    Returning("2027-01-12T00:00:00Z");
    EXPECT_TRUE(event->TryConsumeDailyAttendancePopup()) << "the popup activates the event itself";
    EXPECT_TRUE(event->IsActivated());
    EXPECT_FALSE(event->TryConsumeDailyAttendancePopup()) << "once a UTC date";
    EXPECT_EQ(event->GetCurrentEventDay(), 1);
    // One minute later it is 2027-01-06 00:00. The day number follows the calendar date and not
    // 24-hour spans, so it rises from 1 to 2 after a minute.
    clock->ApplyServerTime(kLateEvening.AddMinutes(1));
    EXPECT_EQ(event->GetCurrentEventDay(), 2) << "a new UTC date is a new day";
    EXPECT_TRUE(event->TryConsumeDailyAttendancePopup());
    // January 14 would be day 10 by date, but the day number stops at 7. It also lies past the
    // expiry of January 12.
    clock->ApplyServerTime(kLateEvening.AddDays(9));
    EXPECT_EQ(event->GetCurrentEventDay(), 7);
    EXPECT_TRUE(event->IsExpired());
    // The clock goes back to January 6, well before the old expiry, so only the empty reply can
    // end the event here.
    clock->ApplyServerTime(kLateEvening.AddDays(1));
    Returning("");
    EXPECT_TRUE(event->IsExpired()) << "a login reply without an expiry ends the event at once";
}

// Missions count before activation and for later days; the dedicated sources alone count theirs.
TEST_F(ReturnEventTest, MissionsCountFromTheirSourcesAndPayOnce) {
    // No login reply is set in this test, so everything below happens without activation.
    EXPECT_EQ(Progress(2), 1) << "the day's login, counted at the start";
    Kill(4);
    // The sum is 44 against a target of 10; the stored progress itself is capped.
    Kill(40);
    EXPECT_EQ(Progress(1), 10) << "never above the target";
    // An amount of 5 would complete mission 3, whose target is 1, so a progress of 0 proves that
    // this source is ignored.
    const DailyQuestConditionEventData simul(Q::ChallengeSimul, 5);
    EventManager::Dispatch(GameEventType::DailyQuestConditionUpdated, &simul);
    EXPECT_EQ(Progress(3), 0) << "the punch king counts from its own event";
    EventManager::Dispatch(GameEventType::PunchKingChallengeUsed);
    EXPECT_TRUE(event->GetQuestProgress(3)->isCompleted) << "a later day's mission counts from the start";
    EXPECT_TRUE(event->HasClaimableQuestRewardForDay(1));
    EXPECT_TRUE(event->ClaimQuestReward(1));
    EXPECT_FALSE(event->ClaimQuestReward(1)) << "a mission pays once";
    EXPECT_FALSE(event->ClaimQuestReward(2)) << "not yet completed";
    // Points come with the claim, not with completion: mission 3 is complete but unclaimed, and
    // its 30 points are missing here.
    EXPECT_EQ(event->TotalPassExp(), 20);
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    EXPECT_FALSE(event->ClaimMilestoneReward(1, 1, obtained, chips)) << "the event has one track";
    // A track that does not exist reads as claimed although its claim is refused. The refusal
    // leaves track 0 untouched, which is why the claim further down still succeeds.
    EXPECT_TRUE(event->IsMilestoneClaimed(1, 1));
    EXPECT_FALSE(event->ClaimMilestoneReward(2, 0, obtained, chips)) << "60 points are not reached";
    const int32_t gems = wallet->GetCurrency(C::Gem);
    EXPECT_TRUE(event->ClaimMilestoneReward(1, 0, obtained, chips));
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 50);
    EXPECT_FALSE(event->ClaimMilestoneReward(1, 0, obtained, chips));
    // Seven claims were tried and two succeeded; a refused claim leaves no entry.
    ASSERT_EQ(event->SaveData().claimHistory.size(), 2u);
    EXPECT_EQ(event->SaveData().claimHistory[0].kind, "quest");
    EXPECT_EQ(event->SaveData().claimHistory[1].kind, "milestone");
}

// Days up to today open, claimed in day order; equal currencies summed in one map.
TEST_F(ReturnEventTest, ClaimAllPaysEveryOpenDayOnce) {
    Returning("2027-01-12T00:00:00Z");
    event->TryActivateForReturningUser();
    // January 7 is day 3, counting January 5 as day 1.
    clock->ApplyServerTime(kLateEvening.AddDays(2));
    EXPECT_TRUE(event->CanClaimAttendance(3));
    EXPECT_FALSE(event->CanClaimAttendance(4));
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    const int32_t gems = wallet->GetCurrency(C::Gem);
    ASSERT_TRUE(event->ClaimAllAttendanceRewards(obtained, chips));
    ASSERT_TRUE(obtained.has_value());
    // Days 1 and 3 pay 10 and 30 gems, day 2 pays the 500 gold.
    EXPECT_EQ((*obtained)[C::Gem], 40);
    EXPECT_EQ((*obtained)[C::Gold], 500);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 40);
    EXPECT_EQ(event->SaveData().claimedAttendanceDays, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(event->ClaimAllAttendanceRewards(obtained, chips)) << "nothing left open";
    // "All" means the rows of the table, here three, and not the seven days of the event.
    EXPECT_TRUE(event->AreAllAttendanceRewardsClaimed());
    // The popup was not consumed earlier in this test, so the refusal comes from the claims and
    // not from the once-a-date rule.
    EXPECT_FALSE(event->TryConsumeDailyAttendancePopup()) << "no popup once every day is claimed";
}

// The game's own tables: missions under all seven days, six milestones, seven attendance days.
class ReturnEventTablesTest : public PlayerTest {};

TEST_F(ReturnEventTablesTest, ThePackedTablesLoad) {
    // The packed tables need the ResourceManager, so it is created before the event that reads
    // them.
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    StartNewAccount();
    auto* event = root->CreateManager<ReturnEventManager>(330, false);
    RunUntilDone(event->InitializeAsync());
    EXPECT_EQ(event->GetAvailableDays(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(event->AllMilestones().size(), 6u);
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(event->AttendanceRewards().size(), 7u);
    EXPECT_EQ(event->AttendanceRewards().front().rewardType, C::marine_legendary_a) << "day 1 is a hero skin";
}

}  // namespace
}  // namespace cb::testing
