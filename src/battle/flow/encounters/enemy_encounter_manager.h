// Remembers on the device which enemy kinds the player has met and announces the first meeting of
// each, so the battle screen can introduce it.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"

namespace cb {

struct EnemyEncounterEventData : BaseEventData {
    int32_t EnemyID = 0;
    bool IsFirstEncounter = false;
};

class EnemyEncounterManager : public BaseManager {
public:
    static constexpr std::string_view ENCOUNTER_KEY_PREFIX = "FirstEncounter_Enemy_";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsFirstEncounter(int32_t enemyId) const { return !_encounteredEnemies.contains(enemyId); }
    void RecordEncounter(int32_t enemyId);
    void ClearAllEncounterData();

private:
    void LoadEncounteredEnemies();
    void HandleEnemySpawned(const EnemyEventData& data);
    static std::string KeyOf(int32_t enemyId);

    std::set<int32_t> _encounteredEnemies;
};

}  // namespace cb
