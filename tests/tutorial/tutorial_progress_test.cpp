// The tutorial's record as the save service loads and gathers it, over the real save service and
// profile: records without their block are rebuilt from the step, and what is gathered for the
// save of everything keeps every field.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/assets/resource_manager.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/pending_grants.h"
#include "player/player_fixture.h"
#include "server/auth_token_helper.h"
#include "server/server_manager.h"
#include "support/scratch_folder.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_test_access.h"

namespace cb::testing {
namespace {

class TutorialProgressTest : public PlayerTest {
protected:
    TutorialProgressTest() {
        tutorial = engine::Ref<TutorialManager>(root->CreateManager<TutorialManager>(180, false));
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
    }
    ~TutorialProgressTest() override { device_.reset(); }

    // An existing account: its wallet, profile and progress beside the tutorial's record.
    void LoadRecord(const std::string& json, int level = 3) {
        server->SetDocument("currency", R"({"gold":1500,"gem":40,"stamina":12})");
        server->SetDocument("player",
                            R"({"level":)" + std::to_string(level) + R"(,"exp":4,"totalGamePlayCount":5})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        server->SetDocument("tutorial", json);
        StartUp();
    }

    engine::Ref<TutorialManager> tutorial;
    ScratchFolder folder_{"tutorial", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(TutorialProgressTest, ANewAccountIsActiveAtBlockZero) {
    server->newAccount = true;
    StartUp();
    EXPECT_TRUE(tutorial->IsTutorialActive());
    EXPECT_EQ(tutorial->GetCurrentBlock(), 0);
    EXPECT_EQ(tutorial->GetCurrentStep(), ETutorialStep::None);
    EXPECT_FALSE(tutorial->IsCompleted());
}

// A record written without its block (an older gather) comes back in the block its step stands in,
// with the blocks behind it; the dungeon guide's step keeps the patrol guide done, so the tutorial
// can end.
TEST_F(TutorialProgressTest, ABlockLessRecordIsRebuiltFromItsStep) {
    struct Case {
        int step;
        int block;
        std::vector<int32_t> completed;
    };
    const Case cases[] = {
        {0, 0, {}},       {50, 0, {}},         {101, 1, {}},           {201, 2, {1}},
        {300, 3, {1, 2}}, {400, 4, {1, 2, 3}}, {500, 5, {1, 2, 3, 4}}, {999, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<TutorialSaveDataType>();
        record->currentStep = c.step;
        tutorial->LoadFromSaveData(record);
        EXPECT_EQ(tutorial->GetCurrentBlock(), c.block) << c.step;
        EXPECT_EQ(record->currentBlock, c.block) << c.step;
        EXPECT_EQ(record->completedBlocks, c.completed) << c.step;
        EXPECT_EQ(static_cast<int>(tutorial->GetCurrentStep()), c.step);
    }
}

TEST_F(TutorialProgressTest, ARebuiltRecordIsQueuedAndAnUntouchedOneIsNot) {
    LoadRecord(R"({"currentStep": 0, "isCompleted": false, "currentBlock": 0})");
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Tutorial));
    auto record = std::make_shared<TutorialSaveDataType>();
    record->currentStep = 201;
    tutorial->LoadFromSaveData(record);
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Tutorial));
    EXPECT_TRUE(tutorial->IsBlockCompleted(1));
}

// The gather of all records keeps the block, the completed blocks and the refinement guide, so a
// tutorial saved that way does not start over or run forever.
TEST_F(TutorialProgressTest, TheGatherKeepsEveryField) {
    LoadRecord(R"({"currentStep": 500, "isCompleted": false, "currentBlock": 5,
                   "completedBlocks": [1, 2, 3, 4], "epicRefinementTutorialShown": true,
                   "currentStageForTutorial": 2002})");
    auto gather = saves->CollectAllGameDataAsync();
    RunUntilDone(gather);
    const engine::AnyRecord* record = gather.Result().Find(ESaveDataType::Tutorial);
    ASSERT_TRUE(record);
    std::shared_ptr<TutorialSaveDataType> gathered = record->As<TutorialSaveDataType>();
    ASSERT_TRUE(gathered);
    EXPECT_EQ(gathered->currentStep, 500);
    EXPECT_EQ(gathered->currentBlock, 5);
    EXPECT_EQ(gathered->completedBlocks, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(gathered->completedSteps, (std::vector<int32_t>{199, 299, 399, 400}));
    EXPECT_TRUE(gathered->epicRefinementTutorialShown);
    EXPECT_EQ(gathered->currentStageForTutorial, 2002);
}

TEST_F(TutorialProgressTest, CompletionNeedsTheFlagAndTheLastStep) {
    auto record = std::make_shared<TutorialSaveDataType>();
    record->isCompleted = true;
    record->currentStep = 500;
    record->currentBlock = 5;
    tutorial->LoadFromSaveData(record);
    EXPECT_FALSE(tutorial->IsCompleted());
    EXPECT_FALSE(tutorial->IsTutorialActive());
    record->currentStep = 999;
    tutorial->LoadFromSaveData(record);
    EXPECT_TRUE(tutorial->IsCompleted());
}

TEST_F(TutorialProgressTest, CompletedStepsSkipBlocksWithoutAMarker) {
    auto record = std::make_shared<TutorialSaveDataType>();
    record->currentBlock = 5;
    record->currentStep = 500;
    record->completedBlocks = {1, 2, 3, 4, 5};
    tutorial->LoadFromSaveData(record);
    EXPECT_EQ(tutorial->GetCompletedStepsForSave(), (std::vector<int32_t>{199, 299, 399, 400}));
}

// A saved, unfinished first battle is played again from the title: the start sets block 1 again
// (without a scene service nothing loads) and pauses saving; the login stays on the device.
TEST_F(TutorialProgressTest, AnUnfinishedFirstBattleStartsAgainAndKeepsTheLogin) {
    LoadRecord(R"({"currentStep": 101, "isCompleted": false, "currentBlock": 1})");
    engine::Device* device = engine::Device::Current();
    ASSERT_NE(device, nullptr);
    device->Settings().SetString("AccessToken", "token-1");
    device->Settings().SetString("GameID", "gamer-1");
    device->Settings().SetInt("GameSpeedIndex", 2);
    auto start = tutorial->StartTutorialAsync();
    RunUntilDone(start);
    EXPECT_EQ(tutorial->GetCurrentStep(), ETutorialStep::Block1_Start);
    EXPECT_TRUE(tutorial->IsBlock1InProgress());
    EXPECT_TRUE(saves->IsSavingBlocked);
    EXPECT_EQ(device->Settings().GetString("AccessToken"), "token-1");
    EXPECT_EQ(device->Settings().GetString("GameID"), "gamer-1");
    EXPECT_FALSE(device->Settings().HasKey("GameSpeedIndex"));
}

TEST_F(TutorialProgressTest, TheLobbyBlocksDoNotStartFromTheTitle) {
    LoadRecord(R"({"currentStep": 201, "isCompleted": false, "currentBlock": 2, "completedBlocks": [1]})");
    auto start = tutorial->StartTutorialAsync();
    RunUntilDone(start);
    EXPECT_TRUE(tutorial->IsTutorialActive());
    EXPECT_EQ(tutorial->GetCurrentBlock(), 2);
    EXPECT_EQ(tutorial->GetCurrentStep(), ETutorialStep::Block2_InProgress);
    EXPECT_FALSE(saves->IsSavingBlocked);
}

// A lobby block that begins while no lobby shows (a stage's start has handed the lobby over, and
// its battle is loading) sets itself back to its start for the next arrival and leaves saving on, so
// that the battle's rewards are saved.
TEST_F(TutorialProgressTest, ALobbyBlockBegunWithNoLobbyWaitsForTheNextArrival) {
    LoadRecord(R"({"currentStep": 200, "isCompleted": false, "currentBlock": 2, "completedBlocks": [1, 2]})");
    const std::pair<int32_t, ETutorialStep> blocks[] = {{2, ETutorialStep::Block2_Start},
                                                        {3, ETutorialStep::Block3_Start}};
    for (auto [block, start] : blocks) {
        auto begun = TutorialManagerTestAccess::StartLobbyBlock(*tutorial, block);
        RunUntilDone(begun);
        EXPECT_TRUE(begun.Succeeded()) << block;
        EXPECT_EQ(tutorial->GetCurrentBlock(), block);
        EXPECT_EQ(tutorial->GetCurrentStep(), start) << block;
        EXPECT_FALSE(saves->IsSavingBlocked) << block;
    }
}

// A full save refused while the network is up is tried again after a pause, not at once in a loop
// that holds the whole game still.
TEST_F(TutorialProgressTest, ARefusedFullSaveIsTriedAgainAfterAPause) {
    LoadRecord(R"({"currentStep": 400, "isCompleted": false, "currentBlock": 4,
                   "completedBlocks": [1, 2, 3]})");
    root->CreateManager<ServerManager>(150, false);
    saves->BlockSaving();
    int refused = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("full save failed") == std::string_view::npos) return;
        if (++refused == 3) saves->UnblockSaving();
    });
    auto save = TutorialManagerTestAccess::SaveAllUntilAccepted(*tutorial);
    int frames = 0;
    for (; frames < 600 && !save.IsDone(); ++frames) Frames(1);
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(save.IsDone());
    EXPECT_EQ(refused, 3);
    EXPECT_GE(frames, 110) << "three refusals take two pauses of a second";
}

// Both starters of the patrol guide (the lobby's set-up and the level-up popup) top the patrol up,
// so that its receive pointer has a reward to receive; a start while the guide runs adds no second.
TEST_F(TutorialProgressTest, EveryStartOfThePatrolGuideFindsARewardAndOneRuns) {
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    auto gate = engine::Ref<ContentUnlockManager>(root->CreateManager<ContentUnlockManager>(321, false));
    auto patrol = engine::Ref<PatrolManager>(root->CreateManager<PatrolManager>(334, false));
    LoadRecord(R"({"currentStep": 400, "isCompleted": false, "currentBlock": 4,
                   "completedBlocks": [1, 2, 3]})",
               5);
    RunUntilDone(gate->InitializeAsync());
    RunUntilDone(tutorial->InitializeAsync());
    PatrolRewardDataSO gold;
    gold.currencyType = ECurrencyType::Gold;
    gold.patrolType = EPatrolType::Normal;
    gold.baseAmount = 100;
    patrol->UseTables({gold}, std::nullopt);
    RunUntilDone(patrol->InitializeAsync());
    patrol->InitializeForFirstTime();
    auto hasReward = [&] {
        for (const auto& [currency, amount] : patrol->CalculateAccumulatedRewards())
            if (amount > 0) return true;
        return false;
    };
    ASSERT_TRUE(gate->IsContentUnlocked(EContentType::Feature_Patrol));
    ASSERT_FALSE(hasReward());

    auto guide = tutorial->StartPatrolTutorialAsync();
    EXPECT_TRUE(hasReward());
    auto second = tutorial->StartPatrolTutorialAsync();
    EXPECT_TRUE(second.IsDone()) << "the guide runs once";
    RunUntilDone(guide);
    EXPECT_EQ(tutorial->GetCurrentStep(), ETutorialStep::DungeonGuide);
    EXPECT_TRUE(tutorial->IsBlockCompleted(4));
}

// The first battle's clean device keeps what the device holds for the server: the login, and the
// grants written down (here another account's) that no stored wallet holds yet; and the language.
TEST_F(TutorialProgressTest, TheFirstBattlesCleanDeviceKeepsTheLoginTheGrantsWrittenDownAndTheLanguage) {
    engine::KeyValueStore& settings = device_->Settings();
    settings.SetString("SelectedLanguage", "ko");
    settings.SetString(LocalizationManager::kSelectedLocaleKey, "ja");
    settings.SetString(AuthTokenHelper::kAccessTokenKey, "token");
    settings.SetString(AuthTokenHelper::kGamerIdKey, "gamer-b");
    settings.SetString(PendingGrants::kStoreKey,
                       R"([{"requestId":"r1","gamerId":"gamer-a","path":"/post/receive","arguments":{}}])");
    TutorialManagerTestAccess::ClearDeviceStore();
    EXPECT_FALSE(settings.HasKey("SelectedLanguage"));
    EXPECT_EQ(settings.GetString(LocalizationManager::kSelectedLocaleKey), "ja");
    EXPECT_EQ(settings.GetString(AuthTokenHelper::kAccessTokenKey), "token");
    EXPECT_EQ(settings.GetString(AuthTokenHelper::kGamerIdKey), "gamer-b");
    ASSERT_EQ(PendingGrants::All().size(), 1u);
    EXPECT_EQ(PendingGrants::All()[0].gamerId, "gamer-a");
}

}  // namespace
}  // namespace cb::testing
