// The Ark pass tab: the pass whose XP is the number of Ark stages cleared, each level reached at
// its row's stage count, with a free track, one for 980 gems and one sold in the store. It brings
// the pass up to the clears each time it is shown and ends with the Ark season.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_panel_base.h"

namespace cb {

class ArkBattlePassPanel : public BattlePassPanelBase {
public:
    static constexpr const char* BATTLE_PASS_TYPE_ID = "ArkPass";
    static constexpr int32_t kSecondTrackGems = 980;
    static constexpr const char* kRedDotNode = "Lobby.Ark.Shop.ArkPass";

    int32_t SecondTrackUnlockCost() const override { return kSecondTrackGems; }
    int32_t ThirdTrackUnlockCost() const { return 0; }
    void ShowPanel() override;
    void LoadArkBattlePassData();
    void RefreshAfterSkipPackage();

    // The stage count that reaches a row's level: its threshold, or the level itself below 1.
    static int32_t Threshold(const ArkPassDataSO& row);
    // The bar of the level under way: how far the clears are from this level's count to the next
    // one's, 0 to 1; full at the last level.
    static float LevelBarValue(const std::vector<ArkPassDataSO>& rows, int32_t level, int32_t xp);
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
    void SyncWithClears();

    std::optional<std::vector<ArkPassDataSO>> _arkBattlePassData;
    int32_t _maxLevel = 0;
};

}  // namespace cb
