// The root's reaction to scene loads: the per-battle managers go with every load, and the set-up
// that the scene's feature registered runs once per load (the battle's brings them back fresh).
// Also low memory.
#include <algorithm>
#include <array>

#include "core/assets/game_assets.h"
#include "core/events/event_manager.h"
#include "core/features/reserve_pools.h"
#include "core/features/scene_loads.h"
#include "core/managers/managers.h"
#include "core/managers/scene_set_ups.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/tasks/waits.h"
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

}  // namespace

void Managers::SubscribeToSceneEvents() {
    if (auto* scenes = GetManagerAs<SceneLoads>())
        _sceneLoadListener = scenes->SceneLoadCompleted().Connect(this, &Managers::HandleSceneLoadCompleted);
}

void Managers::UnsubscribeFromSceneEvents() {
    if (auto* scenes = GetManagerAs<SceneLoads>(); scenes && _sceneLoadListener)
        scenes->SceneLoadCompleted().Disconnect(_sceneLoadListener);
    _sceneLoadListener = 0;
}

void Managers::HandleSceneLoadCompleted(const std::string& sceneName) {
    if (IsSceneSetUpThisFrame(sceneName)) return;
    CleanupSceneSpecificManagers();
    InitializeSceneSpecificManagers(sceneName);
}

void Managers::CleanupSceneSpecificManagers() {
    for (void (*step)() : detail::EveryLoadSteps()) step();
    CleanupGameplayManagers();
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
        if (sceneName == kTitleSceneName) {
            co_await engine::NextFrame();
            co_return;
        }
        for (const SceneSetUp& setUp : detail::SceneSetUps())
            if (std::find(setUp.scenes.begin(), setUp.scenes.end(), sceneName) != setUp.scenes.end())
                co_await setUp.run(engine::Ref<Managers>(this), sceneName);
    } catch (const engine::TaskCanceled&) {
        // The scene, or the whole game, ended before its set-up did.
    } catch (const std::exception& error) {
        engine::Log::Error("the set-up of {} stopped: {}", sceneName, error.what());
    }
}

// The rewarded adverts are the one row outside the battle's that does not initialise at launch:
// they start on the first entry into the lobby or a battle.
engine::Task<> Managers::InitializeRewardedAdsOnFirstEntryAsync() {
    if (auto ads = GetManager<RewardedAdManager>(); ads && !ads->IsInitialized())
        co_await ads->InitializeAsync();
}

void Managers::OnLowMemory() { ReleaseMemoryAsync().Forget(); }

// The battle's pools give back what they hold in reserve; then the engine drops the cached assets
// that no holder keeps any more and the sprite pages nothing drew this frame. Nothing else.
engine::Task<> Managers::ReleaseMemoryAsync() {
    engine::Log::Info("low memory: releasing what nothing uses");
    if (auto* pools = GetManagerAs<ReservePools>()) co_await pools->TrimAllPoolsAsync();
    if (engine::Assets* assets = GameAssets()) assets->ClearCache();
    if (engine::Graphics* graphics = engine::Graphics::Current()) graphics->Atlas().Trim();
    co_return;
}

}  // namespace cb
