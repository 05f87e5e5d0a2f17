// The guide quest chain that leads a new player from one content to the next: one quest active at
// a time, counted from game events or recomputed from other features' state when it becomes
// active, claimed from the lobby's guide quest strip, then the next. After the last the chain is
// over and the strip goes away.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

struct HeroUpgradeEventData;
struct PatrolRewardEventData;
struct PlayerLevelChangedData;
struct StageEventData;
struct UnitUpgradeCompletedEventData;

// What a guide quest counts. 5 to 9 are never counted by the chain: a quest of those stalls.
CB_ENUM(EGuideQuestCondition, int32_t, StageClear = 0, MarineUpgrade = 1, UnitUpgrade = 2,
        PatrolRewardClaim = 3, LevelUp = 4, CumulativeLogin = 5, DailyQuestComplete = 6, ShopPurchase = 7,
        StaminaConsume = 8, EnemyKill = 9, EquipmentEnhance = 10, ChipEquip = 11, EliteStageClear = 12)

// One quest of the chain. Stage targets are stage numbers: 5 is stage 2005 (elite: 3005).
struct GuideQuestDataSO {
    int32_t questID = 0;
    int32_t order = 0;
    std::string questName;  // a text key
    EGuideQuestCondition condition = EGuideQuestCondition::StageClear;
    int32_t requiredValue = 0;
    ECurrencyType rewardCurrencyType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    FIELDS(questID, order, questName, condition, requiredValue, rewardCurrencyType, rewardAmount)
};

struct GuideQuestSaveDataType {
    std::vector<int32_t> guideQuestCompletedQuestIDs;
    std::vector<int32_t> guideQuestRewardClaimedQuestIDs;
    int32_t guideQuestCurrentProgress = 0;
    int32_t totalChipEquipCount = 0;
    int32_t totalEquipmentEnhanceCount = 0;
    FIELDS(guideQuestCompletedQuestIDs, guideQuestRewardClaimedQuestIDs, guideQuestCurrentProgress,
           totalChipEquipCount, totalEquipmentEnhanceCount)
};

class GuideQuestManager : public BaseManager {
public:
    static constexpr std::string_view kQuestRowsPath = "ScriptableObjects/GuideQuestData";
    static constexpr int32_t kNormalStageBase = 2000;
    static constexpr int32_t kEliteStageBase = 3000;

    // (completed ids, claimed ids, progress, chip-equip total, enhancement total)
    using SaveData = std::tuple<std::vector<int32_t>, std::vector<int32_t>, int32_t, int32_t, int32_t>;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The active quest: a row of the loaded chain, which keeps its address while the game runs.
    const GuideQuestDataSO* CurrentActiveQuest() const { return _currentActiveQuest; }
    int32_t CurrentProgress() const { return _currentProgress; }
    bool IsAllQuestsCompleted() const { return _isAllQuestsCompleted; }
    bool IsGuideQuestActive() const { return _currentActiveQuest != nullptr; }
    bool IsCurrentQuestCompleted() const;
    bool CanClaimCurrentQuestReward() const;
    const std::vector<const GuideQuestDataSO*>& AllGuideQuests() const { return _allGuideQuests; }

    void ClaimQuestReward();
    void UpdateQuestProgress(EGuideQuestCondition condition, int32_t amount);
    void SetQuestProgress(EGuideQuestCondition condition, int32_t currentValue);

    void LoadFromSaveData(const std::vector<int32_t>& completedIds, const std::vector<int32_t>& claimedIds,
                          int32_t progress, int32_t chipEquipTotal, int32_t enhancementTotal);
    void LoadFromSaveData(const std::vector<int32_t>& completedIds, const std::vector<int32_t>& claimedIds,
                          int32_t progress);
    void LoadFromSaveData(const std::vector<int32_t>& completedAndClaimedIds, int32_t progress);
    void LoadProgress(const std::vector<int32_t>& completedIds, int32_t progress);
    SaveData GetSaveData() const;
    void ResetToDefaultValues();

    // Debug feeds of the real paths; no screen calls them.
    void TestStageComplete(int32_t stageId) { SetQuestProgress(EGuideQuestCondition::StageClear, stageId); }
    void TestMarineUpgrade() { UpdateQuestProgress(EGuideQuestCondition::MarineUpgrade, 1); }
    void TestUnitUpgrade() { UpdateQuestProgress(EGuideQuestCondition::UnitUpgrade, 1); }
    void TestPatrolRewardClaim() { UpdateQuestProgress(EGuideQuestCondition::PatrolRewardClaim, 1); }
    void TestLevelUp(int32_t level) { SetQuestProgress(EGuideQuestCondition::LevelUp, level); }

    // For tests: the chain from rows instead of the packed table.
    void SetGuideQuests(std::vector<GuideQuestDataSO> rows);

private:
    void Start() override;
    void OnDestroy() override;

    void LoadGuideQuestData();
    void SortChain();
    const GuideQuestDataSO* FirstUnclaimedQuest() const;
    void ActivateFirstQuest();
    void SetCurrentActiveQuest();
    void TakeFirstUnclaimedQuest(bool fromZero);
    void ActivateNextQuest();
    void RecalculateCurrentProgress();
    void CompleteCurrentQuest();
    void DispatchProgressUpdated() const;
    engine::Task<> SaveGuideQuestProgressAsync();

    void Subscribe();
    void Unsubscribe();
    void WireEvents(bool subscribe);
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    void OnStageCompleted(const StageEventData& data);
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& data);
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData& data);
    void OnPatrolRewardClaimed(const PatrolRewardEventData& data);
    void OnEquipmentEnhancementCompleted();
    void OnChipEquipped();

    int32_t RecomputedUnitUpgrades() const;
    int32_t RecomputedHeroUpgrades() const;
    bool IsSaveDataLoaded() const;

    const GuideQuestDataSO* _currentActiveQuest = nullptr;
    int32_t _currentProgress = 0;
    bool _isAllQuestsCompleted = false;
    std::vector<const GuideQuestDataSO*> _allGuideQuests;
    std::vector<std::shared_ptr<const GuideQuestDataSO>> _ownedRows;
    std::vector<int32_t> _completedQuestIDs;
    std::vector<int32_t> _rewardClaimedQuestIDs;
    int32_t _totalChipEquipCount = 0;
    int32_t _totalEquipmentEnhanceCount = 0;
    bool _subscribed = false;
};

}  // namespace cb
