// The stand-alone level pass screen (a debug aid): the packed row assets, numbered 1, 2, 3 in
// player-level order whatever internal levels they carry, with the level panel's arithmetic.
#pragma once
#include <optional>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_ui.h"
#include "meta/passes/screens/level_battle_pass_panel.h"

namespace cb {

class LevelBattlePassUI : public BattlePassUI {
public:
    static constexpr const char* LEVEL_BATTLE_PASS_TYPE_ID = "LevelBattlePass";

    void Opened(const UIParams& params) override;
    int32_t GetCumulativeXP(int32_t internalLevel) const { return _cumulativeXPTable.At(internalLevel); }

protected:
    void UpdateBattlePassDisplay() override;
    void UpdateLevelProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateOverallProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) override;
    void CreateBattlePassItems() override;
    std::string GetBattlePassTitle() override;
    engine::Task<> ClaimAllAvailableRewards() override;
    void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) override;

    void LoadLevelBattlePassData();

    std::optional<std::vector<LevelBattlePassSO>> _levelBattlePassData;
    int32_t _maxLevel = 0;
    LevelPassThresholds _cumulativeXPTable;
};

}  // namespace cb
