// The three treasure boxes of every normal and elite stage. A box opens by the best result reached
// in its stage (the share of the snake left when an attempt ended; a clear counts as 0) and can be
// claimed once. States are never stored: they are derived on every query from the player's stage
// play records and the set of claimed boxes, both kept by the player data.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/managers/base_manager.h"
#include "meta/treasure/treasure_box_records.h"

namespace cb {

class BalanceDataManager;
class PlayerDataManager;

class TreasureBoxManager : public BaseManager {
public:
    using ChipList = std::vector<std::shared_ptr<Chip>>;
    using EquipmentList = std::vector<std::shared_ptr<Equipment>>;

    static constexpr std::string_view kTableName = "StageRewardData";
    static constexpr std::string_view kPackedTable = "JsonFiles/StageRewardData";
    static constexpr float kFirstClearThreshold = 75, kHealthOverThreshold = 50, kPerfectThreshold = 0;
    static constexpr int32_t kNormalFirst = 2001, kNormalLast = 3000, kEliteFirst = 3001, kEliteLast = 3999;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    const StageTreasureBoxInfo* CurrentStageTreasureBoxInfo() const { return _current.get(); }

    // The end of every battle: cleared, or over with the share of the snake left in percent.
    void UpdateTreasureBoxStatesByGameResult(int32_t stageID, float snakeHealthPercentage, bool isCleared);
    // Makes the stage's info the current one; a stage without a reward row leaves it as it was.
    void UpdateStageTreasureBoxInfo(int32_t stageID);
    // A fresh info, or none without a reward row; the current info is left alone.
    std::shared_ptr<StageTreasureBoxInfo> GetStageTreasureBoxInfo(int32_t stageID) const;
    bool HasAvailableRewards(int32_t stageID) const { return CountAvailableRewards(stageID) > 0; }

    // The lowest played stage (of the type) with an available box; -1 for none.
    int32_t GetStageWithAvailableRewards() const;
    int32_t GetStageWithAvailableRewards(EStageType stageType) const;
    // The first cleared stage of the type with an available box, walking down or up.
    int32_t GetStageWithAvailableRewards(EStageType stageType, bool isDescendingOrder) const;

    // A box tap: raises TreasureBoxClicked; grants nothing.
    void OnTreasureBoxClicked(int32_t stageID, ETreasureBoxType boxType,
                              engine::Ref<engine::RectTransform> clickedTransform);

    bool ClaimTreasureBoxReward(int32_t stageID, ETreasureBoxType boxType, TreasureRewards& actualRewards,
                                ChipList& generatedChips, EquipmentList& generatedEquipments);
    bool ClaimTreasureBoxReward(int32_t stageID, ETreasureBoxType boxType, TreasureRewards& actualRewards);
    // Claims every available box of the stage; true also when there was none.
    bool ClaimAllAvailableTreasureBoxReward(int32_t stageID, TreasureRewards& actualRewards,
                                            ChipList& generatedChips, EquipmentList& generatedEquipments);

    ETreasureBoxState GetTreasureBoxState(int32_t stageID, ETreasureBoxType boxType) const;
    float CalculateProgressByHealth(int32_t stageID) const;
    static float ProgressOf(float snakeHealthPercentage);
    int32_t CountAvailableRewards(int32_t stageID) const;
    const StageRewardDataSO* RewardRow(int32_t stageID) const;
    const std::map<int32_t, StageRewardDataSO>& RewardTable() const { return _rewardTable; }

    // For tests and tools: rows in place of the loaded table.
    void UseRows(const std::vector<StageRewardDataSO>& rows);

private:
    void LoadStageRewardData();
    std::shared_ptr<StageTreasureBoxInfo> CreateStageTreasureBoxInfo(int32_t stageID,
                                                                     const StageRewardDataSO& row) const;
    static void AddRewardIfValid(TreasureRewards& rewards, ECurrencyType type, int32_t count);
    bool IsTreasureBoxClaimed(int32_t stageID, ETreasureBoxType boxType) const;
    std::shared_ptr<TreasureBoxData> GetTreasureBoxData(int32_t stageID, ETreasureBoxType boxType);
    static TreasureRewards CalculateActualRewards(const TreasureRewards& originalRewards);
    void GrantBox(const TreasureBoxData& box, TreasureRewards& actualRewards, ChipList& generatedChips,
                  EquipmentList& generatedEquipments) const;
    void DispatchStateChanged(int32_t stageID, ETreasureBoxType boxType);
    void DispatchRewardClaimed(int32_t stageID, ETreasureBoxType boxType,
                               const TreasureRewards& claimedSoFar);
    void RebuildCurrentIfShown(int32_t stageID);
    engine::Task<> SaveTreasureBoxDataAsync();
    std::vector<int32_t> StageIdsOf(EStageType stageType, bool descending) const;

    std::map<int32_t, StageRewardDataSO> _rewardTable;
    std::shared_ptr<StageTreasureBoxInfo> _current;
    engine::Ref<PlayerDataManager> _playerData;
    engine::Ref<BalanceDataManager> _balanceData;
    TreasureBoxClickEventData _clickEvent;
    TreasureBoxStateChangedEventData _stateChangedEvent;
    TreasureBoxRewardClaimedEventData _claimedEvent;
};

}  // namespace cb
