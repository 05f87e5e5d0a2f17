// The horde dungeon's rules over small tables, with the real wallet and save service on a server
// clock the test moves: themes, stage ladders, wave rewards, challenges, weeks, scores and buffs.
#include <gtest/gtest.h>

#include <set>

#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/dungeons/ui/remaining_time_display.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using E = HordeBuffEffectType;

// 2025-09-24 12:00 UTC, a Wednesday: the third day from the rotation's base, theme 43.
const engine::DateTime kWednesdayNoon = engine::DateTime::Make(2025, 9, 24, 12, 0, 0);

// Fills the nine wave rewards with one amount. Index 0 belongs to level 2, index 1 to level 4 and
// so on up to index 8 at level 18; the clear reward has an index of its own. Only the level-4 pair
// is set to gems, so a claim shows in both currencies.
HordeRewardDataSO Rewards(int32_t stageId, int32_t amount, int32_t clearAmount) {
    HordeRewardDataSO row;
    row.stageID = stageId;
    for (int32_t* pair :
         {&row.rewardAmount2, &row.rewardAmount4, &row.rewardAmount6, &row.rewardAmount8, &row.rewardAmount10,
          &row.rewardAmount12, &row.rewardAmount14, &row.rewardAmount16, &row.rewardAmount18})
        *pair = amount;
    row.rewardType4 = C::Gem;
    row.clearRewardType = C::Gem;
    row.clearRewardAmount = clearAmount;
    return row;
}

// The three values belong to levels 1, 2 and 3. A 0 means that the buff has no value of its own at
// that level, which keeps it out of a personal draw there. The weight is its share in that draw.
HordeBuffData Buff(E effect, int32_t normal, int32_t epic, int32_t special, int32_t weight = 1) {
    return {horde_buffs::IdOf(effect),
            "horde_buff_name_1",
            "horde_buff_desc_1",
            effect,
            weight,
            normal,
            epic,
            special};
}

// Theme 41 stands at 4107, beyond the last stage of the test's table, and stage 4102 carries
// claims in the weekly form. The base date is in ticks of 100 nanoseconds, and its day has theme
// 41.
const char* kNewAccountRecord = R"({"themeProgresses":[{"themeNumber":40,"highestStageID":4001},
    {"themeNumber":41,"highestStageID":4107}],"currentSelectedTheme":40,
    "dailyChallenges":{"currentChallenges":3,"maxChallenges":3},
    "weeklyRewardReset":{"lastWeeklyResetDate":0,"weeklyRewardStatus":[{"stageID":4102,"claimedRewardIndicesThisWeek":[0,1]}]},
    "themeRotationBaseDate":638940960000000000})";  // 2025-09-22 00:00

// Runs the horde manager over small tables. Start puts the documents on the server and sets the
// clock before the services come up, then hands over the tables before InitializeAsync, so the
// loaded record is checked against these rows. After that the tests move the clock, dispatch
// battle events and read the manager and the wallet.
class HordeDungeonTest : public PlayerTest {
protected:
    // A method and not the constructor, because several tests need a record of their own.
    void Start(const char* record = kNewAccountRecord) {
        server->SetDocument("hordedungeon", record);
        server->SetDocument("player", R"({"level":40})");
        server->SetDocument("currency", R"({"gold":0,"gem":0,"stamina":30})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        clock->ApplyServerTime(kWednesdayNoon);
        StartUp();
        scenes = engine::Ref<SceneManager>(root->CreateManager<SceneManager>(120, false));
        horde = engine::Ref<HordeDungeonManager>(root->CreateManager<HordeDungeonManager>(335, false));
        // The hundreds of a stage id follow the theme: 41xx is theme 41 and 43xx theme 43. Theme
        // 41 therefore ends at 4103, themes 40 and 42 have no rows, and 4102 has a clear reward of
        // 0. Among the buffs only the critical one has a value for level 3, and the last has
        // weight 0.
        horde->UseTables(
            {Rewards(4101, 100, 5), Rewards(4102, 100, 0), Rewards(4103, 100, 5), Rewards(4301, 10, 1)},
            {Buff(E::AttackCountDamageBonus, 5, 0, 0), Buff(E::KillCountDamageBonus, 2, 4, 0),
             Buff(E::CriticalHitDamageBonus, 10, 20, 30), Buff(E::DeploySlotReduction, 1, 2, 0, 0)});
        auto init = horde->InitializeAsync();
        RunUntilDone(init);
        ASSERT_TRUE(init.Succeeded());
    }
    void MoveClock(engine::TimeSpan span) { clock->ApplyServerTime(clock->NowUnscaled() + span); }
    // Stands in for a battle that got as far as the level. The mode and the selected stage are set
    // first, then the stage starts, and only then comes the level, so that it counts for this
    // stage.
    void Reach(int32_t stageId, int32_t level) {
        scenes->CurrentGameMode = GameModeType::Horde;
        scenes->SelectedStageID = stageId;
        StageDataSO stage;
        stage.stageID = stageId;
        StageEventData started;
        started.StageData = &stage;
        EventManager::Dispatch(GameEventType::StageStarted, started);
        LevelUpEventData up;
        up.NewLevel = level;
        EventManager::Dispatch(GameEventType::LevelUp, up);
    }

    engine::Ref<SceneManager> scenes;
    engine::Ref<HordeDungeonManager> horde;
};

TEST_F(HordeDungeonTest, TheThemeRotatesDailyFromTheBaseDate) {
    Start();
    EXPECT_EQ(horde->GetTodaysThemeNumber(), 43);
    // Theme 44 opens at tomorrow's midnight, 41 three days on; today's theme is open now.
    EXPECT_NEAR(horde->GetTimeUntilThemeAvailable(44).TotalHours(), 12, 0.01);
    EXPECT_NEAR(horde->GetTimeUntilThemeAvailable(41).TotalHours(), 12 + 48, 0.01);
    EXPECT_EQ(horde->GetTimeUntilThemeAvailable(43), engine::TimeSpan());
    MoveClock(engine::TimeSpan::FromDays(2));
    // Friday is the fourth day after the base date, and 41 + 4 is 45, the last of the five themes;
    // the day after wraps round to 41.
    EXPECT_EQ(horde->GetTodaysThemeNumber(), 45);
    MoveClock(engine::TimeSpan::FromDays(1));
    EXPECT_EQ(horde->GetTodaysThemeNumber(), 41);
    // 4103 belongs to theme 41, which has just come round.
    EXPECT_TRUE(horde->IsStagePlayableToday(4103));
}

// A saved stage the table lacks falls back to the highest one below it, told once.
TEST_F(HordeDungeonTest, ASavedStageTheTableLacksFallsBackOnce) {
    Start();
    int32_t from = 0, to = 0;
    // The highest row of theme 41 below 4107 is 4103. Asking takes the notice away, so the second
    // call returns false.
    EXPECT_TRUE(horde->TryGetPendingStageDowngrade(41, from, to));
    EXPECT_EQ(from, 4107);
    EXPECT_EQ(to, 4103);
    EXPECT_FALSE(horde->TryGetPendingStageDowngrade(41, from, to));
    // Theme 40 has no rows at all, so its fallback is its first stage, 4001, and that is reported
    // too.
    EXPECT_TRUE(horde->TryGetPendingStageDowngrade(40, from, to));
    EXPECT_EQ(to, 4001);
    // The record says nothing of theme 42, so it stands at its first stage.
    EXPECT_EQ(horde->GetThemeHighestStage(42), 4201);
    EXPECT_EQ(horde->CurrentStageID(), 4101);  // theme 40 selects nothing
}

// The older weekly claims become permanent: those wave rewards are not offered again.
TEST_F(HordeDungeonTest, OlderWeeklyClaimsStayClaimed) {
    Start();
    EXPECT_TRUE(horde->IsRewardClaimed(4102, 0));
    EXPECT_TRUE(horde->IsRewardClaimed(4102, 1));
    Reach(4102, 6);
    // Level 6 reaches the indices 0, 1 and 2, and the record has the first two claimed already.
    EXPECT_EQ(horde->GetClaimableRewardIndices(4102), (std::vector<int32_t>{2}));
}

TEST_F(HordeDungeonTest, ClaimsPayEveryReachedRewardOnceAndAClearOpensTheNextStage) {
    Start(R"({"themeRotationBaseDate":638940960000000000})");
    // Level 5 has passed the rewards of levels 2 and 4 but not that of level 6.
    Reach(4101, 5);
    EXPECT_EQ(horde->GetClaimableRewardIndices(4101), (std::vector<int32_t>{0, 1}));
    const int32_t gold = wallet->GetCurrency(C::Gold), gems = wallet->GetCurrency(C::Gem);
    const HordeDungeonManager::RewardMap paid = horde->ClaimRewards(4101);
    // Index 0 pays 100 gold and index 1 pays 100 gems.
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 100);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 100);
    // A second claim finds nothing open and returns an empty map.
    EXPECT_TRUE(horde->ClaimRewards(4101).empty());

    StageDataSO stage;
    stage.stageID = 4101;
    StageEventData cleared;
    cleared.StageData = &stage;
    EventManager::Dispatch(GameEventType::StageCompleted, cleared);
    // A clear opens the wave rewards above the level reached as well: seven of the nine are left,
    // and the clear reward makes eight.
    EXPECT_EQ(horde->GetClaimableRewardIndices(4101).size(), 8u);  // 2 to 8 and the clear
    horde->ClaimRewards(4101);
    EXPECT_EQ(horde->GetThemeHighestStage(41), 4102);
}

// A pair of 0 is marked claimed without paying, so that the stage and its theme go on.
TEST_F(HordeDungeonTest, AZeroClearRewardIsMarkedAndLetsTheThemeAdvance) {
    Start(
        R"({"themeRotationBaseDate":638940960000000000,"themeProgresses":[{"themeNumber":41,"highestStageID":4102}],
              "stageMaxReachedLevels":[{"stageID":4102,"maxReachedLevel":20}]})");
    // The record already has level 20 for 4102, so all its rewards can be claimed without a
    // battle.
    const int32_t gems = wallet->GetCurrency(C::Gem);
    horde->ClaimRewards(4102);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 100);  // the level-4 pair; the clear pays nothing
    EXPECT_TRUE(horde->IsRewardClaimed(4102, HordeDungeonManager::kClearRewardIndex));
    EXPECT_TRUE(horde->GetClaimableRewardIndices(4102).empty());
    // Claiming the clear reward moves the theme on. If the pair of 0 were passed over without a
    // mark, the theme would stay at 4102.
    EXPECT_EQ(horde->GetThemeHighestStage(41), 4103);
}

TEST_F(HordeDungeonTest, ExtraChallengesCostMoreEachTimeUntilTheNextDay) {
    Start();
    // Exactly the sum of the first three prices, 50 + 100 + 150.
    wallet->SetCurrency(C::Gem, 300);
    EXPECT_TRUE(horde->ConsumeChallenge());
    for (int32_t price : {50, 100, 150}) {
        EXPECT_EQ(horde->GetPurchasePrice(), price);
        EXPECT_TRUE(horde->PurchaseAdditionalChallenge());
    }
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 0);
    EXPECT_FALSE(horde->PurchaseAdditionalChallenge());
    // One of three challenges was used and three were bought, and the refused purchase added none.
    // Bought challenges may go above the daily 3.
    EXPECT_EQ(horde->CurrentChallenges(), 5);
    MoveClock(engine::TimeSpan::FromDays(1));
    auto reset = horde->ProcessDailyChallengeResetAsync();
    RunUntilDone(reset);
    // The reset sets the number to 3 instead of adding to it, so the 5 in hand do not carry over,
    // and the price starts again at 50.
    EXPECT_EQ(horde->CurrentChallenges(), 3);
    EXPECT_EQ(horde->GetPurchasePrice(), 50);
}

// The week turns at Friday 00:00 UTC, not before.
TEST_F(HordeDungeonTest, TheWeekTurnsOnFriday) {
    Start();
    // The mark is what the test watches: it must outlast the check on Thursday and be gone after
    // the one on Friday.
    horde->MarkPlayedThisWeek();
    clock->ApplyServerTime(engine::DateTime::Make(2025, 9, 25, 23, 59, 0));  // Thursday
    auto early = horde->ProcessWeeklyRewardResetAsync();
    RunUntilDone(early);
    EXPECT_TRUE(horde->HasPlayedThisWeek());
    clock->ApplyServerTime(engine::DateTime::Make(2025, 9, 26, 0, 0, 0));
    // At the turn itself the next Friday is a whole week away, not 0 seconds.
    EXPECT_EQ(horde->GetSecondsUntilNextFriday(), 7 * 24 * 3600);
    auto friday = horde->ProcessWeeklyRewardResetAsync();
    RunUntilDone(friday);
    EXPECT_FALSE(horde->HasPlayedThisWeek());
}

TEST_F(HordeDungeonTest, TheFirstScoreIsNoRecordAndOnlyAHigherOneIs) {
    Start();
    // With no score stored there is nothing to beat, so this is false, although the update that
    // follows stores the score and returns true.
    EXPECT_FALSE(horde->CheckIfNewScoreRecord(4103, 310000));
    EXPECT_TRUE(horde->UpdateStageScore(4103, 310000));
    EXPECT_FALSE(horde->CheckIfNewScoreRecord(4103, 310000));
    EXPECT_FALSE(horde->UpdateStageScore(4103, 310000));
    EXPECT_TRUE(horde->CheckIfNewScoreRecord(4103, 310001));
    horde->UpdateStageScore(4101, 5);
    // A lower score in the same theme and a higher one in theme 42 must both leave theme 41's best
    // at 310000.
    horde->UpdateStageScore(4201, 900000);
    EXPECT_EQ(horde->GetThemeBestScore(41), 310000);
    // -1 means that no tier has been reached yet.
    EXPECT_EQ(horde->GetSaveData().highestAchievedTier, -1);
    auto silver = horde->UpdateHighestAchievedTierAsync(ETierType::Silver);
    RunUntilDone(silver);
    // A lower tier after a higher one is ignored; the record keeps silver, stored as 1.
    auto bronze = horde->UpdateHighestAchievedTierAsync(ETierType::Bronze);
    RunUntilDone(bronze);
    EXPECT_EQ(horde->HighestAchievedTier(), ETierType::Silver);
    EXPECT_EQ(horde->GetSaveData().highestAchievedTier, 1);
}

// The server's ids take their level from their place; an unknown id leaves a gap. A second call
// of the day keeps the first set.
TEST_F(HordeDungeonTest, TheDaysBuffsKeepTheirPlacesAndTheFirstSetOfTheDay) {
    Start();
    const int32_t kill = horde_buffs::IdOf(E::KillCountDamageBonus);
    const int32_t critical = horde_buffs::IdOf(E::CriticalHitDamageBonus);
    // The first place gives level 1, the second level 2 and the third level 3. No row has the id
    // 123, so it is dropped, but the other two keep levels 2 and 3 and with them the values 4 and
    // 30.
    horde->UpdateDailyBuffsFromServer({123, kill, critical});
    ASSERT_EQ(horde->CurrentDailyBuffs().size(), 2u);
    EXPECT_EQ(horde->CurrentDailyBuffs()[0].level, HordeBuffLevel::Level2);
    EXPECT_EQ(horde->GetBuffValueByEffectType(E::KillCountDamageBonus), 4);
    EXPECT_EQ(horde->GetBuffValueByEffectType(E::CriticalHitDamageBonus), 30);
    horde->UpdateDailyBuffsFromServer({horde_buffs::IdOf(E::AttackCountDamageBonus), 0, 0});
    EXPECT_FALSE(horde->IsBuffActive(E::AttackCountDamageBonus));
    MoveClock(engine::TimeSpan::FromDays(1));
    // The same call that was ignored a moment ago takes effect on the new day.
    horde->UpdateDailyBuffsFromServer({horde_buffs::IdOf(E::AttackCountDamageBonus), 0, 0});
    EXPECT_TRUE(horde->IsBuffActive(E::AttackCountDamageBonus));
}

// A draw takes for each level a row with a value of its own there; weight 0 is never drawn.
TEST_F(HordeDungeonTest, APersonalDrawOnceADayReplacesTheServersBuffs) {
    Start();
    EXPECT_TRUE(horde->CanRefreshPersonalBuffs());
    EXPECT_TRUE(horde->RefreshPersonalBuffs());
    EXPECT_FALSE(horde->CanRefreshPersonalBuffs());
    // Each drawn buff has a value of its own at its level, none is drawn twice, and the only row with
    // a special value lands at level 3 unless a lower level took it first.
    const std::vector<HordeDailyBuff>& drawn = horde->CurrentDailyBuffs();
    // Two is the least a draw can give. If level 1 takes the critical buff, level 2 takes the kill
    // buff and nothing is left with a value for level 3.
    ASSERT_GE(drawn.size(), 2u);
    std::set<int32_t> ids;
    for (const HordeDailyBuff& buff : drawn) {
        ids.insert(buff.buffId);
        EXPECT_EQ(buff.GetCurrentValue(), buff.level == HordeBuffLevel::Level1 ? buff.buffData->normalValue
                                          : buff.level == HordeBuffLevel::Level2
                                              ? buff.buffData->epicValue
                                              : buff.buffData->specialValue);
    }
    EXPECT_EQ(ids.size(), drawn.size());
    // The critical buff turns up in every draw. If level 1 takes the kill buff, it is the only one
    // left for level 2. If level 1 takes the attack buff, it either comes at level 2 or, after the
    // kill buff, is the only choice for level 3.
    EXPECT_TRUE(ids.contains(horde_buffs::IdOf(E::CriticalHitDamageBonus)));
    EXPECT_FALSE(horde->IsBuffActive(E::DeploySlotReduction));
    // After a personal draw the server's set for the same day is ignored.
    horde->UpdateDailyBuffsFromServer({horde_buffs::IdOf(E::DeploySlotReduction), 0, 0});
    EXPECT_FALSE(horde->IsBuffActive(E::DeploySlotReduction));
    MoveClock(engine::TimeSpan::FromDays(1));
    EXPECT_TRUE(horde->CanRefreshPersonalBuffs());
}

// The draw walks the rows in the table's order, not by id: on one seed it lands where the table puts
// the roll, whatever the ids.
TEST_F(HordeDungeonTest, APersonalDrawWalksTheRowsInTheTablesOrder) {
    Start();
    // Only level 1 has values here, so each draw makes a single choice. The first row has the
    // default weight 1, unlike the row of the same effect in Start, so it can be drawn.
    const std::vector<HordeBuffData> rows = {
        Buff(E::DeploySlotReduction, 1, 0, 0), Buff(E::CriticalHitDamageBonus, 10, 0, 0),
        Buff(E::AttackCountDamageBonus, 5, 0, 0, 2), Buff(E::KillCountDamageBonus, 2, 0, 0)};
    horde->UseTables({}, rows);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // The place of the roll in the running sums of the table's weights 1, 1, 2, 1.
        const uint32_t roll = engine::Random(seed).Below(5);
        // Roll 0 is row 0, roll 1 is row 1, rolls 2 and 3 are row 2 with its weight of 2, and roll
        // 4 is row 3.
        const size_t expected = roll < 1 ? 0 : roll < 2 ? 1 : roll < 4 ? 2 : 3;
        // Seeded right before the draw: another use of the global generator in between would shift
        // the roll.
        engine::Random::SeedGlobal(seed);
        ASSERT_TRUE(horde->RefreshPersonalBuffs()) << seed;
        ASSERT_FALSE(horde->CurrentDailyBuffs().empty()) << seed;
        EXPECT_EQ(horde->CurrentDailyBuffs()[0].buffId, rows[expected].buffId) << "seed " << seed;
        // Only one personal draw is allowed a day, so the next seed needs a new day.
        MoveClock(engine::TimeSpan::FromDays(1));
    }
}

TEST_F(HordeDungeonTest, BattleCountersGrowIntoBonusesInAHordeBattle) {
    Start();
    // Sets the buffs by hand, so the numbers below do not depend on the day's set or on a draw.
    horde->EnableCheatBuffMode();
    horde->AddCheatBuff(horde_buffs::IdOf(E::AttackCountDamageBonus), HordeBuffLevel::Level1);
    horde->AddCheatBuff(horde_buffs::IdOf(E::KillCountDamageBonus), HordeBuffLevel::Level1);
    horde->AddCheatBuff(horde_buffs::IdOf(E::CriticalHitDamageBonus), HordeBuffLevel::Level1);
    Reach(4301, 1);
    // The bonus comes with the third attack: two give nothing, three give the row's 5.
    for (int i = 0; i < 2; ++i) horde->OnUnitAttack(EUnitType::Turret);
    EXPECT_EQ(horde->GetAttackCountDamageBonus(EUnitType::Turret), 0);
    horde->OnUnitAttack(EUnitType::Turret);
    EXPECT_EQ(horde->GetAttackCountDamageBonus(EUnitType::Turret), 5);
    // The same three attacks give a marine nothing, so this bonus depends on the unit type.
    for (int i = 0; i < 3; ++i) horde->OnUnitAttack(EUnitType::Marine);
    EXPECT_EQ(horde->GetAttackCountDamageBonus(EUnitType::Marine), 0);
    for (int i = 0; i < 10; ++i) horde->OnEnemyKilled();
    // Ten kills make two steps of the row's 2.
    EXPECT_EQ(horde->GetKillCountDamageBonus(), 4);
    for (int i = 0; i < 3; ++i) horde->OnCriticalHit(EUnitType::Archon);
    EXPECT_EQ(horde->GetCriticalHitDamageBonus(EUnitType::Archon), 30);
    // Three critical hits at 10 each made 30. Consuming returns the number of stacks and clears
    // them, so the bonus is 0 afterwards.
    EXPECT_EQ(horde->ConsumeCriticalHitStacks(EUnitType::Archon), 3);
    EXPECT_EQ(horde->GetCriticalHitDamageBonus(EUnitType::Archon), 0);
    // Outside the horde mode every bonus is neutral.
    scenes->CurrentGameMode = GameModeType::Standard;
    EXPECT_EQ(horde->GetKillCountDamageBonus(), 0);
}

// A level without a value uses the nearest lower one that has one: level 3 gets 10 from the first
// row and 20 from the second. A personal draw is stricter and wants a value at the level itself.
TEST(HordeBuffRules, ValuesFallBackByLevelAndCooldownSharesStayBelowAWhole) {
    const HordeBuffData plain = Buff(E::ZeusCooldown, 10, 0, 0);
    EXPECT_EQ(plain.GetValueByLevel(HordeBuffLevel::Level3), 10);
    const HordeBuffData epic = Buff(E::ZeusCooldown, 10, 20, 0);
    EXPECT_EQ(epic.GetValueByLevel(HordeBuffLevel::Level3), 20);
    // A cooldown shortened by 20 percent runs 1 / (1 - 0.2) = 1.25 times as fast.
    EXPECT_FLOAT_EQ(horde_buffs::Acceleration(20), 1.25f);
    // A share of 150 percent would turn the formula negative. The result of 100 is that of a share
    // held at 0.99, since 1 / 0.01 is 100, and it also keeps the factor for 100 percent above 0.
    EXPECT_NEAR(horde_buffs::Acceleration(150), 100.0f, 0.01f);
    EXPECT_GT(horde_buffs::CooldownFactor(100), 0.0f);
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// The countdown's display is idle while more than a day is left and switches for the last day.
TEST_F(HordeDungeonTest, TheRemainingTimeDisplaySwitchesForTheLastDay) {
    Start();
    engine::Node* node = engine::Node::Create("countdown");
    node->AddComponent<engine::Animator>();
    auto* display = node->AddComponent<RemainingTimeDisplay>();
    const int64_t now = clock->NowUnscaledTick();
    // Setup takes the end as an absolute tick of the server clock, not as a span, so each case
    // adds its hours to now.
    display->Setup(now + engine::TimeSpan::FromHours(30).Ticks());
    EXPECT_EQ(display->AppliedState(), 0);
    display->Setup(now + engine::TimeSpan::FromHours(23).Ticks());
    EXPECT_EQ(display->AppliedState(), 1);
    // An end that has passed keeps the last-day state and does not go back to idle.
    display->Setup(now - engine::TimeSpan::FromHours(1).Ticks());
    EXPECT_EQ(display->AppliedState(), 1);
    // An end of 0 means idle, although as a time it would lie far in the past like the case
    // before.
    display->Setup(0);
    EXPECT_EQ(display->AppliedState(), 0);
}

}  // namespace
}  // namespace cb::testing
