// Bosses: a fresh instance above the field plays its own entrance (after the arrival notice),
// then registers and starts its behaviour loop. The music follows the count of living bosses.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/enemies/boss/boss_grayscale_effect.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/enemies/boss_kinds.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "boot/scenes/scene_music.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {
constexpr std::string_view kBossTrack = "boss_bgm";
constexpr float kArrivalGreyFadeSeconds = 0.35f;
constexpr float kArrivalColourFadeSeconds = 0.6f;
// However short or long an entrance, the grey lasts at least this long and at most the cap.
constexpr double kLeastGreySeconds = 1.5;
constexpr double kMostGreySeconds = 4;

// The field fades to grey while a boss makes its entrance, the boss alone in colour; the colours
// come back once it is ready to fight, or gone.
engine::Task<> GreyWhileArrivingAsync(engine::Ref<BaseEnemyController> boss) {
    engine::Ref<BossGrayscaleEffect> grey(BossGrayscaleEffect::Instance());
    if (!grey || !boss) co_return;
    BossGrayscaleEffect::KeepColours(boss->GetNode(), true);
    grey->EnableEffect(kArrivalGreyFadeSeconds);
    const double start = engine::Time::RealTime();
    auto arriving = [&boss, start] {
        const double elapsed = engine::Time::RealTime() - start;
        if (elapsed < kLeastGreySeconds) return true;
        auto* contract = dynamic_cast<BaseBossController*>(boss.Get());
        return contract && contract->IsAlive() && !contract->IsBossReady && elapsed < kMostGreySeconds;
    };
    while (arriving()) co_await engine::NextFrame();
    if (grey) grey->DisableEffect(kArrivalColourFadeSeconds);
}
}  // namespace

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::SpawnBossAsync(int32_t bossId) {
    EnemyRow row = co_await LoadEnemyDataAsync(bossId);
    if (!row) co_return nullptr;
    if (IsBossLike(*row)) co_return co_await CreateBossWithSpecialSpawn(bossId, row);
    co_await SpawnSingleEnemyAsync(bossId);
    co_return nullptr;
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateBossWithSpecialSpawn(int32_t bossId,
                                                                                        EnemyRow row) {
    engine::Ref<BaseEnemyController> boss = co_await CreateBossDirectly(bossId, row, {0, kBossCreationY});
    if (!boss) co_return nullptr;
    auto* contract = dynamic_cast<IBossController*>(boss.Get());
    if (!contract) {
        boss->GetNode()->SetPosition(GetSpawnPosition());
        RegisterEnemy(boss.Get());
        co_return boss;
    }
    bool entered = false;
    GreyWhileArrivingAsync(boss).Forget();
    try {
        const engine::Vec2 target = contract->GetDesiredSpawnPosition();
        if (row->enemyType != EEnemyType::PunchingBag && row->enemyType != EEnemyType::RaidBoss)
            BattleNeighbours::ShowBossNotification();
        co_await contract->PlayEnterAnimationAsync(target);
        entered = true;
    } catch (const engine::TaskCanceled&) {
        co_return boss;
    } catch (const std::exception& error) {
        engine::Log::Warn("boss {} could not make its entrance: {}", bossId, error.what());
    }
    if (!boss) co_return nullptr;
    // A boss whose entrance failed still fights from the spawn line, or the stage could never
    // be cleared.
    if (!entered) boss->GetNode()->SetPosition(GetSpawnPosition());
    RegisterEnemy(boss.Get());
    contract->StartBossLogicAsync().Forget();
    co_return boss;
}

engine::Task<engine::Ref<BaseEnemyController>> EnemyManager::CreateBossDirectly(int32_t bossId, EnemyRow row,
                                                                                engine::Vec2 position) {
    engine::Node* node = PrefabLibrary::Instantiate(engine::Compose("Prefabs/Enemies/{0}", bossId),
                                                    position.x, position.y, true);
    if (!node) co_return nullptr;
    engine::Ref<BaseEnemyController> boss(node->GetComponent<BaseEnemyController>());
    if (!boss) co_return nullptr;
    co_await SetupEnemyComponents(boss, row);
    co_await boss->InitializeAsync(bossId, row);
    co_return boss;
}

engine::Task<> EnemyManager::PlayBossBGMAsync() {
    try {
        co_await AudioUtils::PlayBGM(std::string(kBossTrack), true, 1.0f);
    } catch (...) {
    }
}

engine::Task<> EnemyManager::PlayGameBGMAsync() {
    try {
        co_await AudioUtils::PlayBGM(std::string(scenes::kGameMusic), true, 1.0f);
    } catch (...) {
    }
}

}  // namespace cb
