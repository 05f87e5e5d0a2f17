// One level of a pass in the pass list: the level in its box, the gauge halves that join the rows
// into one line, the free reward as a fixed cell of its own, the paid tracks' rewards as reward
// cells made in two containers, and the shade over a level the pass has not reached. Its owner
// binds it to one table row and the pass record, and hands it the record again after a change.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "meta/passes/battle_pass_records.h"
#include "meta/passes/battle_pass_tables.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BattlePassManager;
class RewardItemComponent;
struct BattlePassRewardClaimResult;
struct CurrencyDataSO;
struct VanguardModuleDataSO;

class BattlePassItemComponent : public engine::Component {
public:
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::UiImage> _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill;
    engine::Ref<engine::UiImage> _levelBoxLock, _levelBoxUnLock;
    engine::Ref<engine::Node> _firstRewardContainer;
    engine::Ref<engine::UiImage> _firstRewardIcon, _firstRewardRarityBackground;
    engine::Ref<engine::UiText> _firstRewardAmountText;
    engine::Ref<engine::Button> _firstRewardButton;
    engine::Ref<engine::Node> _firstRewardClaimableOverlay, _firstRewardClaimedOverlay;
    engine::Ref<engine::Node> _secondRewardContainer, _thirdRewardContainer;
    engine::Ref<engine::Node> _levelNotReachedOverlay;
    std::string _rewardCellTemplate;  // a template carrying RewardItemComponent
    FIELDS(_levelText, _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
           _levelBoxLock, _levelBoxUnLock, _firstRewardContainer, _firstRewardIcon,
           _firstRewardRarityBackground, _firstRewardAmountText, _firstRewardButton,
           _firstRewardClaimableOverlay, _firstRewardClaimedOverlay, _secondRewardContainer,
           _thirdRewardContainer, _levelNotReachedOverlay, _rewardCellTemplate)

    // A reward of the row was opened for its details: (currency, amount).
    engine::Signal<ECurrencyType, int32_t> OnRewardItemClicked;

    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const DailyBattlePassSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const LevelBattlePassSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const HordeBattlePassSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const SkinBattlePassSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const ArkPassDataSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const MinionPassDataSO& row,
                             const BattlePassProgressSaveData* progress);
    void SetupBattlePassItem(const std::string& passTypeId, int32_t level, const VanguardPassDataSO& row,
                             const BattlePassProgressSaveData* progress);
    // The record again after a change: the row and every cell redraw from it.
    void UpdateProgress(const BattlePassProgressSaveData* progress);
    int32_t Level() const { return _level; }

private:
    void Awake() override;
    void OnDestroy() override;
    void Bind(const std::string& passTypeId, int32_t level, const BattlePassProgressSaveData* progress);
    void ClearRow();
    bool HasRow() const;
    // The bound row of the daily, horde, skin or minion pass, which share their layout.
    const PassLevelRowSO* ThresholdRow() const;
    void UpdateDisplay();
    void UpdateLevelInfo();
    void UpdateGaugeState();
    void UpdateRewardDisplay();
    void UpdateInteractability();
    void ShowFreeReward(ECurrencyType type, int32_t amount);
    void DrawFreeRewardPicture(ECurrencyType type);
    void CreateDynamicRewards(int32_t trackIndex, engine::Node* container,
                              const std::vector<ECurrencyType>& types, const std::vector<int32_t>& amounts);
    void CreateModuleRewards(int32_t trackIndex, engine::Node* container, int32_t moduleId, int32_t count);
    void CreateVanguardModuleReward(int32_t trackIndex, engine::Node* container,
                                    const VanguardModuleDataSO* module);
    RewardItemComponent* MakeCell(engine::Node* container, int32_t trackIndex);
    void DestroyRewardCells();
    bool IsRewardClaimed(int32_t trackIndex) const;
    std::pair<ECurrencyType, int32_t> FreeReward() const;
    void OnRewardButtonClicked();
    engine::Task<> HandleFreeChipSelectAsync();
    void ShowItemDetail();
    void OnDynamicRewardItemClicked(ECurrencyType type, int32_t amount);
    void OnRewardItemClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                             int32_t rewardIndex, std::shared_ptr<BattlePassRewardClaimResult> result);
    static void SetShown(const engine::Ref<engine::UiImage>& image, bool on);

    int32_t _level = 0;
    std::string _battlePassTypeID;
    // A copy of the record: the manager replaces its record when a season restarts.
    std::shared_ptr<BattlePassProgressSaveData> _battlePassProgress;
    // The one bound table row, in the field of its kind.
    std::unique_ptr<DailyBattlePassSO> _dailyBattlePassData;
    std::unique_ptr<LevelBattlePassSO> _levelBattlePassData;
    std::unique_ptr<HordeBattlePassSO> _hordeBattlePassData;
    std::unique_ptr<SkinBattlePassSO> _skinBattlePassData;
    std::unique_ptr<ArkPassDataSO> _arkBattlePassData;
    std::unique_ptr<MinionPassDataSO> _minionBattlePassData;
    std::unique_ptr<VanguardPassDataSO> _vanguardBattlePassData;
    engine::Ref<BattlePassManager> _battlePassManager;
    std::shared_ptr<const std::vector<CurrencyDataSO>> _currencyDataList;
    std::map<int32_t, std::vector<engine::Ref<RewardItemComponent>>> _rewardItems;
    std::vector<engine::Ref<engine::Node>> _rewardCellRoots;
};

}  // namespace cb
