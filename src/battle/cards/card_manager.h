// The in-battle upgrade cards. One long-lived service keeps the card table and its side tables,
// turns level-ups and elite, boss and chest kills into a queue of card selections, decides by
// weighted rules which cards each selection offers, applies the picked card (a new unit, or effects
// on a unit that is on the field), grants cards when a stage starts, and answers the queries of the
// card panels, the card screens and the modes. The state of one battle is reset at every stage
// start; the service itself lives for the whole run.
//
// The card selection screens open with `ChoicesEventData()` and report back through
// `SelectCard` (normal offers) or `ApplyEliteCardEffect` / `ApplyLuckyCardEffect` per card and
// `NotifyCardSelectionComplete` when an elite or lucky selection ends.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cards/card_links.h"
#include "battle/cards/card_types.h"
#include "battle/flow/effects/kept_effect.h"
#include "boot/scenes/game_mode_type.h"
#include "core/managers/base_manager.h"
#include "engine/app/random.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

struct LevelUpEventData;
struct CardSelectionEventData;
struct StageEventData;
struct UnitEventData;
struct WaveEventData;
struct EnemyEventData;
struct WaveDataSO;
class BaseEnemyController;

// One combo card of a unit and what it needs.
struct CombineCardInfo {
    const CardDataSO* CombineCard = nullptr;
    EUnitType MainUnitType = EUnitType::Marine;
    int32_t MainRequiredRank = 0;
    std::optional<EUnitType> ConditionUnitType;
    int32_t ConditionRequiredRank = 0;
    bool IsAcquired = false;
    bool IsUnlocked = false;

    bool HasConditionUnit() const { return ConditionUnitType.has_value(); }
    std::string GetAcquisitionStatusText() const;
    std::string GetUnlockStatusText() const;
};

// What one of the five player slots holds.
struct UnitSlotInfo {
    int32_t slotIndex = 0;
    EUnitType unitType = EUnitType::Marine;
    int32_t rank = 0;
    int32_t selectionCount = 0;
};

class CardManager : public BaseManager {
public:
    static constexpr int32_t CHOICES_PER_LEVEL = 3;
    static constexpr int32_t MAX_UNIT_RANK = 4;
    static constexpr int32_t RANK_UP_REQUIREMENT = 4;
    static constexpr int32_t CARDS_FOR_PROMOTION = 4;
    static constexpr int32_t MAX_SELECTION_COUNT = 12;
    static constexpr int32_t CARD_CHOICE_ADD_MIN_STAGE_ID = 2000;
    static constexpr int32_t CARD_CHOICE_ADD_MAX_STAGE_ID = 4000;
    static constexpr std::string_view PREF_TOTAL_BATTLES = "TotalBattles";
    static constexpr std::string_view PREF_TOTAL_CARD_SELECTIONS = "TotalCardSelections";
    static constexpr std::string_view PREF_CURRENT_BATTLE_CARD_SELECTIONS = "CurrentBattleCardSelections";
    static constexpr float PunchKingTargetEffectYOffset = 1.0f;
    static constexpr int32_t PunchKingCardRetryMaxCount = 5;
    static constexpr int32_t PunchKingCardRetryDelayMs = 500;
    static constexpr int32_t PunchKingChoiceCount = 3;
    // The two cards of which only one may be offered: 201114 wins.
    static constexpr int32_t kExclusiveLoserCardId = 201111;
    static constexpr int32_t kExclusiveWinnerCardId = 201114;

    // Where the tables lie: the balance table's name and the packed copies.
    static constexpr std::string_view kCardTableName = "CardData";
    static constexpr std::string_view kPackedCardDataPath = "ScriptableObjects/CardData";
    static constexpr std::string_view kEliteRewardDataPath = "ScriptableObjects/EliteRewardData";
    static constexpr std::string_view kUnitPriorityPath = "ScriptableObjects/UnitPriority";
    static constexpr std::string_view kUnitWeightSettingPath = "ScriptableObjects/UnitWeightSetting";

    CardManager();
    static engine::Ref<CardManager> Find();

    // ---- Set-up and battle state ----
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    const CardDataSO* GetCardData(int32_t cardId) const;
    const CardDataSO* GetCardByID(int32_t cardID) const;
    void ResetInGameData();
    void ClearInGameCardData();
    void SetPreserveInitialSelection(bool preserve) { _preserveInitialSelection = preserve; }
    void GenerateNewGameUID();
    void SetAutoCardSelect(bool enabled) { _isAutoCardSelect = enabled; }
    bool IsAutoCardSelect() const { return _isAutoCardSelect; }
    bool HasPendingCardSelectionQueue() const {
        return !_cardSelectionQueue.empty() || _isProcessingCardSelection;
    }
    int32_t AcquiredCardCount() const { return static_cast<int32_t>(_acquiredCardIDs.size()); }
    bool IsGameActive() const;
    GameModeType GetGameMode() const;
    bool IsArkMode() const;
    bool IsVanguardMode() const;
    bool IsPunchKingMode() const;
    bool IsRaceTowerMode() const;
    bool IsHordeMode() const;
    bool IsLuckyMode() const;

    bool IsCardSelectionActive = false;
    std::vector<const CardDataSO*> CurrentChoices;  // empty: none
    bool IsCardSelectionSuppressed = false;

    // The one offer the selection screens open with.
    const cb::CardChoicesEventData& ChoicesEventData() const { return _cardChoicesEventData; }
    // The card table in table order.
    std::vector<const CardDataSO*> AllCards() const;
    // Replaces the card table with the rows of a balance table text; false when the text holds no
    // readable "datas" (the table is then left as it was).
    bool LoadCardTableFromBalanceText(std::string_view json);

    // ---- Requests and the queue ----
    void OnLevelUp(const LevelUpEventData& data);
    void OnCardSelectionRequired(const CardSelectionEventData& data);
    void EnqueueCardSelectionRequest(int32_t playerLevel, bool isBossLevelUp);
    void EnqueueEliteCardSelectionRequest(int32_t playerLevel, bool isBossKill, int32_t forceCardCount = 0);
    void NotifyCardSelectionComplete();
    void NotifyLuckyCardSelectionComplete();
    std::vector<const CardDataSO*> GetCardChoicesArray(int32_t count);
    size_t PendingRequestCount() const { return _cardSelectionQueue.size(); }

    // ---- Acquisition ----
    engine::Task<> SelectCard(int32_t choiceIndex);
    engine::Task<> ProcessCardAcquisitionAsync(const CardDataSO* card) {
        return AcquireCardAsync(Hold(card));
    }
    void ProcessCardAcquisitionSync(const CardDataSO* card, const FieldUnit& specificUnit);
    engine::Task<> GrantCardAsync(const CardDataSO* cardData) { return AcquireCardAsync(Hold(cardData)); }
    bool AcquireCardDirectly(const CardDataSO* cardData);
    engine::Task<> HandleSpawnCardAsync(const CardDataSO* spawnCard, int32_t targetSlotIndex = -1) {
        return SpawnFromCardAsync(Hold(spawnCard), targetSlotIndex);
    }
    // With no unit given, the card's own unit on the field.
    void ApplyCardEffect(const CardDataSO* card, const UnitRef& specificUnit);
    void ApplyCardEffect(const CardDataSO* card, const FieldUnit& specificUnit);
    bool ApplyEffectWithProcessor(const CardDataSO* card, const FieldUnit& unit, ECardEffectType effectType,
                                  float effectValue);
    void UpdateCardSelectionCount(int32_t cardID);
    void UpdateCardSelectionCount(EUnitType unitType);
    void UpdateEnhancementCount(EUnitType unitType);
    void TriggerUltraEnergyMode(EUnitType unitType);
    void PlayUnitUpgradeEffect(const FieldUnit& targetUnit);
    void ApplyBunkerHealOnCardSelection();
    void ApplyMechaDroneCountOnCardSelection();
    void LogCardSelectionAnalytics();

    // ---- Unit-rank arithmetic and card queries ----
    int32_t GetUnitSelectionCount(EUnitType unitType) const;
    // (enhancement count, enhancement count / 4 + 1)
    std::pair<int32_t, int32_t> GetUnitEnhancementInfo(EUnitType unitType) const;
    int32_t GetInGameUnitRank(EUnitType unitType) const;
    int32_t GetOutgameLevel(EUnitType unitType) const;
    int32_t GetUnitOutgameLevel(EUnitType unitType) const { return GetOutgameLevel(unitType); }
    std::set<EUnitType> GetPromotionEligibleUnits() const;
    int32_t GetRemainingCardsToPromotion(EUnitType unitType) const;
    bool IsUnitAtMaxSelections(EUnitType unitType) const;
    // (normal cards allowed, promotion cards allowed) in one multi-card offer.
    std::pair<int32_t, int32_t> GetCardConstraints(EUnitType unitType) const;
    bool IsCardAcquired(int32_t cardID) const { return _acquiredCardIDs.contains(cardID); }
    int32_t GetCardAcquiredCount(int32_t cardID) const;
    bool IsCardUnlocked(const CardDataSO* card, EUnitType unitType) const;
    bool IsCombineConditionMet(EUnitRankType condition) const;
    bool CheckCombineCondition(EUnitRankType condition, const std::set<EUnitType>* deployedTypesOverride,
                               const std::map<EUnitType, int32_t>* rankOverride) const;
    static std::pair<EUnitType, int32_t> ParseUnitRankType(EUnitRankType condition);
    static std::pair<std::optional<EUnitType>, int32_t> ParseCombineCondition(EUnitRankType condition);
    int32_t GetUnitSlotIndex(EUnitType unitType) const;
    static int32_t GetUnitIdFromUnitType(EUnitType unitType);
    static int32_t GetCardTypePriority(ECardType cardType);

    // ---- Offers ----
    std::vector<const CardDataSO*> GetAvailableCards(
        const std::set<EUnitType>& promotionEligibleUnits,
        const std::set<EUnitType>* spawnedTypesOverride = nullptr,
        const std::map<EUnitType, int32_t>* rankOverride = nullptr,
        const std::set<int32_t>* acquiredOverride = nullptr) const;
    static void ApplyCard201111And201114ExclusiveLogic(std::vector<const CardDataSO*>& cards);
    std::vector<const CardDataSO*> SelectCardsByWeight(const std::vector<const CardDataSO*>& availableCards,
                                                       int32_t count);
    const CardDataSO* SelectSingleCardByWeight(const std::vector<const CardDataSO*>& cards);
    int32_t ApplyHordeDungeonCardProbabilityBuffs(const CardDataSO* card) const;
    float GetStageUnitWeightMultiplier(int32_t stageID, EUnitType unitType) const;
    bool IsLeastUsedUnitCard(const CardDataSO* card) const;
    int32_t GetCardChoiceCount();
    bool IsCardChoiceAddStage() const;
    void GenerateCardChoices(int32_t playerLevel, bool isBossLevelUp);
    void ForceGenerateCardChoices();
    void ForceGenerateCardChoicesForLucky() { CurrentChoices.clear(); }
    int32_t GetRecommendedCardIndex(const std::vector<const CardDataSO*>& choices) const;
    template <class T>
    void ShuffleList(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = RandomBelow(n);
            n -= 1;
            std::swap(list[k], list[n]);
        }
    }

    // ---- Elite, lucky and lucky-dungeon selections ----
    const EliteRewardDataSO* GetEliteRewardSettings(int32_t playerLevel) const;
    bool IsCardAvailableForElite(const CardDataSO* card, const std::set<EUnitType>& spawned) const;
    void ProcessEliteCardSelectionInternal(int32_t playerLevel, bool isBossKill);
    void ProcessLuckyCardSelectionInternal(int32_t playerLevel, bool isBossKill, int32_t forceCardCount);
    engine::Task<> ShowEliteCardSelection(const EliteRewardDataSO* settings, bool isBossKill) {
        return ShowFaceDownSelectionAsync(Hold(settings), isBossKill, false, 0);
    }
    engine::Task<> ShowLuckyCardSelection(const EliteRewardDataSO* settings, bool isBossKill,
                                          int32_t forceCardCount) {
        return ShowFaceDownSelectionAsync(Hold(settings), isBossKill, true, forceCardCount);
    }
    const CardDataSO* SelectEliteCardAtSelection(int32_t choiceIndex);
    const CardDataSO* SelectLuckyCardAtSelection(int32_t choiceIndex);
    const CardDataSO* SelectLuckyDungeonCardAtSelection(int32_t choiceIndex,
                                                        const std::vector<const CardDataSO*>& taken);
    std::set<EUnitType> GetPromotionEligibleUnitsForLuckyDungeon(
        const std::map<EUnitType, int32_t>* delta) const;
    engine::Task<> ApplyEliteCardEffect(const CardDataSO* card, int32_t targetSlotIndex = -1) {
        return ApplyTakenCardAsync(Hold(card), targetSlotIndex);
    }
    engine::Task<> ApplyLuckyCardEffect(const CardDataSO* card, int32_t targetSlotIndex = -1) {
        return ApplyTakenCardAsync(Hold(card), targetSlotIndex);
    }
    bool HasAvailableEliteCards() const;
    bool CanUseAdForEliteSelection() const;
    bool UseAdForEliteSelection();
    void ShowRouletteChestRewardUI(int32_t playerLevel);
    void EnqueueRouletteChestCards(int32_t playerLevel, int32_t cardCount);
    bool IsFirstGreedDungeonAttempt() const;

    // ---- Batch grants ----
    struct BatchVirtualState {
        std::map<EUnitType, int32_t> UnitSelectionCounts;
        std::map<EUnitType, int32_t> UnitRanks;
        std::map<int32_t, int32_t> CardCounts;
        std::set<int32_t> SelectedCardIds;
    };
    std::vector<const CardDataSO*> GetBatchGrantCards(int32_t count);
    // Shares in the order the units were handed them.
    std::vector<std::pair<EUnitType, int32_t>> DistributeCardsAmongUnits(
        int32_t count, const std::vector<std::pair<EUnitType, int32_t>>& capacities);
    std::vector<const CardDataSO*> SelectCardsForUnitWithVirtualState(EUnitType unitType, int32_t count,
                                                                      BatchVirtualState& state);
    const CardDataSO* FindPromotionCardForUnitAtVirtualRank(EUnitType unitType, int32_t virtualRank,
                                                            const BatchVirtualState& state) const;
    std::vector<const CardDataSO*> GetNormalCardsForUnitAtVirtualState(EUnitType unitType,
                                                                       int32_t virtualRank,
                                                                       const BatchVirtualState& state) const;
    static void ApplyVirtualAcquisition(BatchVirtualState& state, const CardDataSO* card);

    // ---- Stage start ----
    void OnStageStarted(const StageEventData& data);
    void ProcessAcquireCardsFromChipEffects();
    void ApplyStartingCardSelectionsFromChips();
    void ApplyPreBattleCardEffects();
    void RestoreSkinSkillCardsForSpawnedUnits();
    void OnUnitSpawnedForSkinSkillCard(const UnitEventData& data);
    void ProcessSkinSkillCardForUnit(const FieldUnit& unit);
    engine::Task<> ProcessSkinSkillCardForUnitAsync(EUnitType unitType);
    engine::Task<> ApplyArkEquippedCardsAsync();
    engine::Task<> ApplyVanguardGrantedCardsAsync();
    void ApplyVanguardSeasonCardsToUnit(const UnitRef& unit);
    void ApplyVanguardSeasonCardsToUnit(const FieldUnit& unit);

    // ---- Chains and unit card queries ----
    std::vector<const CardDataSO*> GetFullChainCards(const CardDataSO* mainCard) const;
    EChainCardPattern DetectChainPattern(const CardDataSO* mainCard) const;
    std::vector<const CardDataSO*> GetChainDisplayCards(const CardDataSO* mainCard,
                                                        EChainCardPattern pattern) const;
    // What each chain panel draws: the chain's root first; the main card alone without a root.
    using CardList = std::vector<const CardDataSO*>;
    CardList GetSingleChainCards(const CardDataSO* mainCard, const CardList& fullChain) const;
    CardList GetDoubleChainCards(const CardDataSO* mainCard, const CardList& fullChain) const;
    CardList GetLinearThreeChainCards(const CardDataSO* mainCard, const CardList& fullChain) const;
    CardList GetBranchMergeChainCards(const CardDataSO* mainCard, const CardList& fullChain) const;
    bool IsPromotionChainCard(const CardDataSO* card) const;
    std::vector<const CardDataSO*> GetChainRelatedCards(const CardDataSO* mainCard) const;
    // Which cards a combo card relates to is open; no screen reads the list.
    std::vector<const CardDataSO*> GetCombineRelatedCards(const CardDataSO*) const { return {}; }
    std::vector<CombineCardInfo> GetCombineCardsForUnit(EUnitType unitType) const;
    std::array<std::optional<UnitSlotInfo>, 5> GetUnitsInfoBySlot() const;
    std::vector<const CardDataSO*> GetUnitAppliedCards(EUnitType unitType) const;
    std::vector<const CardDataSO*> GetUnitUnlockableCards(EUnitType unitType) const;
    std::vector<const CardDataSO*> GetUnitCards(EUnitType unitType) const;
    std::vector<const CardDataSO*> GetSpawnedUnitCards() const;

    // ---- Refresh allowance, punch king targets, race tower offers ----
    struct PunchKingWaveTargetInfo {
        int32_t WaveIndex = 0;
        int32_t TargetEnemyInstanceID = -1;
        int32_t TargetSpawnNumber = -1;
        int32_t CurrentSpawnCount = 0;
        bool HasTriggeredSelection = false;
        KeptEffect TargetEffectInstance;
    };
    int32_t GetMaxRefreshCount() const;
    int32_t GetCurrentRefreshUsedCount() const;
    int32_t GetRemainingRefreshCount() const;
    bool CanUseRefreshThisGame() const;
    void MarkRefreshUsed();
    void OnWaveStartedForPunchKing(const WaveEventData& data);
    void OnEnemySpawnedForPunchKing(const EnemyEventData& data);
    void OnEnemyDiedForPunchKing(const EnemyEventData& data);
    int32_t CalculatePunchKingTotalEnemyCount(const WaveDataSO* waveData) const;
    std::shared_ptr<PunchKingWaveTargetInfo> GetOrCreatePunchKingWaveInfo(int32_t waveIndex,
                                                                          const WaveDataSO* waveData);
    void TriggerPunchKingCardSelection();
    std::vector<const CardDataSO*> GeneratePunchKingCardChoices(int32_t count);
    void PrepareRaceTowerCardSelection(std::vector<const CardDataSO*> choices);
    int32_t PendingPunchKingCardSelectionCount() const { return _pendingPunchKingCardSelectionCount; }
    const std::vector<std::shared_ptr<PunchKingWaveTargetInfo>>& PunchKingWaveTargets() const {
        return _punchKingWaveTargets;
    }
    // A stable number for a live enemy, the same across the lives of a pooled one.
    static int32_t EnemyInstanceId(const BaseEnemyController* enemy);

    // ---- Ark and duel-mode draws ----
    using CardFilter = std::function<bool(const CardDataSO&)>;
    std::vector<const CardDataSO*> GetArkUnitCards(EUnitType unitType) const;
    const CardDataSO* GetRandomArkCard(ECardType cardType);
    const CardDataSO* GetRandomArkCardFiltered(ECardType cardType, const CardFilter& filter);
    const CardDataSO* GetRandomArkCardFiltered(ECardType cardType, const CardFilter& filter,
                                               engine::Random* seeded);
    const CardDataSO* GetRandomArkCardFiltered(const CardFilter& filter, engine::Random* seeded);
    const CardDataSO* GetVanguardBonusCard(bool forOpponent, engine::Random* seeded,
                                           const std::vector<int32_t>* granted);
    void BuildFactionSeasonState(const std::set<EUnitType>& deployed, std::map<EUnitType, int32_t>& ranks,
                                 std::set<int32_t>& acquired) const;
    void ApplyVanguardBonusCardToOpponent(const CardDataSO* card);

    // The draws' random source: the game's own unless a test hands one in.
    void SetRandomSource(engine::Random* random) { _random = random; }

private:
    void OnEnable() override;
    void OnDisable() override;
    // Subscribes to the events this listens to, or leaves them.
    void WireEvents(bool subscribe);

    // Tables.
    void LoadCardTable();
    void LoadPackedCardTable();
    void LoadSideTables();
    void ResetUnitCounters(bool applyChipStartingSelections);
    void InitializeRefreshTrackingSystem();
    void StopSelections();
    void ClearPunchKingTargets();

    // The queue.
    engine::Task<> ProcessCardSelectionQueueAsync(uint64_t runId, engine::CancelToken token);
    engine::Task<> ShowQueuedOfferAsync(CardSelectionRequest request, engine::CancelToken token);
    engine::Task<> WaitForExistingUIToComplete(engine::CancelToken token);
    engine::Task<> WaitForExistingLuckyUIToComplete(engine::CancelToken token);
    engine::Task<> WaitForCardSelectionComplete(engine::CancelToken token);
    void StartQueueIfIdle();
    void EndQueueRun(uint64_t runId);
    engine::CancelToken SelectionToken() const;

    // Acquisition. A task keeps the rows it works on: the offer that named them may be cleared
    // while it waits.
    std::shared_ptr<const CardDataSO> Hold(const CardDataSO* card) const;
    std::shared_ptr<const EliteRewardDataSO> Hold(const EliteRewardDataSO* settings) const;
    engine::Task<> AcquireCardAsync(std::shared_ptr<const CardDataSO> card);
    engine::Task<> SpawnFromCardAsync(std::shared_ptr<const CardDataSO> spawnCard, int32_t targetSlotIndex);
    engine::Task<> ApplyTakenCardAsync(std::shared_ptr<const CardDataSO> card, int32_t targetSlotIndex);
    engine::Task<> ShowFaceDownSelectionAsync(std::shared_ptr<const EliteRewardDataSO> settings,
                                              bool isBossKill, bool lucky, int32_t forceCardCount);
    void RecordAcquisition(const CardDataSO* card);
    void PublishCardSelected(const CardDataSO* card, int32_t slotIndex);
    void PublishCardEffect(const CardDataSO* card, ECardEffectType effectType, const FieldUnit& unit,
                           bool applied, std::string description);
    engine::Task<> ProcessAcquireCardsInTurnAsync(std::vector<int32_t> cardIds);
    engine::Task<> ProcessAcquireCardOnStageStartAsync(int32_t cardId);
    engine::Task<> WaitForSpawnedUnitsAsync();

    // Offers.
    bool DrawNormalChoices();
    bool IsSpawned(EUnitType unitType) const;
    std::set<EUnitType> SpawnedTypes() const;
    std::set<EUnitType> UnitsLimitedToOneCard() const;
    std::vector<const CardDataSO*> EliteCandidates() const;
    std::vector<const CardDataSO*> DrawByRawWeight(const std::vector<const CardDataSO*>& candidates,
                                                   engine::Random* seeded);
    const CardDataSO* ChildOf(const CardDataSO* parent) const;
    std::vector<const CardDataSO*> ChildrenOf(int32_t cardId) const;
    int32_t ChildCount(int32_t cardId) const;
    const CardDataSO* RootOf(const std::vector<const CardDataSO*>& chain) const;
    void CollectChainRecursive(const CardDataSO* card, std::vector<const CardDataSO*>& fullChain,
                               std::set<int32_t>& visited) const;

    // Punch king.
    std::shared_ptr<PunchKingWaveTargetInfo> FindOrCreateWaveRecord(int32_t waveIndex,
                                                                    const WaveDataSO* waveData,
                                                                    bool& created);
    engine::Task<> PrewarmPunchKingTargetEffectAsync();
    engine::Task<> PlayPunchKingTargetEffectAsync(std::shared_ptr<PunchKingWaveTargetInfo> info,
                                                  engine::Ref<BaseEnemyController> enemy);
    void StopPunchKingTargetEffect(PunchKingWaveTargetInfo& info);
    void CleanupPunchKingWaveInfos();
    engine::Task<> RetryPunchKingCardSelectionAsync(engine::CancelToken token, int32_t retryCount);
    void OweOrOpenPunchKingOffer(std::vector<const CardDataSO*> choices);

    uint32_t RandomBelow(size_t bound);
    float RandomValue();
    engine::Random& Rng();

    std::vector<std::shared_ptr<const CardDataSO>> _allCardData;
    std::vector<std::shared_ptr<const EliteRewardDataSO>> _eliteRewardData;
    std::map<int32_t, UnitPrioritySO> _unitPriorityData;
    std::map<int32_t, UnitWeightSettingSO> _unitWeightSettingData;
    std::set<int32_t> _acquiredCardIDs;
    std::map<EUnitType, int32_t> _unitEnhancementCounts;
    std::map<EUnitType, int32_t> _unitCardSelectionCounts;
    std::map<int32_t, int32_t> _cardSelectionCounts;
    std::deque<CardSelectionRequest> _cardSelectionQueue;
    bool _isProcessingCardSelection = false;
    bool _isAutoCardSelect = false;
    int32_t _currentStageAdUsageCount = 0;
    std::string _currentGameUID;
    std::unordered_map<std::string, int32_t> _refreshUsageCountByGameUID;
    cb::CardChoicesEventData _cardChoicesEventData;
    CardSelectedEventData _cardSelectedEventData;
    CardEffectEventData _cardEffectEventData;
    std::unique_ptr<engine::CancelSource> _cardSelectionProcessCts;
    bool _preserveInitialSelection = false;
    std::vector<std::shared_ptr<PunchKingWaveTargetInfo>> _punchKingWaveTargets;
    int32_t _pendingPunchKingCardSelectionCount = 0;
    bool _preBattleEffectsApplied = false;

    // Each queue run has its own number, so that the end of a cancelled run never clears the
    // running flag of the run that replaced it.
    uint64_t _queueRunId = 0;
    // The Ark stage start stops the battle for its selections; when the queue ends without having
    // shown any of them the battle is resumed here.
    bool _resumeWhenQueueEnds = false;
    bool _offerShownInRun = false;
    // Skin-skill cards already applied, by unit: a unit placed before the stage start keeps its
    // card through the reset and is not given it a second time.
    std::vector<std::pair<FieldUnit, int32_t>> _skinSkillCardsApplied;

    engine::Random* _random = nullptr;
};

}  // namespace cb
