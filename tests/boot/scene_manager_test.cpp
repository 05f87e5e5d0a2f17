// The scene service on real frames and real engine scene loads.
#include "boot/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_names.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/frame_fixture.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/scheduler.h"

namespace cb {
namespace {

// Hears the bus's scene events, in order.
class SceneEventLog : public engine::Component {
public:
    std::vector<std::string> seen;
    void OnLoad(const std::string& name) { seen.push_back("load " + name); }
    void OnUnload(const std::string& name) { seen.push_back("unload " + name); }
};

int gameSceneBuilds = 0;
bool gameSceneFails = false;

class SceneManagerTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        gameSceneBuilds = 0;
        gameSceneFails = false;
        for (std::string_view name : {scenes::kTitle, scenes::kLobby, scenes::kGuildBoss})
            engine::Scenes::Register(std::string(name),
                                     [](engine::Scene&) { engine::Node::Create("Content"); });
        engine::Scenes::Register(std::string(scenes::kGame), [](engine::Scene&) {
            ++gameSceneBuilds;
            if (gameSceneFails) throw std::runtime_error("the battle could not be built");
        });
        engine::Scenes::Load(std::string(scenes::kTitle)).Forget();
        Frames(1);

        engine::Node* node = engine::Node::Create("Managers");
        node->KeepAcrossScenes();
        scenes_ = node->AddComponent<SceneManager>();
        log_ = node->AddComponent<SceneEventLog>();
        EventManager::Subscribe<std::string>(GameEventType::SceneLoad, log_.Get(), &SceneEventLog::OnLoad);
        EventManager::Subscribe<std::string>(GameEventType::SceneUnload, log_.Get(),
                                             &SceneEventLog::OnUnload);
        scenes_->InitializeAsync().Forget();
        Frames(1);
    }
    void TearDown() override {
        EventManager::Unsubscribe<std::string>(GameEventType::SceneLoad, log_.Get(), &SceneEventLog::OnLoad);
        EventManager::Unsubscribe<std::string>(GameEventType::SceneUnload, log_.Get(),
                                               &SceneEventLog::OnUnload);
        scenes_->GetNode()->DestroyImmediate();
    }
    // Long enough for the unload pause, the engine's switch and the set-up.
    void SettleLoad() { Frames(30); }

    engine::Ref<SceneManager> scenes_;
    engine::Ref<SceneEventLog> log_;
};

TEST_F(SceneManagerTest, LeavingTheTitleUnloadsLoadsAndSetsUpTheLobby) {
    EXPECT_EQ(scenes_->CurrentSceneName, "TitleScene");
    std::vector<std::string> completed;
    scenes_->OnSceneLoadCompleted.Connect(log_.Get(),
                                          [&completed](const std::string& n) { completed.push_back(n); });

    auto load = scenes_->LoadLobbySceneAsync();
    EXPECT_TRUE(scenes_->IsLoading);
    SettleLoad();
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(scenes_->IsLoading);
    EXPECT_EQ(scenes_->CurrentSceneName, "LobbyScene");
    EXPECT_EQ(engine::Scenes::Active().Name(), "LobbyScene");
    EXPECT_EQ(completed, std::vector<std::string>{"LobbyScene"});
    EXPECT_EQ(log_->seen, (std::vector<std::string>{"unload TitleScene", "load LobbyScene"}));
}

TEST_F(SceneManagerTest, ABattleAskedForDuringALoadChangesNothing) {
    scenes_->LoadLobbySceneAsync().Forget();
    scenes_->LoadGameSceneAsync(GameModeType::Horde, 4005).Forget();
    EXPECT_EQ(scenes_->SelectedStageID, 2001);
    EXPECT_EQ(scenes_->CurrentGameMode, GameModeType::Standard);
    EXPECT_EQ(scenes_->LastPlayedDungeonStageID, 0);
    SettleLoad();
    EXPECT_EQ(scenes_->CurrentSceneName, "LobbyScene");
    EXPECT_EQ(gameSceneBuilds, 0);
}

TEST_F(SceneManagerTest, BattlesRecordTheModeTheyEnter) {
    struct Case {
        GameModeType mode;
        int32_t stage;
        int32_t dungeon;
        int32_t ark;
        int32_t guildRaid;
    };
    // A gold dungeon run uses ids of the Ark ladder: only the Ark mode records an Ark stage, so a
    // gold run never brings the player back to the Ark lobby. Each battle starts from the one
    // before, and only the last is remembered.
    for (Case c :
         {Case{GameModeType::Standard, 2003, 0, 0, 0}, Case{GameModeType::Horde, 4005, 4005, 0, 0},
          Case{GameModeType::RaceTower, 10003, 10003, 0, 0}, Case{GameModeType::Ark, 6001, 0, 6001, 0},
          Case{GameModeType::Gold, 6001, 0, 0, 0}, Case{GameModeType::GuildRaid, 9001, 0, 0, 9001}}) {
        if (c.mode == GameModeType::GuildRaid)
            scenes_->LoadGuildRaidSceneAsync(c.stage).Forget();
        else
            scenes_->LoadGameSceneAsync(c.mode, c.stage).Forget();
        SettleLoad();
        EXPECT_EQ(scenes_->SelectedStageID, c.stage);
        EXPECT_EQ(scenes_->CurrentGameMode, c.mode);
        EXPECT_EQ(scenes_->LastPlayedDungeonStageID, c.dungeon) << c.stage;
        EXPECT_EQ(scenes_->LastPlayedArkStageID, c.ark) << c.stage;
        EXPECT_EQ(scenes_->LastPlayedGuildRaidStageID, c.guildRaid) << c.stage;
        EXPECT_EQ(SceneManager::IsArkBattle(scenes_->CurrentGameMode, c.stage), c.ark != 0) << c.stage;
    }
    // The way to the lobby resets the mode.
    scenes_->LoadLobbySceneAsync().Forget();
    SettleLoad();
    EXPECT_EQ(scenes_->CurrentGameMode, GameModeType::Standard);
    EXPECT_FALSE(SceneManager::IsArkBattle(GameModeType::Ark, 7000));
}

TEST_F(SceneManagerTest, ABattleThatFailsToLoadTakesThePlayerToTheLobby) {
    gameSceneFails = true;
    std::vector<std::string> failures;
    scenes_->OnSceneLoadFailed.Connect(
        log_.Get(), [&failures](const std::string& name, const std::string&) { failures.push_back(name); });
    scenes_->LoadGameSceneAsync(GameModeType::Standard, 2001).Forget();
    SettleLoad();
    TakeErrors();  // the engine logs the failed build
    EXPECT_EQ(failures, std::vector<std::string>{"GameScene"});
    SettleLoad();
    EXPECT_EQ(scenes_->CurrentSceneName, "LobbyScene");
    EXPECT_FALSE(scenes_->IsLoading);
    EXPECT_FALSE(scenes_->IsLobbyLoadPending());
}

// A battle whose build fails is a failed load, and says so; one still loading when the game ends is
// cancelled, which is no failure of the load.
TEST_F(SceneManagerTest, OnlyALoadThatFailsIsReportedAsFailed) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled by the game's end" : "failed");
        gameSceneFails = !cancelled;
        int warnings = 0;
        const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning && line.find("did not load") != std::string_view::npos)
                ++warnings;
        });
        scenes_->LoadGameSceneAsync(GameModeType::Standard, 2001).Forget();
        if (cancelled) {
            Frames(2);  // in the unload pause before the engine's switch
            engine::Scheduler::AbandonAll();
        } else {
            SettleLoad();
            TakeErrors();  // the engine logs the failed build
        }
        engine::Log::RemoveSink(sink);
        EXPECT_EQ(warnings, cancelled ? 0 : 1);
        SettleLoad();
    }
}

TEST_F(SceneManagerTest, ALobbyAskedForDuringALoadFollowsOnceItEnds) {
    scenes_->LoadGameSceneAsync(GameModeType::Standard, 2001).Forget();
    // A return to the lobby that lands while the battle is still loading.
    scenes_->LoadLobbySceneAsync().Forget();
    EXPECT_TRUE(scenes_->IsLobbyLoadPending());
    SettleLoad();
    SettleLoad();
    EXPECT_EQ(gameSceneBuilds, 1);
    EXPECT_EQ(scenes_->CurrentSceneName, "LobbyScene");
}

TEST_F(SceneManagerTest, EmptyOrUnknownNamesFailWithAReason) {
    std::vector<std::string> reasons;
    scenes_->OnSceneLoadFailed.Connect(
        log_.Get(), [&reasons](const std::string&, const std::string& why) { reasons.push_back(why); });
    scenes_->LoadSceneAsync("", false).Forget();
    scenes_->LoadSceneAsync("NoSuchScene", false).Forget();
    SettleLoad();
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0], SceneManager::kEmptyNameReason);
    EXPECT_NE(reasons[1].find("NoSuchScene"), std::string::npos);
    EXPECT_EQ(scenes_->CurrentSceneName, "TitleScene");
    EXPECT_FALSE(scenes_->IsLoading);
}

// Without the battle statistics there is no result to show: either end of a battle waits two
// seconds of real time and loads the lobby.
TEST_F(SceneManagerTest, BothEndsOfABattleWithoutAResultGoBackToTheLobby) {
    for (bool cleared : {false, true}) {
        scenes_->LoadGameSceneAsync(GameModeType::Standard, 2001).Forget();
        SettleLoad();
        ASSERT_EQ(scenes_->CurrentSceneName, "GameScene");
        if (cleared) {
            StageDataSO stage;
            stage.stageID = 2001;
            StageEventData data;
            data.StageData = &stage;
            EventManager::Dispatch(GameEventType::StageCompleted, data);
        } else {
            EventManager::Dispatch(GameEventType::GameOver, GameOverEventData{});
        }
        Frames(60);
        EXPECT_EQ(scenes_->CurrentSceneName, "GameScene") << "the lobby waits two seconds";
        Frames(2 * 60 + 30);
        EXPECT_EQ(scenes_->CurrentSceneName, "LobbyScene") << (cleared ? "clear" : "defeat");
    }
    EXPECT_EQ(scenes_->Streaks().ConsecutiveFailCount(), 0) << "the clear ended the streak";
    EXPECT_EQ(scenes_->Streaks().NormalStageConsecutiveFailCount(), 0);
}

}  // namespace
}  // namespace cb
