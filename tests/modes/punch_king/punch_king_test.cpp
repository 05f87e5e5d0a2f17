// The punch king over its packed tables, the real wallet and save service and a server clock that
// the tests move: the boss of the day, rewards by damage and rank, challenges and their purchase,
// the daily and weekly rules, the sweep and a run from its start to its result.
#include <gtest/gtest.h>

#include "battle/flow/statistics/punch_king_game_result.h"
#include "core/time/time_manager.h"
#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "modes/punch_king/punch_king_boss_of_day.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/screens/punch_king_boss_view.h"
#include "modes/punch_king/screens/punch_king_lobby_ui.h"
#include "player/player_fixture.h"
#include "player/save/progress_records.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

using engine::DateTime;

// The hour defaults to 0, so a call with a date alone gives the midnight that the reset dates are
// compared with.
DateTime Utc(int y, int m, int d, int h = 0) {
    return DateTime::Make(y, m, d, h, 0, 0, engine::DateTimeKind::Utc);
}

TEST(PunchKingBossOfDay, TheServerDatePicksTheBossWithTheSubtractiveGenerator) {
    // The hours differ on purpose, since only the date counts. The index starts at 0: 13 June
    // gives 2, the day on which the tests below get stage 7003.
    struct Case {
        DateTime date;
        int32_t index;
    } cases[] = {
        {Utc(2025, 6, 13, 9), 2}, {Utc(2025, 6, 14), 4}, {Utc(2025, 6, 15, 23), 1}, {Utc(2025, 6, 16), 3}};
    for (const Case& c : cases)
        EXPECT_EQ(punch_king::BossIndexOfDate(c.date, 5), c.index) << *c.date.Format("yyyy-MM-dd");
    // The draw must stay within 0 to 4 at the ends of the seed range too. The last seed is the
    // lowest int32_t, whose absolute value does not fit in 32 bits; it is written as a subtraction
    // because 2147483648 is not an int literal.
    for (int32_t seed : {0, 1, 2147483646, -2147483647 - 1}) {
        const int32_t draw = punch_king::FirstSubtractiveDraw(seed, 5);
        EXPECT_GE(draw, 0);
        EXPECT_LT(draw, 5);
    }
}

TEST(PunchKingWeek, TheWeekStartsOnTheLastFriday) {
    // A Friday belongs to the week it starts, so 15:00 goes back to that day's own midnight.
    // Thursday 23:00, almost seven days later, still gives the same Friday.
    EXPECT_EQ(PunchKingDungeonManager::GetLastFridayUtc(Utc(2025, 6, 13, 15)), Utc(2025, 6, 13));
    EXPECT_EQ(PunchKingDungeonManager::GetLastFridayUtc(Utc(2025, 6, 19, 23)), Utc(2025, 6, 13))
        << "a Thursday";
    EXPECT_EQ(PunchKingDungeonManager::GetLastFridayUtc(Utc(2025, 6, 16)), Utc(2025, 6, 13)) << "a Monday";
}

// The lobby counts down to the next Friday 00:00 UTC: days shown from one day up, and Friday
// 00:00 itself a whole week away.
TEST(PunchKingLobbyCountdown, DaysShowFromOneDayAndFridayMidnightIsAWeekAway) {
    // 26 hours before midnight is one day and two hours, so the day part appears; 59 seconds
    // before it does not. At Friday 00:00 the next Friday must be a later one, otherwise the
    // countdown would show zero for the moment the week turns.
    const DateTime friday = Utc(2025, 6, 20);
    struct Case {
        DateTime now;
        const char* text;
    } cases[] = {
        {friday.AddHours(-26), "1d 02:00:00"}, {friday.AddSeconds(-59), "00:00:59"}, {friday, "7d 00:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(PunchKingLobbyUI::CountdownText(DateTimeUtils::GetNextFridayUtc(c.now) - c.now), c.text)
            << c.text;
}

class PunchKingTest : public PlayerTest {
protected:
    // The order matters. The clock is set before the manager is initialized because its first
    // start stamps both reset dates from the server time. The 1000 gems are enough for the two
    // purchases at 100 each that a day allows.
    PunchKingTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        StartNewAccount();
        RunUntilDone(clock->WaitForSyncAsync());
        clock->ApplyServerTime(Utc(2025, 6, 13, 12));  // a Friday
        wallet->SetCurrency(ECurrencyType::Gem, 1000);
        punchKing =
            engine::Ref<PunchKingDungeonManager>(root->CreateManager<PunchKingDungeonManager>(338, false));
        RunUntilDone(punchKing->InitializeAsync());
    }
    // Runs the task to its end and hands out its value, so a test can write an asynchronous call
    // inside an expectation.
    template <class T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    void Await(engine::Task<> task) { RunUntilDone(task); }

    // Members are destroyed in reverse order, so the device, which was opened on this folder,
    // closes before the folder object goes.
    ScratchFolder folder_{"punch_king", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
    engine::Ref<PunchKingDungeonManager> punchKing;
};

TEST_F(PunchKingTest, AFirstStartHasOneChallengeAndBothResetDates) {
    EXPECT_EQ(punchKing->CurrentChallenges(), 1);
    EXPECT_EQ(punchKing->PurchasedChallenges(), 0);
    // The clock stands at noon, but the stored dates are midnights. Both are the same day here
    // because 13 June is a Friday, which starts the day and the week at once.
    EXPECT_EQ(UnpackDate(punchKing->GetSaveData()->lastDailyResetDate), Utc(2025, 6, 13));
    EXPECT_EQ(UnpackDate(punchKing->GetSaveData()->lastWeeklyResetDate), Utc(2025, 6, 13));
    EXPECT_EQ(punchKing->GetTodayStageID(), 7003);
    EXPECT_EQ(punchKing->TimeLimitSeconds() > 0, true);
    EXPECT_FALSE(punchKing->IsLobbyVisitedToday());
    // The first call of the day marks the visit and returns true; the second finds the mark and
    // returns false, so the caller can act once a day on the result.
    EXPECT_TRUE(punchKing->TryMarkLobbyVisitedToday());
    EXPECT_FALSE(punchKing->TryMarkLobbyVisitedToday());
}

TEST_F(PunchKingTest, TwoChallengesAreBoughtADayAndAThirdIsRefused) {
    // The one free challenge and two bought ones make 3, and the price of 100 each leaves 800 of
    // 1000 gems. The refused third purchase takes nothing.
    EXPECT_TRUE(Await(punchKing->TryPurchaseChallengeAsync()));
    EXPECT_TRUE(Await(punchKing->TryPurchaseChallengeAsync()));
    EXPECT_FALSE(Await(punchKing->TryPurchaseChallengeAsync()));
    EXPECT_EQ(punchKing->CurrentChallenges(), 3);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 800);
    // The next day is a Saturday, so only the day turns and not the week. The reset sets the count
    // to 1 instead of adding to the 3 left over.
    clock->ApplyServerTime(Utc(2025, 6, 14, 1));
    Await(punchKing->ProcessDailyResetAsync());
    EXPECT_EQ(punchKing->CurrentChallenges(), 1) << "the day starts with the free one, nothing carried";
    EXPECT_TRUE(punchKing->CanPurchaseChallenge());
}

TEST_F(PunchKingTest, RewardsSumEveryBandAndRanksFindTheirCutline) {
    // A band with -1 as its upper end has no limit. Damage 500 lies in both rows and earns both
    // currencies; 1000 is past 999, so only the open band pays.
    punchKing->SetRewardRows({{1, 0, 999, ECurrencyType::Gold, 10}, {2, 0, -1, ECurrencyType::Gem, 5}});
    EXPECT_EQ(punchKing->GetRewardsForDamageAsDictionary(500),
              (std::map<ECurrencyType, int32_t>{{ECurrencyType::Gold, 10}, {ECurrencyType::Gem, 5}}));
    EXPECT_EQ(punchKing->GetRewardsForDamageAsDictionary(1000),
              (std::map<ECurrencyType, int32_t>{{ECurrencyType::Gem, 5}}));
    punchKing->SetRankingRows({{1}, {2}, {3}, {11}});
    // A rank gets the largest cutline not above it: 5 lies between 3 and 11 and takes 3, while 50
    // takes 11. Rank 0 has no cutline at or below it and gets the last row, not the first.
    struct Case {
        int32_t rank, cutline;
    } cases[] = {{1, 1}, {5, 3}, {50, 11}, {0, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(punchKing->GetRankingReward(c.rank)->rankingCutline, c.cutline) << c.rank;
}

TEST_F(PunchKingTest, ASweepThatEarnsNothingGivesTheChallengeBack) {
    // There is no best damage yet, so the sweep fails, and the count read after it is still 1.
    EXPECT_FALSE(Await(punchKing->ExecuteSweepAsync()));
    EXPECT_EQ(punchKing->CurrentChallenges(), 1);
    // The weekly best from the server is enough as the basis of a sweep, although no run was
    // played on this device. The sweep then pays what that damage would earn and uses up the
    // challenge.
    punchKing->SetServerWeeklyBestDamage(2'500'000);
    auto swept = Await(punchKing->ExecuteSweepAsync());
    ASSERT_TRUE(swept);
    EXPECT_EQ(*swept, punchKing->GetRewardsForDamageAsDictionary(2'500'000));
    EXPECT_EQ(punchKing->CurrentChallenges(), 0);
}

// The week turning on a day already begun (an app left running over Friday 00:00, then started
// again) keeps the challenges held; a paid rank reward leaves the day as it is.
TEST_F(PunchKingTest, TheWeekAndThePaidRankRewardKeepTheDaysChallenges) {
    Await(punchKing->TryPurchaseChallengeAsync());
    Await(punchKing->TryPurchaseChallengeAsync());
    // Only the weekly date is moved back, to the Friday before, so the week is due while the day
    // is not. If the daily date were old as well, the counts below could be cleared by the day's
    // reset.
    punchKing->GetSaveData()->lastWeeklyResetDate = PackDate(Utc(2025, 6, 6));
    punchKing->GetSaveData()->todayBestDamage = 900;
    // The same item number goes into both counters, which shows that they are kept apart: the
    // day's count stays at 1 and the season's goes to 0.
    punchKing->IncrementShopPurchaseCount(7);
    punchKing->IncrementSeasonShopPurchaseCount(7);
    Await(punchKing->ProcessWeeklyResetAsync());
    EXPECT_EQ(punchKing->CurrentChallenges(), 3);
    EXPECT_FALSE(punchKing->CanPurchaseChallenge()) << "today's purchases still count";
    EXPECT_EQ(punchKing->WeeklyBestDamage(), 0);
    EXPECT_EQ(punchKing->TodayBestDamage(), 900) << "today's best stands";
    EXPECT_EQ(punchKing->GetShopPurchaseCount(7), 1) << "today's shop counts stand";
    EXPECT_EQ(punchKing->GetSeasonShopPurchaseCount(7), 0);

    punchKing->MarkWeeklyRankRewardClaimed();
    EXPECT_TRUE(punchKing->WeeklyRankRewardClaimed());
    // The date has not changed since the first start, so this call must leave the count alone even
    // with the claim mark set.
    Await(punchKing->ProcessDailyResetAsync());
    EXPECT_EQ(punchKing->CurrentChallenges(), 3) << "the claim does not start the day again";
}

TEST_F(PunchKingTest, ARunCountsDamageOnlyWhileItLastsAndEndsOnce) {
    punchKing->AddDamage(100);
    EXPECT_EQ(punchKing->CurrentSessionDamage(), 0) << "outside a run";
    // A time of 0 falls back to 60 seconds.
    punchKing->SetEnrageTime(0);
    EXPECT_EQ(punchKing->EnrageTimeSeconds(), 60.0f);
    // Passing 0 starts the stage of the day, 7003 on this date.
    punchKing->StartGame(0);
    EXPECT_EQ(punchKing->CurrentStageID(), 7003);
    EXPECT_EQ(punchKing->CurrentBossID(), 13401);
    // The value set during a run lasts for that run only; the StartGame at the end of the test
    // brings back 60.
    punchKing->SetEnrageTime(45);
    punchKing->AddDamage(1'500'000);
    punchKing->AddDamage(500'000);
    // The run's 2,000,000 lies between the device's best of 1,000,000 and the server's 9,000,000,
    // so the weekly flag tells which of the two was compared.
    punchKing->GetSaveData()->weeklyBestDamage = 1'000'000;
    punchKing->SetServerWeeklyBestDamage(9'000'000);
    // Read before the end of the run, since ending it pays the rewards into the wallet.
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
    std::optional<PunchKingGameResult> result = Await(punchKing->EndGameAsync(true, false));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->TotalDamage, 2'000'000);
    EXPECT_TRUE(result->IsNewDailyBest);
    EXPECT_TRUE(result->IsNewWeeklyBest) << "against the device's best, not the server's";
    EXPECT_TRUE(result->IsTimeOut);
    ASSERT_TRUE(result->Rewards);
    EXPECT_GT(wallet->GetCurrency(ECurrencyType::Gold), gold);
    EXPECT_EQ(punchKing->TodayBestDamage(), 2'000'000);
    // The first end closes the run, so this one returns an empty result and cannot pay twice.
    EXPECT_FALSE(Await(punchKing->EndGameAsync(false, true))) << "a second end finds no run";
    punchKing->StartGame(0);
    EXPECT_EQ(punchKing->EnrageTimeSeconds(), 60.0f);
}

// A layout without the live preview shows the boss's portrait, kept for the whole run once it came
// while its screen stood; a screen gone before the load keeps nothing, a missing portrait changes
// nothing.
TEST_F(PunchKingTest, ABossPortraitIsKeptOnlyOnceItCameForAStandingScreen) {
    engine::Node* screen = engine::Node::Create("Lobby");
    engine::Ref<engine::UiImage> image(screen->AddComponent<engine::UiImage>());
    constexpr int32_t kBoss = 13401, kNoPortrait = 19999;

    // The empty reference stands for a screen that is already gone while the image still exists.
    // This case comes first because the cache is asked by boss id alone: after a successful load
    // the check would find the portrait.
    Await(punch_king_view::ShowPortraitAsync({}, image, kBoss));
    EXPECT_FALSE(punch_king_view::HasCachedPortrait(kBoss)) << "the screen was gone";

    Await(punch_king_view::ShowPortraitAsync(engine::Ref<engine::Node>(screen), image, kBoss));
    EXPECT_TRUE(punch_king_view::HasCachedPortrait(kBoss));
    EXPECT_EQ(image->sprite.str(), "Sprites/Enemies/13401");

    // A load that finds nothing must not blank the image, so the sprite of the earlier boss stays,
    // and the id is not entered in the cache.
    Await(punch_king_view::ShowPortraitAsync(engine::Ref<engine::Node>(screen), image, kNoPortrait));
    EXPECT_FALSE(punch_king_view::HasCachedPortrait(kNoPortrait));
    EXPECT_EQ(image->sprite.str(), "Sprites/Enemies/13401");
    screen->Destroy();
}

}  // namespace
}  // namespace cb::testing
