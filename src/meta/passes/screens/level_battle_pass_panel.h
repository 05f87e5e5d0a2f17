// The level pass in the all-passes screen: its rows follow the player level and count in internal
// levels, its bars read the running sums of the rows' increments, its second track is sold in the
// store and it has no third track.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "meta/passes/battle_pass_tables.h"
#include "meta/passes/screens/battle_pass_panel_base.h"

namespace engine {
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class BattlePassManager;
struct BattlePassRewardClaimResult;

// The running sums of a level pass table, keyed by internal level (shared with the level screen).
class LevelPassThresholds {
public:
    void Build(const std::vector<LevelBattlePassSO>* rows, int32_t maxLevel);
    // 0 up to level 0, the last level's beyond it.
    int32_t At(int32_t internalLevel) const;

private:
    std::map<int32_t, int32_t> _table;
    int32_t _maxLevel = 0;
};

class LevelBattlePassPanel : public BattlePassPanelBase {
public:
    static constexpr const char* LEVEL_BATTLE_PASS_TYPE_ID = "LevelBattlePass";

    void ShowPanel() override;
    int32_t GetCumulativeXP(int32_t internalLevel) const { return _cumulativeXPTable.At(internalLevel); }

protected:
    void OnPanelCreated() override;
    void UpdateLevelProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateOverallProgress(const BattlePassProgressSaveData& progress) override;
    void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) override;
    void CreateBattlePassItems() override;
    std::string GetBattlePassTitle() override;
    engine::Task<> ClaimAllAvailableRewards() override;
    void OnUnlockSecondTrackClicked() override;
    void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) override;
    void OnBattlePassLevelUp(const std::string& passTypeId, int32_t level) override;
    void OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex) override;
    void OnBattlePassExpired(const std::string& passTypeId) override;

    void LoadLevelBattlePassData();
    void CalculateCumulativeXPTable();
    void UpdateItemsProgress();
    void ShowItemDetailPopup(ECurrencyType type, int32_t amount);

    std::optional<std::vector<LevelBattlePassSO>> _levelBattlePassData;
    int32_t _maxLevel = 0;
    LevelPassThresholds _cumulativeXPTable;
};

// The leftovers of the level pass at its end: tracks 0 and 1 of every reached level (never track
// 2, whatever the record says), merged; the count of claims that granted something. The popup
// names that count.
int32_t ClaimLevelPassLeftovers(BattlePassManager& passes, const std::string& passTypeId,
                                bool saveImmediately, BattlePassRewardClaimResult& merged);
void ShowLevelPassLeftovers(const BattlePassRewardClaimResult& merged, int32_t count);

// The level bar, next-level text and whole-pass bar of the level pass, as its panel and screen
// draw them. A span of 0 divides by at least 1, and a last sum of 0 is a full bar.
void DrawLevelPassProgress(const LevelPassThresholds& thresholds, int32_t maxLevel,
                           const BattlePassProgressSaveData& progress, engine::UiText* nextLevelText,
                           engine::Slider* levelBar);
void DrawLevelPassOverall(const LevelPassThresholds& thresholds, int32_t maxLevel,
                          const BattlePassProgressSaveData& progress, engine::Slider* overallBar);

}  // namespace cb
