/*
 * Tracks which stages of the normal and elite ladders are open. Start-up waits for the stage
 * table, copies its ids, opens the stage after the highest cleared one of each ladder, and then
 * listens for completed stages to open the next id. Each opened stage goes into its ladder's set
 * and into a joint set, and the two must stay in step. The first stage of a ladder is open by
 * rule: it is not stored, only added when a list is read. Ids are checked against the copied list,
 * so that list must be filled before saved unlocks are loaded.
 */
#include "battle/flow/stage/stage_unlock_manager.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {
const ManagerRegistration<StageUnlockManager> kStageUnlockManagerRow("StageUnlockManager");
// A stage table that never loads (no server table and no packed copy) must not hold the start-up
// for ever: after this many frames the ladders open with their first stages only.
constexpr int kStageTableWaitFrames = 600;

// A std::set iterates in rising order, and the highest-stage getters rely on that when they take
// the last element.
std::vector<int32_t> Ascending(const std::set<int32_t>& ids) { return {ids.begin(), ids.end()}; }
}  // namespace

engine::Task<> StageUnlockManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Tests before waiting, so a table that is already loaded costs no frame. At 60 frames a
    // second the limit is about ten seconds.
    for (int frames = 0;; ++frames) {
        auto stages = GetManager<StageManager>();
        if (stages && stages->IsStageDataLoaded()) break;
        if (frames >= kStageTableWaitFrames) {
            engine::Log::Error("the stage table did not load; only the first stages are open");
            break;
        }
        co_await engine::NextFrame();
    }
    // The order matters: the refresh opens only stages found in the list filled here, and so does
    // the completion handler subscribed after it.
    LoadAvailableStageIDs();
    RefreshUnlockStageFromClearData();
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &StageUnlockManager::HandleStageCompleted);
}

void StageUnlockManager::LoadAvailableStageIDs() {
    _availableStageIDs.clear();
    auto stages = GetManager<StageManager>();
    if (!stages) return;
    for (const StageDataSO* stage : stages->GetAllStageDataAsList())
        if (stage && stage->stageID != 0) _availableStageIDs.push_back(stage->stageID);
}

bool StageUnlockManager::IsAvailable(int32_t id) const {
    return std::find(_availableStageIDs.begin(), _availableStageIDs.end(), id) != _availableStageIDs.end();
}

// Excluded ids are refused before the first-stage rule is tried. The first stage of a ladder is
// open even while both sets are empty.
bool StageUnlockManager::IsStageUnlocked(int32_t stageId) const {
    if (IsExcludedId(stageId)) return false;
    if (stageId == FirstIdOfLadder(stageId)) return true;
    return IsEliteId(stageId) ? _unlockedEliteStageIDs.contains(stageId)
                              : _unlockedNormalStageIDs.contains(stageId);
}

void StageUnlockManager::UnlockStage(int32_t stageId) {
    if (IsExcludedId(stageId) || IsStageUnlocked(stageId)) return;
    if (!IsAvailable(stageId)) {
        // A filled list without this id means that the stage does not exist. An empty one may mean
        // that the table came after the start-up wait, so it is read once more.
        if (!_availableStageIDs.empty()) return;
        LoadAvailableStageIDs();
        if (!IsAvailable(stageId)) return;
    }
    (IsEliteId(stageId) ? _unlockedEliteStageIDs : _unlockedNormalStageIDs).insert(stageId);
    _unlockedStageIDs.insert(stageId);
}

void StageUnlockManager::HandleStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    // Ladders run in steps of one: clearing stage 7 opens 8. After the last stage the next id is
    // not in the table and nothing opens.
    const int32_t next = data.StageData->stageID + 1;
    if (IsAvailable(next) && !IsStageUnlocked(next)) UnlockStage(next);
}

// Adds to what is already open and clears nothing. Saved ids that the stage table no longer holds
// are dropped, and first stages are skipped because they are never stored.
void StageUnlockManager::LoadStageUnlockData(const std::vector<int32_t>& normalIds,
                                             const std::vector<int32_t>& eliteIds) {
    for (int32_t id : normalIds)
        if (!IsExcludedId(id) && IsAvailable(id) && id != stage_ids::kFirstNormal) {
            _unlockedNormalStageIDs.insert(id);
            _unlockedStageIDs.insert(id);
        }
    for (int32_t id : eliteIds)
        if (!IsExcludedId(id) && IsAvailable(id) && id != stage_ids::kFirstElite) {
            _unlockedEliteStageIDs.insert(id);
            _unlockedStageIDs.insert(id);
        }
}

// Takes both ladders in one list and sorts each id into its set by IsEliteId.
void StageUnlockManager::LoadStageUnlockData(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        if (IsExcludedId(id) || !IsAvailable(id) || id == FirstIdOfLadder(id)) continue;
        _unlockedStageIDs.insert(id);
        (IsEliteId(id) ? _unlockedEliteStageIDs : _unlockedNormalStageIDs).insert(id);
    }
}

// Opens just one stage per ladder, the one after the highest clear, and does not fill gaps below
// it. A highest clear of 0 opens nothing.
void StageUnlockManager::RefreshUnlockStageFromClearData() {
    PlayerDataManager* player = PlayerData();
    if (!player) return;
    for (int32_t highest :
         {player->GetHighestClearedNormalStageID(), player->GetHighestClearedEliteStageID()})
        if (highest > 0 && IsAvailable(highest + 1) && !IsStageUnlocked(highest + 1))
            UnlockStage(highest + 1);
}

std::vector<int32_t> StageUnlockManager::GetUnlockedStages() const {
    // Works on a copy, so the first stage added for the reader does not end up in the saved sets.
    std::set<int32_t> all = _unlockedStageIDs;
    all.insert(stage_ids::kFirstNormal);
    return Ascending(all);
}

std::vector<int32_t> StageUnlockManager::GetUnlockedStages(EStageType type) const {
    const bool elite = type == EStageType::Elite;
    std::set<int32_t> ladder = elite ? _unlockedEliteStageIDs : _unlockedNormalStageIDs;
    ladder.insert(elite ? stage_ids::kFirstElite : stage_ids::kFirstNormal);
    return Ascending(ladder);
}

int32_t StageUnlockManager::GetHighestUnlockedStageID() const { return GetUnlockedStages().back(); }

// The list always holds at least the ladder's first stage, so taking its last element is valid
// even for a new player.
int32_t StageUnlockManager::GetHighestUnlockedStageID(EStageType type) const {
    return GetUnlockedStages(type).back();
}

// First stages are left out, matching the two-list LoadStageUnlockData that takes these lists
// back.
std::pair<std::vector<int32_t>, std::vector<int32_t>>
StageUnlockManager::GetStageUnlockDataForSave_Separated() const {
    return {Ascending(_unlockedNormalStageIDs), Ascending(_unlockedEliteStageIDs)};
}

bool StageUnlockManager::HasClearedFirstEliteStage() const {
    PlayerDataManager* player = PlayerData();
    return player && player->IsStageCleared(stage_ids::kFirstElite);
}

// Looked up on first use and kept. The result can be null, so callers test it each time.
PlayerDataManager* StageUnlockManager::PlayerData() const {
    if (!_playerDataManager) _playerDataManager = GetManager<PlayerDataManager>();
    return _playerDataManager.Get();
}

}  // namespace cb
