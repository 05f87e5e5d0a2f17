// The root's reaction to scene loads: the per-battle managers go with every load and come back
// fresh for a battle; the lobby and title get their own set-up. Also low memory.
#include <array>

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/assets/game_assets.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/tasks/waits.h"
#include "modes/ark/ark_manager.h"
#include "modes/race_tower/race_tower_manager.h"
#include "services/adverts/rewarded_ad_manager.h"

namespace cb {
namespace {

// The per-battle managers, in the order in which they are torn down.
constexpr std::array<std::string_view, 13> kGameplayTeardownOrder = {
    "PerformanceManager",    "GameStatisticsManager",   "UnitSpawnManager", "DamageTextManager",
    "EffectManager",         "CameraShakeManager",      "LevelManager",     "EnemyManager",
    "EnemyEncounterManager", "UnitRangeDisplayManager", "DetectionManager", "BaseSystemManager",
    "ObjectPoolManager",
};

constexpr std::string_view kGameScene = "GameScene";
constexpr std::string_view kGuildBossScene = "GuildBossScene";
constexpr std::string_view kLobbyScene = "LobbyScene";
constexpr float kNormalTimeScale = 1.0f;

}  // namespace

void Managers::SubscribeToSceneEvents() {
    if (auto scenes = GetManager<SceneManager>())
        _sceneLoadListener = scenes->OnSceneLoadCompleted.Connect(this, &Managers::HandleSceneLoadCompleted);
}

void Managers::UnsubscribeFromSceneEvents() {
    if (auto scenes = GetManager<SceneManager>(); scenes && _sceneLoadListener)
        scenes->OnSceneLoadCompleted.Disconnect(_sceneLoadListener);
    _sceneLoadListener = 0;
}

void Managers::HandleSceneLoadCompleted(const std::string& sceneName) {
    if (IsSceneSetUpThisFrame(sceneName)) return;
    CleanupSceneSpecificManagers();
    InitializeSceneSpecificManagers(sceneName);
}

void Managers::CleanupSceneSpecificManagers() {
    RestoreSavedTimeScale();
    CleanupGameplayManagers();
}

// A battle runs at the player's saved speed, the lobby always at 1; when the speed cannot be read
// the game runs at 1.
void Managers::RestoreSavedTimeScale() {
    try {
        engine::Time::SetScale(GameSpeedConstants::GetSpeedValue(GameSpeedConstants::GetSavedSpeedIndex()));
    } catch (const std::exception& error) {
        engine::Log::Warn("the saved game speed could not be read: {}", error.what());
        engine::Time::SetScale(kNormalTimeScale);
    }
}

void Managers::ForceCleanupGameplayManagers() { CleanupGameplayManagers(); }

void Managers::CleanupGameplayManagers() {
    for (std::string_view name : kGameplayTeardownOrder) {
        IBaseManager* manager = FindByName(name);
        if (!manager) continue;
        try {
            manager->Cleanup();
        } catch (const std::exception& error) {
            engine::Log::Warn("{}: clean-up failed: {}", name, error.what());
        }
        try {
            RemoveManager(manager);  // destroys its node at the end of the frame
        } catch (const std::exception& error) {
            engine::Log::Warn("{}: could not be removed: {}", name, error.what());
        }
    }
}

bool Managers::IsSceneSetUpThisFrame(const std::string& sceneName) const {
    return sceneName == _lastSceneSetUp && engine::Time::FrameCount() == _lastSceneSetUpFrame;
}

void Managers::InitializeSceneSpecificManagers(std::string sceneName) {
    // The root and the scene service both hear a finished load; one set-up per load, or a battle's
    // managers are built twice over and its stage started twice.
    if (IsSceneSetUpThisFrame(sceneName)) return;
    _lastSceneSetUp = sceneName;
    _lastSceneSetUpFrame = engine::Time::FrameCount();
    InitializeSceneAsync(std::move(sceneName)).Forget();
}

engine::Task<> Managers::InitializeSceneAsync(std::string sceneName) {
    try {
        if (sceneName == kGameScene || sceneName == kGuildBossScene) {
            if (auto cooldowns = GetManager<CooldownAccelerationManager>())
                cooldowns->ResetRuntimeStateForBattle();
            if (sceneName == kGameScene) EnterArkModeWhenArkBattle();
            co_await InitializeGameplayManagersAsync(sceneName == kGameScene);
            co_await StartGameAfterManagerInitializationAsync();
        } else if (sceneName == kLobbyScene) {
            co_await InitializeLobbyAsync();
        } else if (sceneName == kTitleSceneName) {
            co_await engine::NextFrame();
        }
    } catch (const engine::TaskCanceled&) {
        // The scene, or the whole game, ended before its set-up did.
    } catch (const std::exception& error) {
        engine::Log::Error("the set-up of {} stopped: {}", sceneName, error.what());
    }
}

// Ark mode is entered by the battle's game mode, never by the stage id alone: the gold dungeon
// uses ids of the Ark range too, and a paid gold run must not start as an Ark battle.
void Managers::EnterArkModeWhenArkBattle() {
    auto scenes = GetManager<SceneManager>();
    auto ark = GetManager<ArkManager>();
    if (scenes && ark && scenes->CurrentGameMode == GameModeType::Ark) ark->EnterArkMode();
}

// The rewarded adverts are the one row outside the battle's that does not initialise at launch:
// they start on the first entry into the lobby or a battle.
engine::Task<> Managers::InitializeRewardedAdsOnFirstEntryAsync() {
    if (auto ads = GetManager<RewardedAdManager>(); ads && !ads->IsInitialized())
        co_await ads->InitializeAsync();
}

engine::Task<> Managers::InitializeGameplayManagersAsync(bool gameScene) {
    CleanupGameplayManagers();
    co_await InitializeRewardedAdsOnFirstEntryAsync();
    // The mode's configurator names the battle's services, made and initialised one after the
    // other, and gets one step of its own before the game starts.
    auto scenes = GetManager<SceneManager>();
    engine::Ref<IGameModeConfigurator> configurator(
        MakeGameModeConfigurator(scenes ? scenes->CurrentGameMode : GameModeType::Standard));
    // The configurator goes however the set-up ends: a failed step, or a game closed part way.
    struct DestroyOnExit {
        engine::Ref<IGameModeConfigurator> object;
        ~DestroyOnExit() {
            if (object) object->Destroy();
        }
    } destroyOnExit{configurator};
    for (std::string_view name : configurator->GetGameplayManagersInOrder()) {
        auto row = std::find_if(Definitions().begin(), Definitions().end(),
                                [name](const ManagerDefinition& r) { return r.Name == name; });
        if (row == Definitions().end()) continue;
        CreateAndRegisterManager(*row);
        // No retry here: a failure ends the battle's set-up.
        if (IBaseManager* manager = FindByName(name)) co_await manager->InitializeAsync();
    }
    if (configurator) co_await configurator->OnBeforeGameStartAsync(this);
}

engine::Task<> Managers::StartGameAfterManagerInitializationAsync() {
    auto scenes = GetManager<SceneManager>();
    if (!scenes || scenes->SelectedStageID <= 0 || !FindByName("StageManager")) co_return;
    const int32_t stageId = scenes->SelectedStageID;
    if (auto ark = GetManager<ArkManager>(); ark && ark->IsArkMode()) {
        co_await ark->StartArkGame(stageId);
        co_return;
    }
    if (scenes->CurrentGameMode == GameModeType::Vanguard) co_return;  // the duel mode starts itself
    if (scenes->CurrentGameMode == GameModeType::RaceTower) {
        if (auto tower = GetManager<RaceTowerManager>()) co_await tower->StartRaceTowerGameAsync(stageId);
        co_return;
    }
    auto stages = GetManager<StageManager>();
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

engine::Task<> Managers::InitializeLobbyAsync() {
    co_await InitializeRewardedAdsOnFirstEntryAsync();
    // The first normal stage is always open, whatever the saved progress says.
    if (auto unlocks = GetManager<StageUnlockManager>()) {
        std::vector<int32_t> unlocked = unlocks->GetUnlockedStages();
        if (std::find(unlocked.begin(), unlocked.end(), stages::kFirstStage) == unlocked.end())
            unlocks->UnlockStage(stages::kFirstStage);
    }
}

void Managers::OnLowMemory() { ReleaseMemoryAsync().Forget(); }

// The battle's pools give back what they hold in reserve; then the engine drops the cached assets
// that no holder keeps any more and the sprite pages nothing drew this frame. Nothing else.
engine::Task<> Managers::ReleaseMemoryAsync() {
    engine::Log::Info("low memory: releasing what nothing uses");
    if (auto pools = GetManager<ObjectPoolManager>()) co_await pools->TrimAllPoolsAsync();
    if (engine::Assets* assets = GameAssets()) assets->ClearCache();
    if (engine::Graphics* graphics = engine::Graphics::Current()) graphics->Atlas().Trim();
    co_return;
}

}  // namespace cb
