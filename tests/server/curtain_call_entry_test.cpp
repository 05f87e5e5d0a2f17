// Entering a CurtainCall season through the real server client and the local server: the entry
// stamps the season in the record, unless a season reset it started will stamp it; after a
// relaunch the season is asked for again, for the ranking's unlock time and a previous season's
// reward left unclaimed.
#include <gtest/gtest.h>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/schedule/event_schedule_rows.h"
#include "localserver/families/curtain_call_season.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

class CurtainCallEntryTest : public ServerTest {
protected:
    CurtainCallEntryTest() {
        Managers::UseDefinitionsForNextRoot(&rows_);
        root_ = engine::Node::Create("Managers")->AddComponent<Managers>();
    }
    ~CurtainCallEntryTest() override { Managers::UseDefinitionsForNextRoot(nullptr); }

    // The server's clock an hour into the given CurtainCall season.
    void MoveServerInto(int64_t season) {
        const int64_t at = local::SeasonWindowOf(local::curtain_call::kEventType, season)->start + 3600;
        const int64_t offset = at - engine::DateTime::SystemUtcNow().ToUnixSeconds();
        server_->Database().Transaction(
            [&] { local::LocalControls::SetInt(server_->Database(), "clockOffsetSeconds", offset); });
    }
    CurtainCallManager* StartEvent() {
        if (!root_->GetManager<ServerManager>())
            Await(root_->CreateManager<ServerManager>(150, false)->InitializeAsync());
        auto* event = root_->CreateManager<CurtainCallManager>(363, false);
        Await(event->InitializeAsync());
        return event;
    }
    // The app closed and started again: a new manager over the record the old one saved.
    CurtainCallManager* Relaunch(CurtainCallManager* event) {
        std::shared_ptr<CurtainCallSaveData> record = event->GetSaveData();
        root_->RemoveManager(event);
        Frames(2);
        event = StartEvent();
        Await(event->LoadFromSaveDataAsync(record));
        return event;
    }
    static EventScheduleRef Season(int32_t season) {
        auto schedule = std::make_shared<EventScheduleSO>();
        schedule->eventType = EEventType::CurtainCall;
        schedule->seasonNumber = season;
        return schedule;
    }

    std::vector<ManagerDefinition> rows_;
    Managers* root_ = nullptr;
};

// The first season has no season before it to settle: no reset runs, so the entry itself must
// stamp the season, or every calendar check and every opening of the tab enters it again.
TEST_F(CurtainCallEntryTest, TheFirstSeasonIsEnteredOnce) {
    MoveServerInto(1);
    CurtainCallManager* event = StartEvent();
    Await(event->TryEnterFromScheduleAsync(Season(1)));
    EXPECT_EQ(event->CurrentSeasonId(), 1);
    EXPECT_EQ(event->GetSaveData()->ccSeasonLastEntered, 1);
    EXPECT_EQ(event->GetSaveData()->seasonNumber, 1);
}

// A later season's first entry settles the one before it; the reset stamps the season.
TEST_F(CurtainCallEntryTest, ALaterSeasonIsStampedByItsReset) {
    MoveServerInto(3);
    CurtainCallManager* event = StartEvent();
    Await(event->TryEnterFromScheduleAsync(Season(3)));
    Frames(30);
    EXPECT_EQ(event->GetSaveData()->ccSeasonLastEntered, 3);
    EXPECT_EQ(event->GetSaveData()->seasonNumber, 3);
}

// The reward of the season before waits for its claim; the ranking that it shows lives only in
// memory, so a relaunch in the season already entered must ask the server for it again.
TEST_F(CurtainCallEntryTest, AnUnclaimedRewardOutlivesARelaunch) {
    MoveServerInto(1);
    CurtainCallManager* event = StartEvent();
    Await(event->TryEnterFromScheduleAsync(Season(1)));
    ASSERT_FALSE(Await(root_->GetManager<ServerManager>()->AddCurtainCallPointAsync(1, 500))->hasError);
    MoveServerInto(2);
    Await(event->TryEnterFromScheduleAsync(Season(2)));
    ASSERT_TRUE(event->HasUnclaimedPreviousSeasonReward());
    EXPECT_EQ(event->GetSaveData()->ccSeasonLastEntered, 2) << "the claim resets the season, later";

    event = Relaunch(event);
    Await(event->TryEnterFromScheduleAsync(Season(2)));
    ASSERT_TRUE(event->PreviousSeasonRankingInfo()) << "the popup has its ranking to show";
    const CurtainCallPrevSeasonClaimResult claim = Await(event->ClaimPreviousSeasonRewardAsync());
    EXPECT_TRUE(claim.Success);
    EXPECT_FALSE(event->HasUnclaimedPreviousSeasonReward());
    EXPECT_EQ(event->GetSaveData()->ccCurrentPoint, 0) << "the new season starts from nothing";

    // The server answers every later entry with the same last season; only the record's claimed
    // flag keeps the reward from paying again when a relaunch enters the season once more.
    event = Relaunch(event);
    Await(event->TryEnterFromScheduleAsync(Season(2)));
    ASSERT_TRUE(event->PreviousSeasonRankingInfo()) << "the season was entered again";
    EXPECT_FALSE(event->HasUnclaimedPreviousSeasonReward());
    EXPECT_FALSE(Await(event->ClaimPreviousSeasonRewardAsync()).Success);
}

// The unlock time of the season's ranking comes with the enter reply and is not saved: a relaunch
// in the season already entered asks for it again, once, so the ranking stays locked until then.
TEST_F(CurtainCallEntryTest, ARelaunchLearnsTheRankingUnlockTimeAgain) {
    MoveServerInto(1);
    CurtainCallManager* event = StartEvent();
    Await(event->TryEnterFromScheduleAsync(Season(1)));
    const std::string unlockAt = event->RankingUnlockAt();
    ASSERT_FALSE(unlockAt.empty());

    const int32_t points = event->GetSaveData()->ccCurrentPoint;
    event = Relaunch(event);
    ASSERT_EQ(event->GetSaveData()->ccSeasonLastEntered, 1);
    Await(event->TryEnterFromScheduleAsync(Season(1)));
    EXPECT_EQ(event->RankingUnlockAt(), unlockAt);
    EXPECT_EQ(event->CurrentSeasonId(), 1);
    EXPECT_EQ(event->GetSaveData()->ccCurrentPoint, points) << "no reset of the season";
}

}  // namespace
}  // namespace cb::testing
