// Snake columns: every snake is a copy of one head template, initialised from its enemy row,
// drawn behind every earlier snake and listed for the battle. Also the duel mode's opponent
// snakes and round changes, and the two chip effects that can rescue a game over.
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/render/drawable.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
// The chip effects that rescue a game over (EChipEffectType values).
constexpr int32_t EnemyStunOnFirstGameOver = 611;
constexpr int32_t ReviveOnGameOver = 604;
// Chances are percentage points, compared with a roll between 0 and this value: a chance of 35
// succeeds when the roll lands below 35.
constexpr float kFullChance = 100;
}  // namespace

void EnemyManager::UnregisterSnakeController(BaseSnakeController* snake) {
    std::erase_if(snakeControllers, [snake](const auto& held) { return held.Get() == snake; });
}

// Returns the listed snake, or null when the spawn failed or the duel's round no longer takes it.
// Callers that retry pass false for notifyGateOnFailure, so that one bad attempt is not reported
// as a lost snake.
engine::Task<engine::Ref<BaseSnakeController>> EnemyManager::SpawnSnakeAsync(int32_t snakeId,
                                                                             bool notifyGateOnFailure) {
    const bool vanguard = VanguardStagePlayService::IsVanguardMode();
    // Read before the first wait. The load and the initialisation can outlast a round, and
    // comparing this number afterwards shows whether the round has changed.
    const int32_t generation = BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration();
    engine::Ref<BaseSnakeController> snake;
    bool failed = false;
    try {
        EnemyRow row = co_await LoadEnemyDataAsync(snakeId);
        // A missing row or a row of another enemy type leaves the reference empty, which the next
        // line counts as a failure.
        if (row && row->enemyType == EEnemyType::Snake) snake = co_await CreateSnakeDirectly(snakeId, row);
        failed = !snake;
        // A snake that comes too late is despawned before it is listed, so it never reaches the
        // stage's body count. This path returns without telling the gate, because nothing failed.
        if (snake && vanguard && !VanguardRoundTakesSnake(generation)) {
            snake->DespawnForVanguardRound();
            co_return nullptr;
        }
        if (snake) ListSpawnedSnake(snake, snakeId);
    } catch (const engine::TaskCanceled&) {
        // Cancellation goes on to the caller. It is neither logged as a failed spawn nor reported
        // to the gate.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("snake {} did not spawn: {}", snakeId, error.what());
        snake = {};
        failed = true;
    }
    if (failed && notifyGateOnFailure) BattleModes::Of(GameModeType::Vanguard).OnSnakeSpawnFailed();
    co_return snake;
}

// Whether a duel's round still takes a snake made for it: not once the round it was meant for is
// over, nor when the round's snakes are all out.
bool EnemyManager::VanguardRoundTakesSnake(int32_t generation) const {
    if (BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration() != generation) return false;
    // A cap below 1 means no limit. Emptied references in the list are not counted: with a cap of
    // 3, two live snakes and one emptied entry still leave room for one more.
    const int32_t cap = BattleModes::Of(GameModeType::Vanguard).RoundSnakeCount();
    const auto listed = std::count_if(snakeControllers.begin(), snakeControllers.end(),
                                      [](const auto& held) { return bool(held); });
    return !(cap >= 1 && listed >= cap);
}

// A new snake joins the field's list once, and the stage counts its bodies.
void EnemyManager::ListSpawnedSnake(const engine::Ref<BaseSnakeController>& snake, int32_t snakeId) {
    // Listing the same snake twice would also register its bodies with the stage twice, so a
    // repeated call ends here.
    if (std::any_of(snakeControllers.begin(), snakeControllers.end(),
                    [&snake](const auto& held) { return held.Get() == snake.Get(); }))
        return;
    snakeControllers.push_back(snake);
    // RespawnPlayerSnakesAsync falls back on this id when it is given no ids. Opponent snakes do
    // not pass through here and so never replace it.
    _lastPlayerSnakeId = snakeId;
    if (auto stages = GetManager<StageManager>(); stages && snake->MaxBodyCount() > 0)
        stages->RegisterSnakeSpawn(snake->MaxBodyCount());
}

engine::Task<engine::Ref<BaseSnakeController>> EnemyManager::CreateSnakeDirectly(int32_t snakeId,
                                                                                 EnemyRow row) {
    engine::Node* node = PrefabLibrary::Instantiate(kSnakeTemplate, 0, 0, true);
    engine::Ref<BaseSnakeController> snake(node ? node->GetComponent<BaseSnakeController>() : nullptr);
    if (!snake) co_return nullptr;
    // The counter goes down with each snake, opponents included: if it stands at 10, this snake
    // gets 10 and the next one 9, which puts the next one behind.
    if (auto* group = node->GetComponent<engine::SortingGroup>()) group->order = snakeOrder--;
    // Set before InitializeAsync, so that the coefficient is already in place while the snake is
    // being initialised.
    if (VanguardStagePlayService::IsVanguardMode())
        snake->VanguardTierHpCoefficient = BattleModes::Of(GameModeType::Vanguard).TierHpCoefficient();
    co_await snake->InitializeAsync(snakeId, row);
    // The reference is tested again because the snake may have been destroyed during the wait. The
    // caller then receives an empty reference and treats it as a failure.
    if (snake) ApplyArkEnemyScale(snake.Get());
    co_return snake;
}

// Builds a snake much as CreateSnakeDirectly does, but leaves it out of snakeControllers. The
// round's cap, the game-over checks and ClearPlayerSnakesForRound therefore do not see it, and the
// caller has to keep the returned reference. Exceptions are not caught here.
engine::Task<engine::Ref<BaseSnakeController>> EnemyManager::SpawnOpponentSnakeAsync(
    int32_t snakeId, engine::Vec2 fieldOffset) {
    EnemyRow row = co_await LoadEnemyDataAsync(snakeId);
    if (!row || row->enemyType != EEnemyType::Snake) co_return nullptr;
    engine::Node* node = PrefabLibrary::Instantiate(kSnakeTemplate, fieldOffset.x, fieldOffset.y, true);
    if (!node) co_return nullptr;
    engine::Ref<BaseSnakeController> snake(node->GetComponent<BaseSnakeController>());
    // A node without the controller is of no use to the caller, who gets null and could not remove
    // it, so it is destroyed here.
    if (!snake) {
        node->Destroy();
        co_return nullptr;
    }
    if (auto* group = node->GetComponent<engine::SortingGroup>()) group->order = snakeOrder--;
    // The offset, the opponent mark and the coefficient all go in before InitializeAsync, so the
    // initialisation can already rely on them.
    snake->FieldOffset = fieldOffset;
    snake->IsOpponent = true;
    snake->VanguardTierHpCoefficient = BattleModes::Of(GameModeType::Vanguard).TierHpCoefficient();
    co_await snake->InitializeAsync(snakeId, row);
    if (snake) ApplyArkEnemyScale(snake.Get());
    co_return snake;
}

void EnemyManager::ClearPlayerSnakesForRound() {
    // Works on a copy, because a despawning snake may unregister itself, and erasing from the list
    // during the loop would invalidate the iteration.
    const auto snakes = snakeControllers;
    for (const auto& snake : snakes)
        if (snake) snake->DespawnForVanguardRound();
    snakeControllers.clear();
}

// Respawns the given snakes one after another and returns whether all of them succeeded. An empty
// list repeats the last listed player snake, or succeeds at once when there has been none.
engine::Task<bool> EnemyManager::RespawnPlayerSnakesAsync(std::vector<int32_t> snakeIds) {
    if (snakeIds.empty()) {
        if (_lastPlayerSnakeId >= 1) co_return co_await SpawnPlayerSnakeWithRetryAsync(_lastPlayerSnakeId);
        co_return true;
    }
    bool all = true;
    // Ids of 0 or less are skipped without counting as failures, and one failed snake does not
    // keep the later ones from being tried.
    for (int32_t id : snakeIds)
        if (id > 0 && !co_await SpawnPlayerSnakeWithRetryAsync(id)) all = false;
    co_return all;
}

// Tries a snake several times and tells the gate at most once, after the last attempt. True means
// that there is nothing left to do: either the snake is out, or the duel has moved on from the
// round it was meant for.
engine::Task<bool> EnemyManager::SpawnPlayerSnakeWithRetryAsync(int32_t snakeId) {
    const bool vanguard = VanguardStagePlayService::IsVanguardMode();
    const int32_t generation = BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration();
    for (int attempt = 0; attempt < PLAYER_SNAKE_SPAWN_MAX_ATTEMPTS; ++attempt) {
        if (vanguard && BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration() != generation)
            co_return true;
        if (co_await SpawnSnakeAsync(snakeId, false)) co_return true;
        // Checked again after the attempt, since SpawnSnakeAsync also returns null for a snake
        // whose round ended while it was being made. Without this check that would count as a
        // failure of the new round.
        if (vanguard && BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration() != generation)
            co_return true;
        // No wait follows the last attempt: three attempts would have two waits between them.
        if (attempt < PLAYER_SNAKE_SPAWN_MAX_ATTEMPTS - 1)
            co_await engine::RealDelayMs(PLAYER_SNAKE_SPAWN_RETRY_DELAY_MS);
    }
    if (vanguard) BattleModes::Of(GameModeType::Vanguard).OnSnakeSpawnFailed();
    co_return false;
}

// Clears what the last battle left and reads the chip effects afresh. The first stun effect sets
// the duration and later ones are ignored, while revive effects add up: 20 and 15 give a chance of
// 35.
void EnemyManager::InitializeGameOverChipEffects() {
    _paralyzingBeforeGameOverEffectTriggered = false;
    _reviveOnGameOverTriggered = false;
    _paralyzingBeforeGameOverEffectEndTime = -1;
    _hasParalyzingBeforeGameOverEffect = false;
    _paralyzingBeforeGameOverEffectDuration = 0;
    _hasReviveOnGameOverEffect = false;
    float chance = 0;
    for (const BattleNeighbours::ChipEffect& effect : BattleNeighbours::GlobalChipEffects()) {
        if (effect.effectType == EnemyStunOnFirstGameOver && !_hasParalyzingBeforeGameOverEffect) {
            _hasParalyzingBeforeGameOverEffect = true;
            _paralyzingBeforeGameOverEffectDuration = effect.effectValue;
        } else if (effect.effectType == ReviveOnGameOver) {
            _hasReviveOnGameOverEffect = true;
            chance += effect.effectValue;
        }
    }
    // Without a revive effect the old chance stays in the field, but TryReviveOnGameOver checks
    // the flag first and never reads it.
    if (_hasReviveOnGameOverEffect) _reviveOnGameOverChance = chance;
}

// Works once per call of InitializeGameOverChipEffects. It returns true only from the call that
// sets the paralysis off; later calls return false even while it lasts, and
// IsParalyzingBeforeGameOverActive answers for that time.
bool EnemyManager::CheckAndApplyParalyzingBeforeGameOver() {
    if (_paralyzingBeforeGameOverEffectTriggered || !_hasParalyzingBeforeGameOverEffect) return false;
    const bool nearEnd = std::any_of(snakeControllers.begin(), snakeControllers.end(),
                                     [](const auto& snake) { return snake && snake->IsHeadNearGameOver(); });
    if (!nearEnd) return false;
    _paralyzingBeforeGameOverEffectTriggered = true;
    // With a duration of 3 and a clock at 40 the effect ends at 43, and 43 itself still counts as
    // active.
    _paralyzingBeforeGameOverEffectEndTime = Now() + _paralyzingBeforeGameOverEffectDuration;
    // One snake near the end is enough to paralyse all the listed ones. The copy keeps the loop
    // valid if the list changes meanwhile.
    const auto snakes = snakeControllers;
    for (const auto& snake : snakes)
        if (snake) snake->ApplyParalysisToAllBody(_paralyzingBeforeGameOverEffectDuration, false);
    return true;
}

bool EnemyManager::IsParalyzingBeforeGameOverActive() const {
    return _paralyzingBeforeGameOverEffectTriggered && Now() <= _paralyzingBeforeGameOverEffectEndTime;
}

bool EnemyManager::TryReviveOnGameOver() {
    if (_reviveOnGameOverTriggered || !_hasReviveOnGameOverEffect) return false;
    _reviveOnGameOverTriggered = true;  // before the roll, so a failed roll is not repeated
    return engine::Random::Global().Range(0.0f, kFullChance) < _reviveOnGameOverChance;
}

}  // namespace cb
