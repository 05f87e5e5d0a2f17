/*
 * Looks up the managers and the Ark mode once and keeps their handles, so Current can hand them
 * out until the registry stamp moves.
 */
#include "battle/enemies/enemy_services.h"

#include "battle/damage/damage_text_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "lobby/enemy_book/enemy_book_manager.h"

namespace cb {

void EnemyServices::FindAll() {
    // IsCurrent compares this stamp; without it every Current call would search again.
    registryStamp = Managers::RegistryStamp();
    CachedGameStatisticsManager = Managers::Find<GameStatisticsManager>();
    CachedArkMode = &BattleModes::Of(GameModeType::Ark);
    CachedEnemyBookManager = Managers::Find<EnemyBookManager>();
    CachedDamageTextManager = Managers::Find<DamageTextManager>();
    CachedEnemyManager = Managers::Find<EnemyManager>();
}

}  // namespace cb
