// The duel shop's pass tab: the season pass whose points are the season's wins, with a free
// track, one opened for 980 gems and one sold in the store; the paid tracks hold the season's
// modules and the chip choice boxes. It ends with the duel season.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_panel_base.h"

namespace cb {

class VanguardBattlePassPanel : public BattlePassPanelBase {
public:
    static constexpr const char* BATTLE_PASS_TYPE_ID = "VanguardPass";
    static constexpr int32_t kSecondTrackGems = 980;
    static constexpr const char* kRedDotNode = "Lobby.Vanguard.Pass";

    int32_t SecondTrackUnlockCost() const override { return kSecondTrackGems; }
    void ShowPanel() override;
    void LoadVanguardPassData();
    int32_t MaxLevel() const { return _maxLevel; }

    // The level under way's bar: its points over the next level's, full when there is no next.
    static float LevelBarValue(int32_t xp, int32_t nextLevelXp);
    static float OverallBarValue(int32_t level, int32_t maxLevel);

protected:
    void OnPanelCreated() override;
    void UpdateLevelProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateOverallProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) override;
    void CreateBattlePassItems() override;
    std::string GetBattlePassTitle() override;
    void UpdateRemainingTime() override;
    int64_t GetRemainingTimeForExpiry() override;
    void OnTrackUnlocked(int32_t trackIndex) override;
    void OnUnlockThirdTrackClicked() override;
    std::string GetRedDotNodeID() override;
    void UpdateRedDotStatusInternal() override;

private:
    std::vector<VanguardPassDataSO> _vanguardPassData;
    bool _loaded = false;
    int32_t _maxLevel = 1;
};

}  // namespace cb
