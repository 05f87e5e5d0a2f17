// What a battle scene's load sets up: the per-battle managers, made fresh in the order that the
// mode's configurator gives, and then the stage's start. Every load also restores the battle's
// time scale before the last battle's managers go.
#include <algorithm>
#include <string>

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/managers/scene_set_ups.h"
#include "engine/app/time.h"
#include "engine/log/log.h"

namespace cb {
namespace {

constexpr std::string_view kGameScene = "GameScene";
constexpr std::string_view kGuildBossScene = "GuildBossScene";
constexpr float kNormalTimeScale = 1.0f;

// A battle runs at the player's saved speed, the lobby always at 1; when the speed cannot be read
// the game runs at 1.
void RestoreSavedTimeScale() {
    try {
        engine::Time::SetScale(GameSpeedConstants::GetSpeedValue(GameSpeedConstants::GetSavedSpeedIndex()));
    } catch (const std::exception& error) {
        engine::Log::Warn("the saved game speed could not be read: {}", error.what());
        engine::Time::SetScale(kNormalTimeScale);
    }
}

// Ark mode is entered by the battle's game mode, never by the stage id alone: the gold dungeon
// uses ids of the Ark range too, and a paid gold run must not start as an Ark battle.
void EnterArkModeWhenArkBattle() {
    auto scenes = Managers::Find<SceneManager>();
    if (scenes && scenes->CurrentGameMode == GameModeType::Ark)
        BattleModes::Of(GameModeType::Ark).EnterMode();
}

// The stage of the battle just set up starts: the Ark and the race tower start their own, the duel
// mode starts itself, every other mode asks for its stage's start.
engine::Task<> StartStageAsync(engine::Ref<SceneManager> scenes, int32_t stageId) {
    if (BattleMode& ark = BattleModes::Of(GameModeType::Ark); ark.IsOn()) {
        co_await ark.StartModeGameAsync(stageId);
        co_return;
    }
    if (scenes->CurrentGameMode == GameModeType::Vanguard) co_return;
    if (scenes->CurrentGameMode == GameModeType::RaceTower) {
        co_await BattleModes::Of(GameModeType::RaceTower).StartModeGameAsync(stageId);
        co_return;
    }
    auto stages = Managers::Find<StageManager>();
    const StageDataSO* stage = nullptr;
    try {
        if (stages) stage = co_await stages->LoadStageDataAsync(stageId);
    } catch (const std::exception& error) {
        engine::Log::Warn("stage {} could not be loaded: {}", stageId, error.what());
    }
    if (!stage) co_return;  // no stage, no start
    StageEventData request;
    request.StageData = stage;
    request.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::InGameStartRequested, request);
}

engine::Task<> SetUpBattleSceneAsync(engine::Ref<Managers> rootHandle, std::string sceneName) {
    Managers& root = *rootHandle;  // pinned by the root's own set-up task, which awaits this one
    if (auto cooldowns = root.GetManager<CooldownAccelerationManager>())
        cooldowns->ResetRuntimeStateForBattle();
    if (sceneName == kGameScene) EnterArkModeWhenArkBattle();

    // The last battle's managers go; the mode's configurator names the battle's services, made and
    // initialised one after the other, and gets one step of its own before the game starts.
    root.ForceCleanupGameplayManagers();
    co_await root.InitializeRewardedAdsOnFirstEntryAsync();
    auto scenes = root.GetManager<SceneManager>();
    {
        engine::Ref<IGameModeConfigurator> configurator(
            MakeGameModeConfigurator(scenes ? scenes->CurrentGameMode : GameModeType::Standard));
        // The configurator goes however the set-up ends: a failed step, or a game closed part way.
        struct DestroyOnExit {
            engine::Ref<IGameModeConfigurator> object;
            ~DestroyOnExit() {
                if (object) object->Destroy();
            }
        } destroyOnExit{configurator};
        const std::vector<ManagerDefinition>& rows = root.Definitions();
        for (std::string_view name : configurator->GetGameplayManagersInOrder()) {
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [name](const ManagerDefinition& r) { return r.Name == name; });
            if (row == rows.end()) continue;
            root.CreateAndRegisterManager(*row);
            // No retry here: a failure ends the battle's set-up.
            if (IBaseManager* manager = root.FindByName(name)) co_await manager->InitializeAsync();
        }
        if (configurator) co_await configurator->OnBeforeGameStartAsync(&root);
    }

    scenes = root.GetManager<SceneManager>();
    if (!scenes || scenes->SelectedStageID <= 0 || !root.FindByName("StageManager")) co_return;
    co_await StartStageAsync(scenes, scenes->SelectedStageID);
}

const SceneSetUpRegistration kTimeScaleStep(&RestoreSavedTimeScale);
const SceneSetUpRegistration kBattleSetUp({kGameScene, kGuildBossScene}, &SetUpBattleSceneAsync);

}  // namespace
}  // namespace cb
