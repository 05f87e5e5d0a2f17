// The stages that the lobby can show, per ladder (normal and elite): every stage id of the ladder,
// the unlocked ones, the selected one and its position. The selection is remembered through the
// player data, restored when the lobby is shown, and moved on after a clear. Ids 3001 to 3999 are
// elite; every other id counts as normal, and the dungeons' ids 4000 to 6999 are never selected.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "battle/flow/battle_types.h"
#include "battle/flow/tables/stage_rows.h"
#include "lobby/lobby_modules.h"

namespace cb {

class LobbyStageModule : public LobbyModuleBase {
public:
    static constexpr int32_t kFirstDungeonId = 4000;
    static constexpr int32_t kLastDungeonId = 6999;
    // The main screen ignores a selection in the wider dungeon range.
    static constexpr int32_t kLastModeId = 7999;

    LobbyStageModule(LobbyUIManager* manager, LobbyDataModule* dataModule)
        : LobbyModuleBase(manager), _dataModule(dataModule) {}

    static EStageType StageTypeOf(int32_t stageID);
    static bool IsDungeonId(int32_t stageID) {
        return stageID >= kFirstDungeonId && stageID <= kLastDungeonId;
    }
    static int32_t DefaultStageOf(EStageType type);

    EStageType CurrentStageType() const { return _currentStageType; }
    int32_t SelectedStageID() const { return _selectedStageID; }
    int32_t CurrentStageIndex() const { return _currentStageIndex; }
    const std::vector<int32_t>& AvailableStageIDs() const {
        return _availableStageIDsByType[_currentStageType];
    }
    const std::vector<int32_t>& UnlockedStages() const { return _unlockedStages; }
    const std::map<int32_t, StageRow>& StageDataCache() const { return _stageDataCache; }

    int32_t GetCurrentSelectedStageID() const { return _selectedStageID; }
    const StageDataSO* GetStageData(int32_t stageID) const;
    const StageDataSO* GetCurrentStageData() const { return GetStageData(_selectedStageID); }
    bool IsStageUnlocked(int32_t stageID) const;

    bool SetSelectedStage(int32_t stageID);
    bool MoveToPreviousStage();
    bool MoveToNextStage();
    void SwitchStageType(EStageType newStageType);
    // (previous available, next available)
    std::pair<bool, bool> GetNavigationAvailability() const;
    void UpdateUnlockedStages(const std::vector<int32_t>& unlockedStages);
    void RefreshUnlockedStages();
    engine::Task<> ApplySavedSelectedStageAsync();

    // For tests: fills the cache as the stage service would.
    void SetStageDataForTest(std::map<int32_t, StageRow> rows);

protected:
    engine::Task<> InitializeInternalAsync() override;

private:
    engine::Task<> LoadAllStageDataAsync();
    void InitializeStageDataForType(EStageType type);
    void LoadStageDataForCurrentType();
    void SaveSelectedStageID();
    void SaveCurrentStageState();
    void MoveToHighestUnlockedStage(EStageType type);
    void SelectAt(int32_t index);
    std::vector<int32_t> UnlockedOf(EStageType type) const;

    LobbyDataModule* _dataModule;
    EStageType _currentStageType = EStageType::Normal;
    // mutable: reading a ladder that was never built yields its empty list.
    mutable std::map<EStageType, std::vector<int32_t>> _availableStageIDsByType;
    std::map<EStageType, std::vector<int32_t>> _unlockedStagesByType;
    std::map<EStageType, int32_t> _currentStageIndexByType;
    std::map<EStageType, int32_t> _selectedStageIDByType;
    std::vector<int32_t> _unlockedStages;
    int32_t _currentStageIndex = 0;
    int32_t _selectedStageID = 0;
    // Shared with the stage service, so a reload of its table leaves these rows readable.
    std::map<int32_t, StageRow> _stageDataCache;
};

}  // namespace cb
