/*
 * Keeps the lobby's stage selection for two ladders, normal and elite. Loading fills a cache of
 * stage rows, from which each ladder gets its ascending id list, its unlocked ids and a starting
 * selection. Those live in maps keyed by ladder, while a working copy of the current ladder's
 * selection, index and unlocked list serves the getters. Selections go through SelectAt, which
 * updates the copy and the maps together and writes the choice to the player data. Switching
 * ladders saves the old one, then reloads the copy from the maps.
 */
#include "lobby/lobby_stage_module.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

constexpr int32_t kFirstNormal = 2001;
constexpr int32_t kFirstElite = 3001;
constexpr int32_t kLastElite = 3999;

// The position in the list, or -1 when the id is not there. Contains relies on that -1.
int32_t IndexOf(const std::vector<int32_t>& list, int32_t id) {
    auto found = std::find(list.begin(), list.end(), id);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

bool Contains(const std::vector<int32_t>& list, int32_t id) { return IndexOf(list, id) >= 0; }

}  // namespace

EStageType LobbyStageModule::StageTypeOf(int32_t stageID) {
    // Both ends are included: 3001 and 3999 are elite, while 3000 and 4000 come out as normal.
    // Dungeon ids therefore have to be sorted out with IsDungeonId, not by the type.
    return stageID >= kFirstElite && stageID <= kLastElite ? EStageType::Elite : EStageType::Normal;
}

int32_t LobbyStageModule::DefaultStageOf(EStageType type) {
    return type == EStageType::Elite ? kFirstElite : kFirstNormal;
}

const StageDataSO* LobbyStageModule::GetStageData(int32_t stageID) const {
    auto found = _stageDataCache.find(stageID);
    return found == _stageDataCache.end() ? nullptr : found->second.get();
}

bool LobbyStageModule::IsStageUnlocked(int32_t stageID) const {
    return _dataModule->ValidateStageUnlock(stageID);
}

engine::Task<> LobbyStageModule::InitializeInternalAsync() {
    // The ladders are built from the row cache, so the load has to finish first. With no stage
    // manager the cache stays empty and both ladders fall back to their default ids.
    co_await LoadAllStageDataAsync();
    InitializeStageDataForType(EStageType::Normal);
    InitializeStageDataForType(EStageType::Elite);
    _currentStageType = EStageType::Normal;
    LoadStageDataForCurrentType();
}

engine::Task<> LobbyStageModule::LoadAllStageDataAsync() {
    auto stages = Managers::Find<StageManager>();
    if (!stages) co_return;
    // The stage table loads a few rows a frame; the lobby has nothing to show before it is whole.
    while (stages && !stages->IsStageDataLoaded()) co_await engine::NextFrame();
    // The manager can disappear during the wait, which also ends the loop, so it is checked again
    // before its rows are read.
    if (!stages) co_return;
    for (auto [id, row] : stages->GetAllStageData())
        if (row) _stageDataCache[id] = stages->ShareStageRow(row);
}

void LobbyStageModule::SetStageDataForTest(std::map<int32_t, StageRow> rows) {
    // Replaces the load step; the rest follows the order of InitializeInternalAsync.
    _stageDataCache = std::move(rows);
    _availableStageIDsByType.clear();
    InitializeStageDataForType(EStageType::Normal);
    InitializeStageDataForType(EStageType::Elite);
    _currentStageType = EStageType::Normal;
    LoadStageDataForCurrentType();
}

std::vector<int32_t> LobbyStageModule::UnlockedOf(EStageType type) const {
    auto unlock = _dataModule->GetStageUnlockManager();
    return unlock ? unlock->GetUnlockedStages(type) : std::vector<int32_t>{};
}

void LobbyStageModule::InitializeStageDataForType(EStageType type) {
    std::vector<int32_t> list;
    for (const auto& [id, row] : _stageDataCache)
        if (StageTypeOf(id) == type) list.push_back(id);  // the map is ordered, so the list ascends
    std::vector<int32_t> unlocked = UnlockedOf(type);
    const int32_t defaultId = DefaultStageOf(type);

    int32_t savedId = defaultId;
    if (auto player = _dataModule->GetPlayerDataManager())
        savedId = type == EStageType::Elite ? player->LastSelectedEliteStageID()
                                            : player->LastSelectedNormalStageID();
    // A dungeon id is never restored: a saved 4001 on the normal ladder becomes 2001 and is then
    // handled like any default.
    if (savedId >= kFirstDungeonId && savedId <= kLastDungeonId) savedId = defaultId;

    int32_t selected = 0;
    int32_t index = 0;
    // A saved id equal to the default counts as no choice. With 2001 saved and 2007 the highest
    // unlocked stage, the lobby starts on 2007; with 2004 saved and listed, it starts on 2004.
    if (savedId != defaultId && Contains(list, savedId)) {
        selected = savedId;
        index = IndexOf(list, savedId);
    } else {
        auto unlock = _dataModule->GetStageUnlockManager();
        const int32_t highest = unlock ? unlock->GetHighestUnlockedStageID(type) : defaultId;
        if (Contains(list, highest)) {
            selected = highest;
            index = IndexOf(list, highest);
        } else {
            // The index stays 0 here, which matches the first list entry. With an empty list the
            // default id is selected although no list holds it.
            selected = list.empty() ? defaultId : list.front();
        }
    }
    _availableStageIDsByType[type] = std::move(list);
    _unlockedStagesByType[type] = std::move(unlocked);
    _currentStageIndexByType[type] = index;
    _selectedStageIDByType[type] = selected;
}

void LobbyStageModule::LoadStageDataForCurrentType() {
    // The lookups below use operator[], which would silently create empty entries for a ladder
    // that was never built.
    if (!_availableStageIDsByType.contains(_currentStageType)) InitializeStageDataForType(_currentStageType);
    const std::vector<int32_t>& list = _availableStageIDsByType[_currentStageType];
    _unlockedStages = _unlockedStagesByType[_currentStageType];
    _currentStageIndex = _currentStageIndexByType[_currentStageType];
    // A reference, so that a replaced dungeon id is corrected in the ladder's map entry as well as
    // in the working copy.
    int32_t& selected = _selectedStageIDByType[_currentStageType];
    if (IsDungeonId(selected)) selected = list.empty() ? kFirstNormal : list.front();
    _selectedStageID = selected;
}

void LobbyStageModule::SelectAt(int32_t index) {
    _currentStageIndex = index;
    // The index is not checked here; callers pass only positions that they found in, or tested
    // against, the current ladder's list.
    _selectedStageID = AvailableStageIDs()[static_cast<size_t>(index)];
    // The map entries have to follow the working copy, because the next
    // LoadStageDataForCurrentType overwrites the copy from them.
    _currentStageIndexByType[_currentStageType] = _currentStageIndex;
    _selectedStageIDByType[_currentStageType] = _selectedStageID;
    SaveSelectedStageID();
}

bool LobbyStageModule::SetSelectedStage(int32_t stageID) {
    if (IsDungeonId(stageID)) return false;
    const EStageType type = StageTypeOf(stageID);
    // The ladder has to change first, since AvailableStageIDs returns the current ladder's list.
    // Only membership in that list is tested, so a locked stage can be selected too.
    if (type != _currentStageType) SwitchStageType(type);
    const int32_t index = IndexOf(AvailableStageIDs(), stageID);
    if (index < 0) return false;
    SelectAt(index);
    return true;
}

bool LobbyStageModule::MoveToPreviousStage() {
    if (_currentStageIndex <= 0) return false;
    SelectAt(_currentStageIndex - 1);
    return true;
}

bool LobbyStageModule::MoveToNextStage() {
    // The size is cast before the subtraction: an empty list gives -1, so index 0 is refused,
    // where the unsigned size would wrap to a huge number. The unlock state is not looked at here.
    if (_currentStageIndex >= static_cast<int32_t>(AvailableStageIDs().size()) - 1) return false;
    SelectAt(_currentStageIndex + 1);
    return true;
}

void LobbyStageModule::SaveSelectedStageID() {
    auto player = _dataModule->GetPlayerDataManager();
    if (!player || IsDungeonId(_selectedStageID)) return;
    // The shared id is the one that ApplySavedSelectedStageAsync restores; the id per ladder below
    // is what InitializeStageDataForType starts from.
    player->SetLastSelectedStageID(_selectedStageID);
    if (_currentStageType == EStageType::Elite)
        player->SetLastSelectedEliteStageID(_selectedStageID);
    else
        player->SetLastSelectedNormalStageID(_selectedStageID);
}

void LobbyStageModule::SaveCurrentStageState() {
    auto player = _dataModule->GetPlayerDataManager();
    if (!player) return;
    // Only the ladder's own id is written, and the shared last selection stays as it is.
    // SwitchStageType must call this before it changes the type, or the old stage would be stored
    // under the new ladder.
    if (_currentStageType == EStageType::Elite)
        player->SetLastSelectedEliteStageID(_selectedStageID);
    else
        player->SetLastSelectedNormalStageID(_selectedStageID);
}

void LobbyStageModule::SwitchStageType(EStageType newStageType) {
    if (newStageType == _currentStageType) return;
    SaveCurrentStageState();
    _currentStageType = newStageType;
    // The first load makes sure that the ladder's lists exist, as MoveToHighestUnlockedStage gives
    // up without them. That method changes only the maps, so a second load brings its result into
    // the working copy.
    LoadStageDataForCurrentType();
    MoveToHighestUnlockedStage(newStageType);
    LoadStageDataForCurrentType();
}

void LobbyStageModule::MoveToHighestUnlockedStage(EStageType type) {
    auto unlock = _dataModule->GetStageUnlockManager();
    if (!unlock || !_availableStageIDsByType.contains(type)) return;
    const int32_t highest = unlock->GetHighestUnlockedStageID(type);
    const int32_t index = IndexOf(_availableStageIDsByType[type], highest);
    // If the highest stage is not listed, the ladder keeps the selection it had.
    if (index < 0) return;
    _currentStageIndexByType[type] = index;
    _selectedStageIDByType[type] = highest;
}

std::pair<bool, bool> LobbyStageModule::GetNavigationAvailability() const {
    const bool previous = _currentStageIndex > 0;
    const std::vector<int32_t>& list = AvailableStageIDs();
    const size_t nextIndex = static_cast<size_t>(_currentStageIndex) + 1;
    // At the last entry, or with an empty list, there is no next stage to read, so this check must
    // come before the list access below.
    if (_currentStageIndex < 0 || nextIndex >= list.size()) return {previous, false};
    const int32_t next = list[nextIndex];
    auto unlock = _dataModule->GetStageUnlockManager();
    // One locked stage past the frontier may be looked at, not more.
    const bool frontier = unlock && next == unlock->GetHighestUnlockedStageID() + 1;
    return {previous, _dataModule->ValidateStageUnlock(next) || frontier};
}

void LobbyStageModule::UpdateUnlockedStages(const std::vector<int32_t>& unlockedStages) {
    // The passed list lasts only if the current ladder has no entry in the map; otherwise the
    // ladder's own list replaces it below.
    _unlockedStages = unlockedStages;
    if (_dataModule->GetStageUnlockManager())
        for (EStageType type : {EStageType::Normal, EStageType::Elite})
            _unlockedStagesByType[type] = UnlockedOf(type);
    if (auto found = _unlockedStagesByType.find(_currentStageType); found != _unlockedStagesByType.end())
        _unlockedStages = found->second;
}

void LobbyStageModule::RefreshUnlockedStages() {
    if (!_dataModule->GetStageUnlockManager()) return;
    // Only the current ladder is read again; UpdateUnlockedStages renews both.
    _unlockedStagesByType[_currentStageType] = UnlockedOf(_currentStageType);
    _unlockedStages = _unlockedStagesByType[_currentStageType];
}

engine::Task<> LobbyStageModule::ApplySavedSelectedStageAsync() {
    auto player = _dataModule->GetPlayerDataManager();
    if (!player) co_return;
    const int32_t saved = player->LastSelectedStageID();
    // If the saved stage is locked, the selection made during initialization stays. A saved elite
    // stage also switches the ladder.
    if (_dataModule->ValidateStageUnlock(saved)) SetSelectedStage(saved);
}

}  // namespace cb
