/*
 * Drives the profile, the wallet and the save service together through the fixture's in-memory
 * server and checks how levels, stage records and saved state behave. A test first chooses a new
 * account or sets the three documents, then runs StartUp, which loads them, and then works on the
 * managers directly. Level and experience events land in a journal shared by the whole file, so
 * the fixture empties it before each test. The notice badge test at the end needs none of this, as
 * it calls a static function on plain data.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/device/outside_world.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_save_data.h"
#include "player/player_fixture.h"
#include "server/services/mail_records.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

// The handlers below are plain functions with nothing to capture, so they write to this global
// list. It outlives a single test and keeps the order in which the events arrived.
std::vector<std::string> g_journal;
void OnLevel(const PlayerLevelChangedData& data) {
    g_journal.push_back("level " + std::to_string(data.NewLevel));
}
void OnExp(const PlayerExpChangedData& data) {
    g_journal.push_back("exp " + std::to_string(data.CurrentExp));
}

// Subscribes the two journal handlers for the length of one test. The destructor must name the
// same event types and functions as the constructor, or a handler would stay subscribed into the
// next test and note its events twice.
class ProfileTest : public PlayerTest {
protected:
    ProfileTest() {
        engine::OutsideWorld::Reset();  // a fresh analytics record for each test
        g_journal.clear();
        EventManager::Subscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, &OnLevel);
        EventManager::Subscribe<PlayerExpChangedData>(GameEventType::PlayerExpChanged, &OnExp);
    }
    ~ProfileTest() override {
        EventManager::Unsubscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, &OnLevel);
        EventManager::Unsubscribe<PlayerExpChangedData>(GameEventType::PlayerExpChanged, &OnExp);
        engine::OutsideWorld::Reset();
    }
    // Call this before StartUp, which does the loading. The server's newAccount flag stays false
    // by default, so these documents are read as those of an existing account.
    void Existing(std::string wallet, std::string player, std::string progress) {
        server->SetDocument("currency", wallet);
        server->SetDocument("player", player);
        server->SetDocument("progress", progress);
    }
};

// A table row holds the level reached, its experience cost, its gold and its gems. From level 1,
// 65 experience pays 10, 20 and 30 for levels 2, 3 and 4 and leaves 5. The rewards add 100 + 200 +
// 300 gold and 1 + 2 + 3 gems to the new account's 1000 and 10.
TEST_F(ProfileTest, OneLargeGrantGivesSeveralLevelsEachPaidOnce) {
    server->newAccount = true;
    StartUp();
    profile->SetLevelTable({{2, 10, 100, 1}, {3, 20, 200, 2}, {4, 30, 300, 3}});
    g_journal.clear();
    EXPECT_TRUE(wallet->ModifyCurrency(C::EXP, 65));
    EXPECT_EQ(profile->CurrentLevel, 4);
    EXPECT_EQ(profile->CurrentExp, 5);
    EXPECT_EQ(profile->RequiredExpForNextLevel, PlayerDataManager::kNoNextLevel);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1000 + 600);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 10 + 6);
    ASSERT_EQ(profile->GetPendingLevelUpRewards().size(), 3u);
    EXPECT_EQ(profile->GetPendingLevelUpRewards()[2].toLevel, 4);
    // Each level gained has its own event, while experience is announced once, after the last
    // level, with the remainder.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"level 2", "level 3", "level 4", "exp 5"}));

    // At the last level experience keeps accumulating, and saturates.
    profile->AddExp(2147483647);
    // 5 + 2147483647 does not fit in 32 signed bits, so the sum has to stop at the maximum instead
    // of wrapping to a negative number.
    EXPECT_EQ(profile->CurrentExp, 2147483647);
    profile->AddExp(0);
    profile->AddExp(-5);
    EXPECT_EQ(profile->CurrentExp, 2147483647);

    // Passing level 5 inside a gain of several levels is reported to analytics once.
    profile->SetLevelTable({{2, 10, 0, 0}, {3, 20, 0, 0}, {4, 30, 0, 0}, {5, 1, 0, 0}, {6, 1, 0, 0}});
    profile->AddExp(1);
    EXPECT_EQ(profile->CurrentLevel, 6);
    // The cast to a reference throws std::bad_cast if the analytics in use is not the desktop one,
    // so the test cannot pass by reading nothing.
    const auto& events =
        dynamic_cast<engine::DesktopAnalytics&>(engine::OutsideWorld::Analytics()).Record().Lines();
    EXPECT_EQ(std::count(events.begin(), events.end(), "PlayerLevel5"), 1);
}

TEST_F(ProfileTest, TheSavedStateComesBackIntoTheManagers) {
    Existing(
        R"({"gold":1234,"gem":55,"stamina":17,"marineKit":8,"luckyDungeonEntrance":2,
                 "additionalCurrencies":[{"currencyType":1073,"amount":6},{"currencyType":14,"amount":9},
                 {"currencyType":1067,"amount":9},{"currencyType":27,"amount":-3}]})",
        R"({"level":3,"exp":4,"totalGamePlayCount":5,"lastLoginDate":0})",
        R"({"clearedStages":["2001","2002","bad"],"lastSelectedNormalStageID":4500,"lastSelectedEliteStageID":0,
                 "stageAttemptCounts":[{"stageID":2002,"attemptCount":3}]})");
    StartUp();
    EXPECT_TRUE(profile->IsInitialized());
    EXPECT_EQ(profile->CurrentLevel, 3);
    // A stored date of 0 reads back as the minimum date, not as an error.
    EXPECT_EQ(profile->LastLoginDate, engine::DateTime::MinValue());
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1234);
    EXPECT_EQ(wallet->GetCurrency(C::MarineKit), 8);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyDungeonEntrance), 2);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), 6);
    EXPECT_EQ(wallet->GetCurrency(C::ArkGold), 0);
    EXPECT_EQ(wallet->GetCurrency(C::ThorKit), 0);
    EXPECT_TRUE(wallet->IsServerDataApplied);
    EXPECT_TRUE(profile->IsStageCleared(2002));
    // The entry "bad" is no stage number and must not disturb the others, so 2002 stays the
    // highest. The stored selections 4500 and 0 are not accepted either and fall back to 2001 and
    // 3001.
    EXPECT_EQ(profile->GetHighestClearedNormalStageID(), 2002);
    EXPECT_EQ(profile->LastSelectedNormalStageID(), 2001);
    EXPECT_EQ(profile->LastSelectedEliteStageID(), 3001);
    EXPECT_EQ(profile->GetStageAttemptCount(2002), 3);
    // A cleared stage without records is repaired: a perfect clear at full health.
    ASSERT_TRUE(profile->GetStageClearRecord(2001));
    EXPECT_FLOAT_EQ(profile->GetStageClearRecord(2001)->baseHealthPercentage, 100.0f);
    EXPECT_TRUE(profile->IsStagePlayed(2001));

    // The profile and the cached record share the lists: a clear is in the next upload.
    profile->AddStageClearRecord(2003, 80, false);
    auto progress = saves->CachedRecord(ESaveDataType::Progress).As<ProgressSaveDataType>();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->clearedStages.back(), "2003");
}

// Older builds let the treasure boxes record every clear again as none left and perfect, which as
// the lowest figure stood for good. Loaded, such a record is a perfect clear at full health that the
// next clear replaces with its own figure; every other record stays as stored.
TEST_F(ProfileTest, TheBoxesOwnRecordOfAClearFromAnOlderBuildGivesWayToTheNextClear) {
    Existing(R"({"gold":1})", R"({"level":3})",
             R"({"clearedStages":["2001","2002","2003"],"stageClearRecords":[
                 {"stageID":2001,"baseHealthPercentage":0,"isPerfectClear":true,"clearTime":7,"isFirstClear":true},
                 {"stageID":2002,"baseHealthPercentage":60,"isPerfectClear":false,"clearTime":8,"isFirstClear":true},
                 {"stageID":2003,"baseHealthPercentage":100,"isPerfectClear":true,"clearTime":9,"isFirstClear":false}]})");
    StartUp();
    struct Case {
        int32_t stage;
        float health;
        bool perfect, firstClear;
        int64_t clearTime;
    };
    // Only stage 2001 has the mark of the old record, zero health together with a perfect clear,
    // and it is read as 100. The other two pin that a plain 60 and a genuine 100 pass unchanged,
    // and that clear times and first-clear flags survive in all three.
    for (const Case& c :
         {Case{2001, 100, true, true, 7}, Case{2002, 60, false, true, 8}, Case{2003, 100, true, false, 9}}) {
        SCOPED_TRACE(c.stage);
        const StageClearRecord* record = profile->GetStageClearRecord(c.stage);
        ASSERT_TRUE(record);
        EXPECT_FLOAT_EQ(record->baseHealthPercentage, c.health);
        EXPECT_EQ(record->isPerfectClear, c.perfect);
        EXPECT_EQ(record->isFirstClear, c.firstClear);
        EXPECT_EQ(record->clearTime, c.clearTime);
    }
    profile->AddStageClearRecord(2001, 70, false);
    // The lower figure wins, so 70 replaces the repaired 100. Had the stored 0 been kept, no later
    // clear could have gone below it.
    EXPECT_FLOAT_EQ(profile->GetStageClearRecord(2001)->baseHealthPercentage, 70);
    EXPECT_FALSE(profile->GetStageClearRecord(2001)->isPerfectClear);
}

TEST_F(ProfileTest, ClearRecordsKeepTheLowerPercentage) {
    server->newAccount = true;
    StartUp();
    profile->AddStageClearRecord(2004, 80, false);
    profile->AddStageClearRecord(2004, 60, true);
    EXPECT_FLOAT_EQ(profile->GetStageClearRecord(2004)->baseHealthPercentage, 60);
    EXPECT_TRUE(profile->GetStageClearRecord(2004)->isPerfectClear);
    // 60 replaced 80 and brought its perfect flag along; the worse-placed 90 comes last to show
    // that the order of clears does not matter, only the figure.
    profile->AddStageClearRecord(2004, 90, false);
    EXPECT_FLOAT_EQ(profile->GetStageClearRecord(2004)->baseHealthPercentage, 60);

    profile->AddStagePlayRecord(2004, 40, false);
    profile->AddStagePlayRecord(2004, 40, true);
    EXPECT_FALSE(profile->GetStagePlayRecord(2004)->isFirstPlay);
    profile->SetLastSelectedNormalStageID(4500);
    EXPECT_EQ(profile->LastSelectedNormalStageID(), 2001);
}

TEST_F(ProfileTest, AnExistingAccountWhoseWalletCannotBeLoadedFailsItsStart) {
    Existing(R"({"gold":10,"gem":1,"stamina":1})", R"({"level":2})", R"({"clearedStages":["2001"]})");
    StartUp();
    ASSERT_TRUE(profile->IsInitialized());
    // The next start finds the wallet gone: the profile must not go on with defaults.
    saves->InvalidateLoadedDataForRetry();
    // Existing sets the wallet first, so the first document is the wallet. Invalidating beforehand
    // makes the next start load again instead of using what is cached.
    server->documents.erase(server->documents.begin());
    auto init = profile->InitializeAsync();
    // An existing account's load is tried several times before it fails, hence 3600 frames instead
    // of the usual 600. The failure stays in the task until Result throws it.
    RunUntilDone(init, 60 * 60);
    EXPECT_THROW(init.Result(), std::runtime_error);
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// One listed id outside the read set is enough: n3 lights the badge although n1 is read. The order
// of the list plays no part, and read ids that are no longer listed do not count.
TEST(NoticeBadge, AnyListedNoticeNotYetOpenedLightsIt) {
    auto list = [](std::vector<std::string> ids) {
        NoticeListResponse response;
        for (std::string& id : ids) response.notices.push_back(NoticeData{._id = std::move(id)});
        return response;
    };
    const std::set<std::string> read = {"n1", "n2"};
    EXPECT_FALSE(PlayerDataManager::HasUnreadNotice(list({}), read));  // an empty list clears it
    EXPECT_FALSE(PlayerDataManager::HasUnreadNotice(list({"n2", "n1"}), read));
    EXPECT_TRUE(PlayerDataManager::HasUnreadNotice(list({"n1", "n3"}), read));
}

}  // namespace
}  // namespace cb::testing
