// Real frames with the battle screens' neighbours under a composition root of their own: the screen
// manager and toasts, the wallet, the scene service, the stage and level services and the stage
// unlocks, over the game's templates and texts. The balance tables start empty, so the packed
// copies serve.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "meta/equipment/drop_data_manager.h"
#include "player/currency/currency_manager.h"
#include "support/bare_scene.h"
#include "support/game_templates.h"
#include "support/running_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

// The constructor clears global state, loads the templates and a bare scene, then starts a
// Managers root from its own rows and runs frames until the texts are loaded, so a test body
// begins with the screens' neighbours in place. Tests reach them through Get and ui_. The
// destructor stops the tweens and clears the same global state, so that neither time scale nor
// input nor singletons carry over to the next test.
class ScreensTest : public engine::testing::FrameTest {
protected:
    ScreensTest() {
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        LoadGameTemplatesOnce();
        engine::EventSystem::Get().Reset();
        LoadBareTitleScene();
        Frames(1);
        // A manager that a screen or test looks up must have a row here, or the root will not
        // start it.
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"SceneManager", 120, "System", true, true, BindManager<SceneManager>()},
            {"BalanceDataManager", 130, "System", false, true, BindManager<BalanceDataManager>()},
            {"UIManager", 160, "System", true, true, BindManager<UIManager>()},
            {"ToastManager", 179, "System", true, true, BindManager<ToastManager>()},
            {"CurrencyManager", 200, "System", true, true, BindManager<CurrencyManager>()},
            {"StageManager", 210, "System", true, true, BindManager<StageManager>()},
            {"LevelManager", 250, "Gameplay", true, true, BindManager<LevelManager>()},
            {"GameStatisticsManager", 265, "Gameplay", true, true, BindManager<GameStatisticsManager>()},
            {"DropDataManager", 292, "Lobby", true, true, BindManager<DropDataManager>()},
            {"StageUnlockManager", 300, "Lobby", true, true, BindManager<StageUnlockManager>()},
        };
        // The root is given the address of the rows, so this must come before Managers is added,
        // and the rows are a member because a local would be gone once the constructor returns.
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        engine::Task<> texts = LocalizationManager::EnsureLocalizationInitializedAsync();
        // The load only moves on as frames run. After these first thirty the wait goes on until
        // the task is done, and a negative count means it never was.
        Frames(30);
        // An ASSERT returns from its function, which a constructor does not allow, so a failure
        // here is recorded and the test body still runs.
        EXPECT_GE(FramesUntil([&] { return texts.IsDone(); }), 0);
        ui_ = UIManager::Find();
    }
    ~ScreensTest() override {
        // Tweens go first, so none is left to act on objects while the rest is reset.
        engine::Tweens::KillAll();
        engine::Time::SetScale(1);
        engine::EventSystem::Get().Reset();
        engine::ResetRegistry::ResetAll();
    }

    template <class T>
    T& Get() {
        // The result is dereferenced unchecked, so T must be one of the managers in the rows.
        return *RunningManager<T>();
    }
    const StageDataSO* Stage(int32_t id) { return Get<StageManager>().LoadStageData(id); }

    std::vector<ManagerDefinition> rows_;
    engine::Ref<UIManager> ui_;
};

}  // namespace cb::testing
