// The guild manager over the game's own tables, without a server: a guild document applied from a
// reply makes the player a member with his guild level's bonuses, a new document a new level, and a
// reply saying that he is in no guild clears it all and announces the leave as kicked. A quest
// status of the day that differs from the client's counts goes to the crash reports.
#include <gtest/gtest.h>

#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/outside_world.h"
#include "engine/records/record_json.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_quest_module.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

// It is a component because the test hangs it on a node and subscribes its member functions. Whole
// leave messages are kept, so a test can check how many came as well as what the first one said.
struct LeaveRecorder : engine::Component {
    std::vector<GuildLeftMessage> left;
    int questChanges = 0;
    void OnLeft(const GuildLeftMessage& message) { left.push_back(message); }
    // Only the number of announcements matters to the tests, so the message itself is dropped.
    void OnQuestChanged(const ClanQuestProgressChangedMessage& /*message*/) { ++questChanges; }
};

// The document is read from JSON, the way a server reply arrives, rather than filled in by hand.
// Only the level varies; the index 1001 is fixed, and the leave message is later checked against
// it.
GuildDoc DocOfLevel(int32_t level) {
    return engine::FromJson<GuildDoc>(engine::Json::Parse(
        R"({"guild_idx":1001,"guild_name":"Ironclad","guild_level":)" + std::to_string(level) + "}"));
}

class GuildManagerTest : public PlayerTest {
protected:
    // The account exists before the manager is created, and the manager's initialisation runs to
    // its end before the recorder subscribes. Each test therefore starts with an initialised
    // manager and a recorder that has heard nothing.
    GuildManagerTest() {
        StartNewAccount();
        guild = engine::Ref<GuildManager>(root->CreateManager<GuildManager>(330, false));
        auto init = guild->InitializeAsync();
        RunUntilDone(init);
        recorder = engine::Node::Create("recorder")->AddComponent<LeaveRecorder>();
        EventManager::Subscribe<GuildLeftMessage>(GameEventType::GuildLeft, recorder, &LeaveRecorder::OnLeft);
    }

    engine::Ref<GuildManager> guild;
    LeaveRecorder* recorder = nullptr;
};

TEST_F(GuildManagerTest, AGuildsLevelGivesItsBonusesUntilTheServerSaysThePlayerIsInNone) {
    ASSERT_TRUE(guild->IsInitialized());
    EXPECT_FALSE(guild->HasGuild());
    EXPECT_EQ(guild->GetMyLevelEffectRatio(EGuildLevelEffect::FinalAtk), 0);

    guild->ApplyGuildDocFromResponse(DocOfLevel(5), false);
    ASSERT_TRUE(guild->HasGuild());
    // The level table holds percentages and the manager returns ratios: level 5 has 5 for FinalAtk
    // and 10 for Exp, which come out here as 0.05 and 0.10.
    EXPECT_FLOAT_EQ(guild->GetMyLevelEffectRatio(EGuildLevelEffect::FinalAtk), 0.05f);
    EXPECT_FLOAT_EQ(guild->GetMyLevelEffectRatio(EGuildLevelEffect::Exp), 0.10f);
    // What every hit of a normal stage reads.
    EXPECT_FLOAT_EQ(DamageCalculationManager::GetGuildLevelFinalAtkBonus(), 0.05f);
    guild->ApplyGuildDocFromResponse(DocOfLevel(6), true);
    EXPECT_FLOAT_EQ(guild->GetMyLevelEffectRatio(EGuildLevelEffect::FinalAtk), 0.06f)
        << "a new level, a new bonus";

    // The message is left empty and the error flag is cleared, so the code 7003 is the only thing
    // left by which the reply can be recognised.
    ServerReply<GuildDonateResponse> refused = ErrorReply<GuildDonateResponse>("");
    refused->code = 7003;
    refused->hasError = false;  // the code is read whatever the flag says
    EXPECT_TRUE(guild->HandleGuildNotJoinedIfNeeded(refused));
    EXPECT_FALSE(guild->HasGuild());
    EXPECT_EQ(guild->GetMyLevelEffectRatio(EGuildLevelEffect::FinalAtk), 0);
    EXPECT_EQ(DamageCalculationManager::GetGuildLevelFinalAtkBonus(), 0) << "no bonus once put out";
    ASSERT_EQ(recorder->left.size(), 1u);
    EXPECT_EQ(recorder->left[0].GuildIdx, 1001);
    EXPECT_TRUE(recorder->left[0].Kicked);

    EXPECT_FALSE(guild->HandleGuildNotJoinedIfNeeded(ErrorReply<GuildDonateResponse>("guild_not_joined")))
        << "the message must match exactly";
    // The count stays at the one leave recorded above. A second clear must not repeat the
    // announcement, or listeners would handle the same departure twice.
    guild->ClearCache(true);
    EXPECT_EQ(recorder->left.size(), 1u) << "no guild held, no leave announced";
}

// Both operations have to finish by themselves here, since no reply will ever arrive. A donation
// still yields a reply object that carries the not-ready message, while the raid refresh just
// yields false.
TEST_F(GuildManagerTest, OperationsWithoutTheServerClientSendNothingAndSaySo) {
    auto donate = guild->DonateAsync(EGuildDonateType::FREE);
    RunUntilDone(donate);
    ASSERT_TRUE(donate.Result());
    EXPECT_EQ(donate.Result()->message, GuildManager::kNotReadyMessage);
    auto raid = guild->EnsureRaidQuestStatusFreshAsync(false);
    RunUntilDone(raid);
    EXPECT_FALSE(raid.Result());
    EXPECT_EQ(guild->CachedDailyDonationMax(), 5) << "the table's limit while the server sent none";
}

// Builds a day's status with one quest and one progress stage, tier 1. The quest's values are its
// id, its progress and then its two flags, completed and claimed.
GuildQuestStatusResponse Status(std::string day, int32_t exp, GuildQuestStatusItem quest, bool tierClaimed) {
    GuildQuestStatusResponse status;
    status.daily_key = std::move(day);
    status.progress_exp = exp;
    status.quests = {quest};
    status.progress_stages = {{1, tierClaimed, false}};
    return status;
}

TEST_F(GuildManagerTest, ASameDayQuestStatusThatDiffersIsReportedOnceWithEveryDifference) {
    // Ownership moves to OutsideWorld two lines below, so the raw pointer is taken first. It is
    // for reading only while that reporter is installed, which is why Reset() comes after the last
    // check.
    auto reports = std::make_unique<engine::DesktopCrashReporter>();
    engine::DesktopCrashReporter* reported = reports.get();
    engine::OutsideWorld::SetCrashReports(std::move(reports));
    GuildQuestModule* quest = guild->Quest();
    ASSERT_NE(quest, nullptr);

    // This first status sets the client's side of the later comparison: 10 experience, 5 progress,
    // and nothing completed or claimed.
    quest->ApplyStatusResponse(Status("2027-01-03", 10, {2001, 5, false, false}, false));
    EXPECT_TRUE(reported->Lines().empty()) << "the day's first status has nothing to differ from";
    quest->ApplyStatusResponse(Status("2027-01-03", 10, {2001, 5, false, false}, false));
    EXPECT_TRUE(reported->Lines().empty()) << "the same counts";

    // Five values change at once within the same day, yet one line is expected and not five.
    quest->ApplyStatusResponse(Status("2027-01-03", 40, {2001, 30, true, true}, true));
    ASSERT_EQ(reported->Lines().size(), 1u);
    const std::string line = reported->Lines().back();
    EXPECT_NE(line.find("[GuildQuest] 클라/서버 진행도 불일치 (daily_key=2027-01-03): "), std::string::npos)
        << line;
    // In each part c is the client's value and s the server's. The closing "; " belongs to the
    // search, so s=30 could not be satisfied by s=300. The parts are looked up one by one, which
    // leaves their order in the line open.
    for (const char* part :
         {"totalExp(c=10,s=40); ", "q2001.progress(c=5,s=30); ", "q2001.completed(c=false,s=true); ",
          "q2001.claimed(c=false,s=true); ", "tier1.claimed(c=false,s=true); "})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_EQ(quest->TotalExp(), 40) << "the server's status is applied all the same";

    // Experience falls from 40 to 0 and progress from 30 to 0, but the daily key has changed too,
    // so the line count stays at 1.
    quest->ApplyStatusResponse(Status("2027-01-04", 0, {2001, 0, false, false}, false));
    EXPECT_EQ(reported->Lines().size(), 1u) << "a new day's status differs by right";
    engine::OutsideWorld::Reset();
}

// Parsing real JSON keeps a missing "updated" key apart from an empty list, a difference the
// increment test depends on.
GuildQuestIncrementResponse IncrementReply(const char* json) {
    return engine::FromJson<GuildQuestIncrementResponse>(engine::Json::Parse(json));
}

// A report's answer without its list of changed quests changes nothing: no progress is published,
// and after a reset the old day's counts stay shut out.
TEST_F(GuildManagerTest, AnIncrementReplyWithoutItsChangesChangesNothing) {
    GuildQuestModule* quest = guild->Quest();
    ASSERT_NE(quest, nullptr);
    EventManager::Subscribe<ClanQuestProgressChangedMessage>(GameEventType::ClanQuestProgressChanged,
                                                             recorder, &LeaveRecorder::OnQuestChanged);
    // The status makes 2027-01-03 the known day, and the invalidation then drops its counts. From
    // here on a reply for that day is out of date.
    quest->ApplyStatusResponse(Status("2027-01-03", 10, {2001, 5, false, false}, false));
    quest->InvalidateCache();
    const auto condition = static_cast<EDailyQuestCondition>(2001);

    quest->ApplyIncrementReply(condition, IncrementReply(R"({"daily_key":"2027-01-04"})"));
    EXPECT_EQ(recorder->questChanges, 0);
    // This reply does carry a list, with progress 9 for the old day. Had the incomplete reply
    // before it ended the shut-out, the 9 would show up in GetProgress.
    quest->ApplyIncrementReply(
        condition, IncrementReply(R"({"daily_key":"2027-01-03","updated":[{"questID":2001,"progress":9}]})"));
    EXPECT_EQ(quest->GetProgress(2001), 0) << "the day before the reset is still shut out";

    // The count going from 0 to exactly 1 also proves that the old day's reply published nothing.
    quest->ApplyIncrementReply(condition, IncrementReply(R"({"daily_key":"2027-01-04","updated":[]})"));
    EXPECT_EQ(recorder->questChanges, 1) << "an empty list is an answer";
    EventManager::Unsubscribe<ClanQuestProgressChangedMessage>(GameEventType::ClanQuestProgressChanged,
                                                               recorder, &LeaveRecorder::OnQuestChanged);
}

}  // namespace
}  // namespace cb::testing
