// Which stages of the two ladders the player may enter: normal stages from 2001 up and elite
// stages 3001 to 3999. Clearing a stage opens the next id when the stage table has it; the first
// stage of each ladder is always open and never stored; ids 4000 to 6999 are never unlocked here.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/events/event_payloads.h"
#include "core/features/stage_unlocks.h"
#include "core/managers/base_manager.h"

namespace cb {

class PlayerDataManager;

class StageUnlockManager : public BaseManager, public StageUnlocks {
public:
    static constexpr int32_t kFirstExcludedId = 4000;
    static constexpr int32_t kLastExcludedId = 6999;

    engine::Task<> InitializeAsync() override;

    bool IsStageUnlocked(int32_t stageId) const override;
    void UnlockStage(int32_t stageId);
    std::vector<int32_t> GetUnlockedStages() const;
    std::vector<int32_t> GetUnlockedStages(EStageType type) const;
    int32_t GetHighestUnlockedStageID() const;
    int32_t GetHighestUnlockedStageID(EStageType type) const;
    void LoadStageUnlockData(const std::vector<int32_t>& normalIds,
                             const std::vector<int32_t>& eliteIds) override;
    void LoadStageUnlockData(const std::vector<int32_t>& ids);
    void RefreshUnlockStageFromClearData() override;
    std::pair<std::vector<int32_t>, std::vector<int32_t>> GetStageUnlockDataForSave_Separated()
        const override;
    bool HasClearedFirstEliteStage() const;

    static bool IsEliteId(int32_t id) { return stage_ids::IsElite(id); }
    static bool IsExcludedId(int32_t id) { return id >= kFirstExcludedId && id <= kLastExcludedId; }
    static int32_t FirstIdOfLadder(int32_t id) {
        return IsEliteId(id) ? stage_ids::kFirstElite : stage_ids::kFirstNormal;
    }

private:
    void LoadAvailableStageIDs();
    bool IsAvailable(int32_t id) const;
    void HandleStageCompleted(const StageEventData& data);
    PlayerDataManager* PlayerData() const;

    std::set<int32_t> _unlockedNormalStageIDs;
    std::set<int32_t> _unlockedEliteStageIDs;
    std::set<int32_t> _unlockedStageIDs;
    std::vector<int32_t> _availableStageIDs;
    mutable engine::Ref<PlayerDataManager> _playerDataManager;
};

}  // namespace cb
