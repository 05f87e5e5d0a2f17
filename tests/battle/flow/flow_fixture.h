// Real frames over the game's battle tables, enemy and effect templates, with the battle's managers
// under a composition root of their own: the stage, enemy, pool, level, statistics and unlock
// managers, and the resource, scene, balance-table and player services they read. The balance
// tables start empty, so the packed copies serve, as on a first launch without the server.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "support/bare_scene.h"
#include "support/game_templates.h"
#include "support/running_manager.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

// Records what the bus said, in order.
class BusLog : public engine::Component {
public:
    // Grows in step with times, since both are filled only by Note: times[i] is the game time at
    // which seen[i] was recorded.
    std::vector<std::string> seen;
    std::vector<float> times;
    std::vector<int32_t> waveIndexes;
    // Kept apart from seen, as are the level-ups, so neither deaths nor level-ups can be found
    // through Count or given a time.
    std::vector<int32_t> deaths;
    // Paired by index with levels: one level-up event adds one entry to each.
    std::vector<ESnakeBodyType> levelUpKinds;
    std::vector<int32_t> levels;

    // Each subscription here has its twin in Stop, with the same event type, object and handler. A
    // new event needs a line in both.
    void Listen() {
        EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this, &BusLog::OnStageStarted);
        EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                                &BusLog::OnStageCompleted);
        EventManager::Subscribe(GameEventType::StageStopped, this, &BusLog::OnStageStopped);
        EventManager::Subscribe<WaveEventData>(GameEventType::WaveStarted, this, &BusLog::OnWaveStarted);
        EventManager::Subscribe(GameEventType::WaveCompleted, this, &BusLog::OnWaveCompleted);
        EventManager::Subscribe<EnemyEventData>(GameEventType::EnemyDied, this, &BusLog::OnEnemyDied);
        EventManager::Subscribe<LevelUpEventData>(GameEventType::LevelUp, this, &BusLog::OnLevelUp);
    }
    // FlowTest's destructor calls this before it resets the engine, so the bus holds no handler of
    // this log by then.
    void Stop() {
        EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this, &BusLog::OnStageStarted);
        EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                                  &BusLog::OnStageCompleted);
        EventManager::Unsubscribe(GameEventType::StageStopped, this, &BusLog::OnStageStopped);
        EventManager::Unsubscribe<WaveEventData>(GameEventType::WaveStarted, this, &BusLog::OnWaveStarted);
        EventManager::Unsubscribe(GameEventType::WaveCompleted, this, &BusLog::OnWaveCompleted);
        EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemyDied, this, &BusLog::OnEnemyDied);
        EventManager::Unsubscribe<LevelUpEventData>(GameEventType::LevelUp, this, &BusLog::OnLevelUp);
    }
    // Matches whole entries, not prefixes: after one full wave seen holds "wave" and "wave
    // completed", and Count("wave") is 1. A stage is asked for with its id, as in "started 2001".
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), what));
    }

private:
    void Note(std::string what) {
        seen.push_back(std::move(what));
        times.push_back(static_cast<float>(engine::Time::GameTime()));
    }
    // StageData is read without a check, so whoever dispatches a stage start or completion must
    // set it.
    void OnStageStarted(const StageEventData& d) { Note("started " + std::to_string(d.StageData->stageID)); }
    void OnStageCompleted(const StageEventData& d) {
        Note("completed " + std::to_string(d.StageData->stageID));
    }
    void OnStageStopped() { Note("stopped"); }
    // The entry carries no index, so that Count("wave") gives the number of waves started; the
    // index goes to waveIndexes. Six waves from index 0 give a count of 6 and a last index of 5.
    void OnWaveStarted(const WaveEventData& d) {
        Note("wave");
        waveIndexes.push_back(d.WaveIndex);
    }
    void OnWaveCompleted() { Note("wave completed"); }
    void OnEnemyDied(const EnemyEventData& d) { deaths.push_back(d.EnemyID); }
    void OnLevelUp(const LevelUpEventData& d) {
        levelUpKinds.push_back(d.SnakeBodyType);
        levels.push_back(d.NewLevel);
    }
};

// GoogleTest builds a new fixture for each test, so each one goes through the whole start-up and
// gets managers of its own. The work is done in the constructor, so a derived fixture's members,
// SetUp and test body find the managers already started.
class FlowTest : public engine::testing::FrameTest {
protected:
    FlowTest() {
        // Comes before any set-up, so that state left in the registry by an earlier test is
        // cleared and nothing made below is.
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        LoadGameTemplatesOnce();
        LoadBareTitleScene();
        Frames(1);
        // Get finds a manager only if it has a row here or the test creates it, as MakeFirstBunker
        // does with BaseSystemManager.
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"SceneManager", 120, "System", true, true, BindManager<SceneManager>()},
            {"BalanceDataManager", 130, "System", false, true, BindManager<BalanceDataManager>()},
            {"ObjectPoolManager", 195, "Gameplay", true, true, BindManager<ObjectPoolManager>()},
            {"StageManager", 210, "System", true, true, BindManager<StageManager>()},
            {"EnemyManager", 220, "Gameplay", true, true, BindManager<EnemyManager>()},
            {"LevelManager", 250, "Gameplay", true, true, BindManager<LevelManager>()},
            {"GameStatisticsManager", 265, "Gameplay", true, true, BindManager<GameStatisticsManager>()},
            {"StageUnlockManager", 300, "Lobby", true, true, BindManager<StageUnlockManager>()},
        };
        // Must precede the creation of the Managers component, because the definitions apply to
        // the next root made.
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        Frames(30);
        // The wave table loads a few rows a frame; the start-up ends a frame after it.
        for (int frame = 0; frame < 600; ++frame) {
            // Looked up again on each pass, and a manager not found counts as not loaded. The wait
            // ends after 600 frames at most, so a load that never finishes cannot hang the run.
            auto stages = Managers::Find<StageManager>();
            if (stages && stages->IsWaveDataLoaded()) break;
            Frames(1);
        }
        Frames(2);
        // Made after the start-up, so events sent while the managers were starting are not in the
        // log.
        log_ = engine::Ref<BusLog>(engine::Node::Create("BusLog")->AddComponent<BusLog>());
        log_->GetNode()->KeepAcrossScenes();
        log_->Listen();
    }
    // The body runs before the members are destroyed, so rows_ and log_ still exist during the
    // reset. The time scale is put back in case the test changed it.
    ~FlowTest() override {
        if (log_) log_->Stop();
        engine::Tweens::KillAll();
        engine::Time::SetScale(1);
        engine::ResetRegistry::ResetAll();
    }

    template <class T>
    T& Get() {
        return *RunningManager<T>();
    }
    // Every enemy standing now dies, as their own deaths report it.
    void KillEverything() {
        // Goes straight to the manager's death handler and does not call the enemy's own Die,
        // which GuildRaidLoopTest::KillAll uses instead. Empty entries are skipped.
        for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
            if (enemy) Get<EnemyManager>().HandleEnemyDeath(enemy.Get());
    }
    // LoadStageData gives a plain pointer; ShareStageRow turns it into the StageRow that calls
    // such as StartStageAsync take.
    StageRow Stage(int32_t id) {
        return Get<StageManager>().ShareStageRow(Get<StageManager>().LoadStageData(id));
    }
    // What the stage service tells everyone as a stage starts, with the first normal stage's row.
    void StartStage() {
        // Sends only the event and calls no stage service. The log is already listening, so it
        // notes "started 2001".
        StageEventData started;
        started.StageData = Get<StageManager>().LoadStageData(2001);
        EventManager::Dispatch(GameEventType::StageStarted, started);
    }

    // A member and not a local of the constructor, because the managers are handed its address and
    // the table has to outlive that call.
    std::vector<ManagerDefinition> rows_;
    engine::Ref<BusLog> log_;
};

}  // namespace cb::testing
