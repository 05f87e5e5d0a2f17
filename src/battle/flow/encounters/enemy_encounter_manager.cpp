/*
 * Keeps the met enemy ids in a set in memory, backed by one stored flag per id. Initialization
 * fills the set from the flags, then spawn events are checked against it. An id that is new to the
 * set is added, its flag is stored, and the first meeting is dispatched.
 */
#include "battle/flow/encounters/enemy_encounter_manager.h"

#include "battle/enemies/base_enemy_controller.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
const ManagerRegistration<EnemyEncounterManager> kEncounterManagerRow("EnemyEncounterManager");
constexpr std::string_view kEnemyRows = "ScriptableObjects/EnemyData";

std::vector<std::shared_ptr<EnemyDataSO>> EnemyRows() {
    auto resources = Managers::Find<ResourceManager>();
    return resources ? resources->LoadAllCached<EnemyDataSO>(kEnemyRows)
                     : std::vector<std::shared_ptr<EnemyDataSO>>{};
}
}  // namespace

// The stored name of an enemy's flag: id 12 gives "FirstEncounter_Enemy_12". Loading, recording
// and clearing must all build it here, or saved flags are no longer found.
std::string EnemyEncounterManager::KeyOf(int32_t enemyId) {
    return engine::Compose("{0}{1}", ENCOUNTER_KEY_PREFIX, enemyId);
}

engine::Task<> EnemyEncounterManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Loaded before subscribing, since a spawn handled against an unfilled set would announce a
    // known enemy again.
    LoadEncounteredEnemies();
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemySpawned, this,
                                            &EnemyEncounterManager::HandleEnemySpawned);
}

void EnemyEncounterManager::Cleanup() {
    EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemySpawned, this,
                                              &EnemyEncounterManager::HandleEnemySpawned);
    BaseManager::Cleanup();
}

void EnemyEncounterManager::LoadEncounteredEnemies() {
    _encounteredEnemies.clear();
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store the set stays empty, so every enemy counts as unmet.
    if (!settings) return;
    for (const auto& row : EnemyRows())
        if (settings->GetInt(KeyOf(row->enemyID), 0) == 1) _encounteredEnemies.insert(row->enemyID);
}

void EnemyEncounterManager::HandleEnemySpawned(const EnemyEventData& data) {
    BaseEnemyController* enemy = data.EnemyController.Get();
    // A split enemy's spawn neither announces its id nor marks it as met.
    if (!enemy || enemy->IsSplitEnemy) return;
    if (IsFirstEncounter(data.EnemyID)) RecordEncounter(data.EnemyID);
}

void EnemyEncounterManager::RecordEncounter(int32_t enemyId) {
    // The insert is also the duplicate check: a repeated id ends here, with no write and no event.
    // Listeners of the event below already find the id recorded.
    if (!_encounteredEnemies.insert(enemyId).second) return;
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        settings->SetInt(KeyOf(enemyId), 1);
        // Saved at once from the worker: the battle's frame does not wait on the disk for it.
        settings->FlushSoon();
    }
    EnemyEncounterEventData meeting;
    meeting.EnemyID = enemyId;
    meeting.IsFirstEncounter = true;
    meeting.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::FirstEnemyEncounter, meeting);
}

void EnemyEncounterManager::ClearAllEncounterData() {
    // Emptied before the store is looked for, so the running session forgets its meetings even
    // without one.
    _encounteredEnemies.clear();
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    for (const auto& row : EnemyRows())
        if (settings->HasKey(KeyOf(row->enemyID))) settings->DeleteKey(KeyOf(row->enemyID));
    settings->Flush();
}

}  // namespace cb
