// What the player's progress asks of the stage unlocks: the open stages to save and to load
// back, the stage after the highest clear to open, and whether a stage is open. The stage unlocks'
// manager implements it; look it up with `Managers::FindAs<StageUnlocks>()`.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace cb {

class StageUnlocks {
public:
    virtual bool IsStageUnlocked(int32_t stageId) const = 0;
    virtual void LoadStageUnlockData(const std::vector<int32_t>& normalIds,
                                     const std::vector<int32_t>& eliteIds) = 0;
    virtual void RefreshUnlockStageFromClearData() = 0;
    // The normal stages' ids, then the elite ones'.
    virtual std::pair<std::vector<int32_t>, std::vector<int32_t>> GetStageUnlockDataForSave_Separated()
        const = 0;

protected:
    ~StageUnlocks() = default;
};

}  // namespace cb
