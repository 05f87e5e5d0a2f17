/*
 * Fetches the snakes' body table and the player's stage progress from the managers, and finds a
 * chest's place in a list of body kinds; a failed lookup comes back as null, false or -1.
 */
#include "battle/enemies/snake/snake_battle_state.h"

#include "battle/enemies/enemy_asset_paths.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/records/record_json.h"
#include "player/profile/player_data_manager.h"

namespace cb {

std::shared_ptr<const EnemySnakeHPDataSO> SnakeBattleState::LoadBodyTable(int32_t enemyId) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return nullptr;
    auto text = resources->LoadResource<engine::TextAsset>(
        EnemyAssetPaths::Resolve("ScriptableObjects/EnemySnakeHPData/" + std::to_string(enemyId)), false);
    if (!text) return nullptr;
    try {
        return std::make_shared<EnemySnakeHPDataSO>(engine::ReadJsonText<EnemySnakeHPDataSO>(text->text));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Only plain Chest entries count: for Normal, Chest, EpicChest, Chest and n = 2 the result is 3.
// An n of 0 or less gives -1.
int SnakeBattleState::NthChestIndex(const std::vector<ESnakeBodyType>& kinds, int n) {
    int seen = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == ESnakeBodyType::Chest && ++seen == n) return static_cast<int>(i);
    return -1;
}

bool SnakeBattleState::PlayerProgress(int32_t stageId, int32_t& highestCleared, int32_t& failures) {
    auto player = Managers::Find<PlayerDataManager>();
    // Both outputs are left as the caller had them.
    if (!player) return false;
    highestCleared = player->GetHighestClearedNormalStageID();
    failures = player->GetStageFailureCount(stageId);
    return true;
}

}  // namespace cb
