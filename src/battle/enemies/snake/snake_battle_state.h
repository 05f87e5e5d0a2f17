// The snakes' state that outlives one snake: the game-over and duel-round flags, the roulette chest
// of the stage and the duel mode's kill counters. Reset for every new game and at stage start.
#pragma once
#include <memory>
#include <vector>

#include "battle/enemies/snake/snake_body_info.h"
#include "engine/object/fresh.h"
#include "engine/tasks/cancel.h"

namespace cb {

struct SnakeBattleState {
    bool isGameOverProcess = false;
    bool rouletteChestSpawnedThisStage = false;
    bool vanguardRoundDecided = false;
    int playerKillCount = 0;
    int opponentKillCount = 0;
    bool playerCounting = true;
    bool opponentCounting = true;
    std::shared_ptr<engine::CancelSource> playerCooldown;
    std::shared_ptr<engine::CancelSource> opponentCooldown;
    // Cancelled when the battle is left, so that a game-over flow never answers the next battle.
    std::shared_ptr<engine::CancelSource> battleFlows = std::make_shared<engine::CancelSource>();

    // "ScriptableObjects/EnemySnakeHPData/{id}"; none when missing or unreadable.
    static std::shared_ptr<const EnemySnakeHPDataSO> LoadBodyTable(int32_t enemyId);
    // The index of the n-th Chest (counting from 1), or -1.
    static int NthChestIndex(const std::vector<ESnakeBodyType>& kinds, int n);
    // The player's highest cleared normal stage and failures on a stage; false without player data.
    static bool PlayerProgress(int32_t stageId, int32_t& highestCleared, int32_t& failures);
};

}  // namespace cb
