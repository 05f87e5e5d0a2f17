// The services that every hit on an enemy reports to or reads from, kept once for all enemies.
#pragma once
#include <cstdint>

#include "core/managers/managers.h"
#include "engine/object/ref.h"

namespace cb {

class BattleMode;
class DamageTextManager;
class EnemyBookManager;
class EnemyManager;
class GameStatisticsManager;

// A crowd takes thousands of hits a frame, and each asked the manager registry again for the
// statistics it records to, the damage numbers, the enemy book's bonus, the Ark mode (twice) and
// the enemy registry's evasion fields. They are found once and kept for every enemy (each would
// find the same); they are found again whenever the registry has changed since (a service came,
// went or was replaced, or another root took over). One destroyed meanwhile reads as absent, as
// the registry's own handle would.
struct EnemyServices {
    engine::Ref<GameStatisticsManager> CachedGameStatisticsManager;
    BattleMode* CachedArkMode = nullptr;  // the Ark's part, asked whether it runs
    engine::Ref<EnemyBookManager> CachedEnemyBookManager;
    engine::Ref<DamageTextManager> CachedDamageTextManager;
    engine::Ref<EnemyManager> CachedEnemyManager;
    // The registry's stamp when they were found; 0, which it never is, before they first are.
    uint64_t registryStamp = 0;

    // Every one found again through the registry as it stands.
    void FindAll();
    // Found again first if the registry has changed since.
    EnemyServices& Current() {
        if (!IsCurrent()) FindAll();
        return *this;
    }
    bool IsCurrent() const { return registryStamp == Managers::RegistryStamp(); }
};

}  // namespace cb
