// What a running stage tells the rest of the battle: how much of its snakes is left, the stage and
// wave coefficients, and the Ark modules that step in when the resistance falls or a snake's head
// is about to reach the bunker.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_battle_state.h"
#include "battle/enemies/snake/snake_body_info.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
constexpr float kFullPercent = 100;

std::string EnemyRowPath(int32_t id) { return engine::Compose("ScriptableObjects/EnemyData/{0}", id); }
}  // namespace

engine::Task<> StageManager::SetTotalSnakeBodyCount() {
    std::vector<int32_t> ids;
    if (CurrentStageData)
        for (int32_t waveId : CurrentStageData->waveIDs)
            if (const WaveDataSO* wave = _waveDataCache.Find(waveId))
                ids.insert(ids.end(), wave->enemyIDs.begin(), wave->enemyIDs.end());
    auto resources = GetManager<ResourceManager>();
    if (!resources) co_return;
    int32_t total = 0;
    // A snake listed once counts once, however many of it the wave brings.
    for (int32_t id : ids) {
        auto row = co_await resources->LoadResourceAsync<EnemyDataSO>(EnemyRowPath(id));
        if (!row || row->enemyType != EEnemyType::Snake) continue;
        auto bodies = SnakeBattleState::LoadBodyTable(id);
        if (bodies) total += static_cast<int32_t>(bodies->BodyHP.size());
    }
    TotalSnakeBodyCount = total;
    _unspawnedSnakeBodyCount = total;
}

void StageManager::RegisterSnakeSpawn(int32_t bodyCount) {
    _unspawnedSnakeBodyCount = std::max(0, _unspawnedSnakeBodyCount - bodyCount);
}

float StageManager::GetSnakeBodyPercentage() const {
    auto enemies = GetManager<EnemyManager>();
    if (!enemies || TotalSnakeBodyCount <= 0) return kFullPercent;
    // With no snake on the field the share is whole only before the first one comes: a snake
    // destroyed leaves the list, and what is left then is the snakes still to come.
    if (enemies->SnakeControllers().empty() && _unspawnedSnakeBodyCount >= TotalSnakeBodyCount)
        return kFullPercent;
    int32_t alive = 0;
    for (const auto& snake : enemies->SnakeControllers())
        if (snake) alive += snake->RemainingBodyCount();
    const float left = static_cast<float>(alive + _unspawnedSnakeBodyCount);
    // A snake the stage does not list (a second of one listed once, a Vanguard transfer) brings
    // more bodies than the total: the share left never passes the whole.
    return std::min(kFullPercent, left / static_cast<float>(TotalSnakeBodyCount) * kFullPercent);
}

void StageManager::NotifySnakePercentageChanged() {
    _snakePercentageEventData.Percentage = GetSnakeBodyPercentage();
    _snakePercentageEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::SnakePercentageChanged, _snakePercentageEventData);
}

void StageManager::CheckResistanceRateModuleEffects() {
    BattleModes::Of(GameModeType::Ark).CheckResistanceRateModuleEffects(*this);
}

bool StageManager::CheckPreGameOverModuleEffects() {
    return BattleModes::Of(GameModeType::Ark).CheckPreGameOverModuleEffects(*this);
}

void StageManager::ApplyParalysisToAllEnemies(float duration) {
    auto enemies = GetManager<EnemyManager>();
    if (duration <= 0 || !enemies) return;
    for (const auto& enemy : enemies->AliveEnemies())
        if (enemy && enemy->IsAlive()) enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, duration, 1);
}

void StageManager::ApplyKnockbackToAllEnemies(float knockbackPercent) {
    auto enemies = GetManager<EnemyManager>();
    if (knockbackPercent <= 0 || !enemies) return;
    const auto snakes = enemies->SnakeControllers();  // a push may change the list
    for (const auto& snake : snakes)
        if (snake) snake->PushAllBackward(-knockbackPercent / kFullPercent).Forget();
}

float StageManager::GetStageAttackCoefficient() const {
    return CurrentStageData ? CurrentStageData->stageAtkCoefficient : 1.0f;
}

float StageManager::GetStageHealthCoefficient() const {
    const float stage = CurrentStageData ? CurrentStageData->stageHpCoefficient : 1.0f;
    return stage * _currentDynamicBalanceHpMultiplier;
}

float StageManager::GetWaveAttackCoefficient(int32_t) const {
    return CurrentWaveData ? CurrentWaveData->waveAtkCoefficients : 1.0f;
}

float StageManager::GetWaveHealthCoefficient(int32_t) const {
    return CurrentWaveData ? CurrentWaveData->waveHpCoefficients : 1.0f;
}

}  // namespace cb
