/*
 * Puts Stella, the guild raid boss 50101, through hits, turn choice and her timed pattern loop,
 * and then checks the entrance spawner, the entrance config and the lobby's countdown text. A hit
 * counts only when a gate on the boss is open or an active pattern part passes it on, and each
 * counted hit is announced as a new running total. The fixture listens for those totals in static
 * members, which outlive a single test and so have to be reset. Tests with a boss start from
 * SpawnStella, which initialises her from the real template.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/enemies/enemies_fixture.h"
#include "core/events/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "modes/guild/raid/guild_raid_assets.h"
#include "modes/guild/raid/guild_raid_boss_entrance_spawner.h"
#include "modes/guild/raid/guild_raid_pattern_controller.h"
#include "modes/guild/raid/guild_raid_stage_play_service.h"
#include "modes/guild/raid/stella_boss_50101_controller.h"
#include "modes/guild/raid/ui/guild_raid_lobby_ui.h"

namespace cb::testing {
namespace {

class GuildRaidBossTest : public EnemiesTest {
protected:
    // The handlers are static functions without an instance, so totals from an earlier test would
    // still be in the list; it is cleared before each test body. The destructor removes the same
    // handler, or later tests would be heard twice.
    GuildRaidBossTest() {
        EventManager::Subscribe<GuildRaidDamageEventData>(GameEventType::GuildRaidDamageUpdated,
                                                          &GuildRaidBossTest::Heard);
        announced.clear();
    }
    ~GuildRaidBossTest() override {
        EventManager::Unsubscribe<GuildRaidDamageEventData>(GameEventType::GuildRaidDamageUpdated,
                                                            &GuildRaidBossTest::Heard);
    }
    static void Heard(const GuildRaidDamageEventData& data) { announced.push_back(data.TotalDamage); }
    static void PatternStarted() { ++started; }

    static EnemyRow StellaRow() {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 50101;
        row->enemyType = EEnemyType::RaidBoss;
        row->maxHealth = 100000000;
        return row;
    }
    // Stella from her real template, initialised, with no bunker and no statistics in the battle.
    StellaBoss50101Controller* SpawnStella() {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate("Enemies_50101");
        EXPECT_NE(node, nullptr);
        auto* boss = node->GetComponent<StellaBoss50101Controller>();
        // Initialisation is started without waiting for its result, and one frame runs before the
        // boss is handed to the test.
        boss->InitializeAsync(50101, StellaRow()).Forget();
        Frames(1);
        return boss;
    }
    static void Hit(BaseEnemyController* enemy, float damage) {
        enemy->TakeDamage(damage, EUnitRaceType::Human, engine::Vec2{});
    }

    static inline std::vector<int64_t> announced;
    static inline int started = 0;
};

TEST_F(GuildRaidBossTest, OnlyAHitPassedOnByAPatternCountsAndTheNumbersStartAtItsCircle) {
    StellaBoss50101Controller* boss = SpawnStella();
    GuildRaidPatternController* fist = boss->_fistPattern.Get();
    ASSERT_NE(fist, nullptr);
    EXPECT_FALSE(boss->IsTargetable());
    // Straight at the boss, or at a part that is not out: nothing.
    Hit(boss, 500);
    Hit(fist, 500);
    EXPECT_TRUE(announced.empty());
    // One opened gate lets one hit through.
    boss->OpenPatternDamageGate();
    Hit(boss, 100);
    Hit(boss, 100);
    EXPECT_EQ(announced, (std::vector<int64_t>{100}));
    // The node is switched on before the part becomes a target. From then on hits on the part
    // reach the boss with no gate opened by the test.
    fist->GetNode()->SetActive(true);
    fist->ActivateAsPatternTarget(boss);
    EXPECT_TRUE(fist->IsTargetable());
    // The total goes from 100 by 12245.75 to 12345, as the fraction is not counted.
    Hit(fist, 12245.75f);
    EXPECT_EQ(announced.back(), 12345);
    EXPECT_EQ(GuildBossController::LatestTotalDamage(), 12345);
    EXPECT_EQ(boss->GetDamageTextOrigin(), fist->HitCircleCentre());
    EXPECT_TRUE(boss->IsAlive());
    // Die() leaves her alive: the raid measures damage and does not end with her death.
    boss->Die();
    EXPECT_TRUE(boss->IsAlive());
    fist->DeactivateAsPatternTarget();
    EXPECT_FALSE(fist->IsTargetable());
    Hit(fist, 500);
    // Two announcements remain, 100 and 12345, so the hit on the withdrawn part added nothing.
    EXPECT_EQ(announced.size(), 2u);
}

// The float total stops counting small hits long before the totals the server takes; the boss
// counts every hit in whole points.
TEST_F(GuildRaidBossTest, SmallHitsStillCountOnAHugeTotal) {
    StellaBoss50101Controller* boss = SpawnStella();
    boss->OpenPatternDamageGate();
    // Near 2^40 neighbouring floats lie 131072 apart, so adding 1000 to a float total would change
    // nothing. Four such hits must still bring the whole-number total to 1099511631776, exactly
    // 4000 more.
    Hit(boss, 1099511627776.0f);  // 2^40
    for (int i = 0; i < 4; ++i) {
        boss->OpenPatternDamageGate();
        Hit(boss, 1000);
    }
    EXPECT_EQ(boss->TotalDamage(), 1099511631776);
    EXPECT_EQ(announced.back(), 1099511631776);
    // 1e19 lies above the largest int64, about 9.22e18, and converting it directly would be
    // undefined in C++. It is held at the maximum instead, while ordinary values lose their
    // fraction.
    EXPECT_EQ(GuildBossController::ToSendableDamage(1e19f), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(GuildBossController::ToSendableDamage(1234.9f), 1234);
}

TEST_F(GuildRaidBossTest, EveryFifthTurnIsTheLaserAndNoNormalTurnComesThreeTimesInARow) {
    StellaBoss50101Controller* boss = SpawnStella();
    // A fixed seed makes the 200 turns the same on each run, so a failure can be repeated.
    engine::Random::SeedGlobal(7);
    int32_t last = -1, secondToLast = -1;
    std::vector<int32_t> turns;
    for (int32_t order = 1; order <= 200; ++order)
        turns.push_back(boss->ResolvePatternNumber(order, last, secondToLast));
    for (size_t i = 0; i < turns.size(); ++i) {
        // Turn orders start at 1 and the index at 0, so index 4 is order 5, the first laser. Right
        // after a laser the three-in-a-row check cannot fail, because the laser itself breaks the
        // run.
        const bool fifth = (i + 1) % 5 == 0;
        EXPECT_EQ(turns[i] == StellaBoss50101Controller::PATTERN_LASER, fifth) << i;
        if (i >= 2 && !fifth) EXPECT_FALSE(turns[i] == turns[i - 1] && turns[i] == turns[i - 2]) << i;
    }
}

// With no bunker to strike, the turns still run: the first at 10 s, each part out and hittable while
// it strikes and put away after, the fifth a laser over at once. Without the battle's statistics
// each interval runs from the end of a turn.
TEST_F(GuildRaidBossTest, ThePartsComeOutOnScheduleAndArePutAwayAfter) {
    StellaBoss50101Controller* boss = SpawnStella();
    started = 0;
    EventManager::Subscribe(GameEventType::GuildRaidBossPatternStarted, &GuildRaidBossTest::PatternStarted);
    boss->StartBossLogicAsync().Forget();
    // 9.8 s and then 0.4 s put the two checks on either side of the 10 s mark, with room for the
    // length of a frame.
    Seconds(9.8);
    EXPECT_EQ(started, 0);
    Seconds(0.4);
    EXPECT_EQ(started, 1);
    GuildRaidPatternController* fist = boss->_fistPattern.Get();
    GuildRaidPatternController* axe = boss->_axePattern.Get();
    // Which part strikes first is left to chance, so either one may be out.
    EXPECT_TRUE(fist->IsTargetable() || axe->IsTargetable());
    Seconds(10);
    EXPECT_FALSE(fist->IsTargetable() || axe->IsTargetable());
    EXPECT_FALSE(fist->GetNode()->ActiveSelf() || axe->GetNode()->ActiveSelf());
    Seconds(290);
    EXPECT_EQ(started, 5);
    EXPECT_FALSE(boss->_handLeftPattern->IsTargetable() || boss->_handRightPattern->IsTargetable());
    EXPECT_FALSE(boss->_handAnimator->GetNode()->ActiveSelf());
    EXPECT_FALSE(boss->LaserLoopSound());
    // The loop was started without anyone waiting for it, so it is stopped here before the handler
    // goes.
    boss->ForceBossStop();
    EventManager::Unsubscribe(GameEventType::GuildRaidBossPatternStarted, &GuildRaidBossTest::PatternStarted);
}

TEST_F(GuildRaidBossTest, TheSpawnerPlaysOnlyABossItHasAnEntranceFor) {
    LoadTemplateFoldersOnce({"modes/guild/raid"});
    engine::Node* stage = engine::Node::Create("Stage");
    auto* spawner = stage->AddComponent<GuildRaidBossEntranceSpawner>();
    auto registry = std::make_shared<GuildBossUIPrefabRegistrySO>();
    registry->_entries.push_back({50101, "GuildRaidBossFigure_50101", "GuildRaidEntrance_50101"});
    spawner->SetRegistry(registry);
    // This child shows whether the stage was cleared. An unknown boss must leave it alone, since
    // nothing would replace it; a known one marks it for destruction, which is why the pending
    // flag is checked and not its absence.
    engine::Node* kept = stage->AddChild("Kept");
    EXPECT_EQ(spawner->SpawnEntrance(4242), nullptr);
    EXPECT_FALSE(kept->IsDestroyPending());
    EXPECT_NE(spawner->SpawnEntrance(50101), nullptr);
    EXPECT_TRUE(kept->IsDestroyPending());
    EXPECT_EQ(spawner->Spawned()->Name(), "GuildRaidEntrance_50101");
}

TEST(GuildRaidEntranceConfigTest, TheFirstBattleOfTheDayIsFree) {
    // No field is set, so the test rests on the config's own defaults.
    GuildRaidEntranceConfigSO config;
    EXPECT_TRUE(config.IsFreeWith(2));
    EXPECT_FALSE(config.IsFreeWith(1));
}

// The lobby's countdowns show every hour of the span, not the hours of a day.
TEST(GuildRaidLobbyTimerTest, HoursAreNotCutAtADay) {
    using engine::TimeSpan;
    // A formatter that used the hour of the day would show 02 here, because 26 hours are one day
    // and two hours.
    EXPECT_EQ(GuildRaidLobbyUI::FormatHours(TimeSpan::FromSeconds(26 * 3600 + 3 * 60 + 4)), "26:03:04");
    EXPECT_EQ(GuildRaidLobbyUI::FormatHours(TimeSpan::FromSeconds(59)), "00:00:59");
    // A countdown that has already run out shows zero rather than a negative time.
    EXPECT_EQ(GuildRaidLobbyUI::FormatHours(TimeSpan::FromSeconds(-5)), "00:00:00");
}

}  // namespace
}  // namespace cb::testing
