// The duel mode: one manager owns the season's save record and the small rule services (season,
// rank, fortress attack, season currencies, deployment), enters the season on the server, holds
// the match being played and settles it. Screens, the battle HUD, the wallet and the badges reach
// the mode only through it; its operations forward to the service that holds the rule.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/features/vanguard_season_wallet.h"
#include "core/managers/base_manager.h"
#include "engine/app/random.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/vanguard_match.h"
#include "modes/vanguard/vanguard_patrol_service.h"
#include "modes/vanguard/vanguard_rank_service.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "modes/vanguard/vanguard_shop.h"
#include "modes/vanguard/vanguard_stat_service.h"
#include "server/services/vanguard_records.h"

namespace cb {

struct CardDataSO;
class CardManager;
class SaveDataManager;
class VanguardChipGachaService;
class VanguardCurrencyService;
class VanguardModuleService;
class VanguardSeasonService;
enum class ECurrencyType : int32_t;
enum class EUnitType : int32_t;

struct EventShopDataSO;

class VanguardManager;

// The lineup the deploy screens edit: units by slot (row = round, three slots a row). Only the
// commit writes the save record and uploads the loadout.
class VanguardDeployProvider {
public:
    explicit VanguardDeployProvider(VanguardManager* manager);

    std::vector<EUnitType> GetAvailableUnits() const;
    std::optional<EUnitType> GetSlotUnit(int32_t slotIndex) const;
    void SetSlotUnit(int32_t slotIndex, std::optional<EUnitType> unit);
    bool IsUnitDeployed(EUnitType unitType) const;
    engine::Task<bool> CommitAsync();
    void ReloadFromSave();
    engine::Signal<>& OnChanged() { return _onChanged; }

private:
    VanguardManager* _manager = nullptr;
    std::map<int32_t, EUnitType> _slots;
    engine::Signal<> _onChanged;
};

class VanguardManager : public BaseManager, public VanguardSeasonWallet {
public:
    static constexpr int32_t SEASON_CARD_GRANT_COUNT = 8;
    static constexpr int32_t MAX_GRANT_CARD_RANK = 2;
    static constexpr int32_t HIDDEN_CARD_ID = 201114;
    static constexpr int32_t LOADOUT_TURRET_SLOT_COUNT = 9;
    static constexpr std::string_view UnitBanDataFolder = "ScriptableObjects/VanguardUnitBanData";
    static constexpr std::string_view ModuleDataFolder = "ScriptableObjects/VanguardModuleData";
    static constexpr std::string_view UnitChipPoolFolder = "ScriptableObjects/VanguardUnitChipPoolData";
    static constexpr std::string_view EquipmentChipPoolFolder =
        "ScriptableObjects/VanguardEquipmentChipPoolData";
    static constexpr std::string_view ChipDropFolder = "ScriptableObjects/VanguardChipDropData";
    static constexpr std::string_view ChipSelectionFolder =
        "ScriptableObjects/VanguardChipSelectionGroupData";
    static constexpr std::string_view ChipSelectBoxFolder = "ScriptableObjects/VanguardChipSelectBoxData";
    static constexpr int32_t DEFAULT_PATROL_MAX_HOURS = 8;
    static constexpr std::string_view AUTO_MODE_PLAYER_PREFS_KEY = "Vanguard_AutoMode_Enabled";
    static constexpr int32_t VanguardTutorialStepUnit = 0;
    static constexpr int32_t VanguardTutorialStepDeploy = 1;
    static constexpr int32_t VanguardTutorialStepMatch = 2;
    static constexpr int32_t ExchangeProductIdOffset = 1000000;
    static constexpr std::string_view StageRewardFolder = "ScriptableObjects/VanguardStageRewardData";
    static constexpr std::string_view DuelRewardFolder = "ScriptableObjects/VanguardDuelRewardData";
    static constexpr int32_t AUTO_RESUME_IDLE_SECONDS = 1;
    static constexpr int32_t AUTO_RESUME_COUNTDOWN_SECONDS = 5;
    static constexpr int32_t AUTO_RESUME_POLL_MILLIS = 100;
    static constexpr int32_t kFirstStageId = 8001;
    static constexpr int32_t kLastStageId = 8030;
    static constexpr int32_t kEmptySlot = 9999;

    VanguardManager();
    ~VanguardManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- the record and its services ----
    const VanguardSaveData* SaveData() const { return _saveData.get(); }
    VanguardSaveData* MutableSaveData() { return _saveData.get(); }
    VanguardSeasonService* SeasonService() const { return _seasonService.get(); }
    const VanguardRankService* RankService() const { return _rankService.get(); }
    const VanguardStatService* StatService() const { return _statService.get(); }
    VanguardStatService* MutableStatService() { return _statService.get(); }
    const VanguardPatrolService* PatrolService() const { return _patrolService.get(); }
    VanguardPatrolService* MutablePatrolService() { return _patrolService.get(); }
    // The duel chip chests and the chips chosen for pass rewards; none before the manager starts.
    VanguardChipGachaService* ChipGacha() const { return _chipGacha.get(); }
    // The duel chips' slots and the lineup's cells; none before the manager starts.
    VanguardChipService* ChipService() const { return _chipService.get(); }
    std::shared_ptr<VanguardChipService> SharedChipService() const { return _chipService; }
    // The season modules; none without the service.
    VanguardModuleService* ModuleService() const;
    VanguardDeployProvider* DeployProvider();
    const VanguardDeployProvider* DeployProvider() const;
    bool HasEnteredLobbyThisSeason() const { return _saveData && _saveData->hasEnteredLobbyThisSeason; }
    bool HasSeenFirstEnterTutorial() const { return _saveData && _saveData->vanguardFirstEnterTutorialDone; }

    // ---- season entry and days ----
    // The season's entry with the player's loadout; none on a failure (a toast unless suppressed).
    engine::Task<std::optional<VanguardEnterResponse>> EnterSeasonAsync(bool suppressErrorToast);
    // Enters the duel lobby from another feature: its screen when the mode is open today.
    engine::Task<> TryEnterVanguardLobbyAsync();
    // Whether today's server date opens the duel mode (Tuesday and Wednesday).
    bool IsVanguardVisibleByLocalSchedule() const;
    void ShowEnterErrorToast() const;
    // "server_error_{code}" (the general failure for a code without a text); nothing for no code
    // or 200.
    static void ShowVanguardErrorToast(std::optional<int32_t> code);
    engine::TimeSpan GetSeasonTimeRemaining() const;
    // The season id of the last entry's reply, for the analytics; empty without one.
    std::string AnalyticsSeasonId() const;
    const std::vector<int32_t>& BannedUnitIds() const { return _bannedUnitIds; }
    std::optional<int32_t> LastKnownMyRank() const { return _lastKnownMyRank; }
    void SetLastKnownMyRank(int32_t rank) { _lastKnownMyRank = rank; }

    // ---- season currencies and duel tokens ----
    int32_t GetSeasonCurrency(ECurrencyType type) const override;
    void AddSeasonCurrency(ECurrencyType type, int32_t amount) override;
    // Spends when enough is owned; false otherwise.
    bool SpendSeasonCurrency(ECurrencyType type, int32_t amount) override;
    bool HasDuelToken(int32_t cost) const;
    bool SpendDuelToken(int32_t cost);
    int32_t GetMaxDuelTokenHeld();

    // ---- lobby flags and the first-visit tutorial ----
    void MarkEnteredLobbyThisSeason();
    void MarkLeaderboardUnlockSeen();
    void MarkAutoPatrolUnlockSeen();
    int32_t FirstEnterTutorialStep() const { return _firstEnterTutorialStep; }
    void BeginFirstEnterTutorialIfNeeded();
    void AdvanceFirstEnterTutorial(int32_t fromStep);
    bool HasNewChips() const;
    bool HasEquippableChip() const;
    void MarkChipSeen(const std::string& chipId);

    // ---- matches and duels ----
    const VanguardActiveMatch* CurrentMatch() const { return _currentMatch ? &*_currentMatch : nullptr; }
    bool HasResumableBattle() const { return _hasResumableBattle; }
    // The stage ids of the next match's rounds; rolled when missing or out of range.
    std::vector<int32_t> GetMatchStageIds();
    static bool AreStageIdsInValidRange(const std::vector<int32_t>& ids);
    engine::Task<> RerollMatchStagesAsync();
    void DebugForceMatchStage(int32_t stageId);
    std::vector<int32_t> GetMatchEnemyIds();
    engine::Task<std::optional<VanguardActiveMatch>> FindMatchAsync();
    engine::Task<std::optional<VanguardDuelStartResponse>> StartDuelAsync();
    engine::Task<std::optional<VanguardDuelRefreshResponse>> RefreshDuelAsync(std::string duelId);
    engine::Task<std::optional<VanguardActiveMatch>> ConfirmDuelAsync(std::string duelId,
                                                                      std::string candidateId,
                                                                      int32_t winPointsPreview);
    engine::Task<bool> AbandonCurrentDuelAsync();
    const VanguardPendingDuelData* PendingDuel() const {
        return _saveData ? _saveData->StoredDuelOffer() : nullptr;
    }
    // A started duel waits to be continued.
    bool HasWaitingDuel() const { return !_currentDuelId.empty(); }
    const std::string& CurrentDuelId() const { return _currentDuelId; }

    // ---- the running match and its settlement ----
    static VanguardActiveMatch BuildActiveMatch(EVanguardMode mode, const std::string& battleId, int64_t seed,
                                                const std::optional<VanguardOpponentDto>& dto,
                                                const std::string& disguiseSeedKey);
    void MarkBattleAbortedNoResult(const std::string& battleId);
    void ReportRoundClearAsync(int32_t myRoundWins, int32_t oppRoundWins, std::vector<bool> roundSelfWon);
    engine::Task<bool> SettleBattleResultAsync(int32_t myRoundWins, int32_t oppRoundWins, bool swift,
                                               bool comeback);
    // Shows the settled tier progress, then writes the server's standing into the save record.
    engine::Task<> PlayTierProgressAndCommitAsync();
    bool HasPendingTierProgress() const { return _pendingTierProgress && _pendingResultData; }
    static std::vector<VanguardScoreEntry> ToScoreEntries(
        const std::optional<VanguardScoreBreakdown>& breakdown, int32_t winStreak);
    engine::Task<std::optional<VanguardRankResponse>> GetRankAsync(bool showError);

    // ---- the loadout and the own clone ----
    VanguardLoadoutDto BuildLoadoutDto() const;
    engine::Task<bool> SaveLoadoutAsync();
    static std::string ChipRarityToGrade(EChipRarityType rarity);
    static bool IsOwnLiveClone(const std::optional<VanguardOpponentDto>& dto);
    static std::string DisguiseOwnLiveCloneNickname(const std::string& nickName, const std::string& cloneType,
                                                    const std::string& seedKey);
    static std::string BuildRandomDisplayNickname(const std::string& seedKey);
    static int32_t StableSeed(std::string_view key);
    static uint32_t StableHash(std::string_view text);
    static std::optional<VanguardLoadoutDto> ShuffleOwnCloneRounds(
        const std::optional<VanguardLoadoutDto>& loadout, int64_t seed);
    static std::vector<Chip> ParseOpponentChips(const std::optional<VanguardLoadoutDto>& loadout);

    // ---- unit pool, bans and the lineup ----
    void EnsureUnitPoolLoaded();
    const std::vector<EUnitType>& GetVanguardUnitPool();
    bool IsUnitBanned(EUnitType unit);
    std::vector<EUnitType> GetSeasonUnits();
    engine::Task<bool> CommitDeployAsync(std::vector<VanguardUnitSlotData> slots);
    std::vector<int32_t> BuildTurretSlots() const;
    std::optional<int32_t> MyAtk() const;
    std::optional<int32_t> MyProfileIcon() const;
    std::optional<int32_t> MyProfileBorder() const;
    int32_t GetPatrolMaxAccumulationHours() const;

    // ---- season cards ----
    // The season cards the player owns at least one of; none without a save record.
    std::set<int32_t> GetSeasonCardIds() const;
    engine::Task<> GrantSeasonCardsIfNeededAsync(std::string seasonId);
    // Adds what a lifted ban now allows; never takes a card away.
    engine::Task<> TopUpUnbannedSeasonCardsAsync(std::string seasonId);
    std::vector<const CardDataSO*> PickSeasonCardsByRule(const CardManager& cards,
                                                         const std::string& seasonId);
    std::vector<const CardDataSO*> PickSeasonCardsLegacy(const CardManager& cards,
                                                         const std::string& seasonId);
    // The seeded shuffle's first `count` cards of the pool.
    static std::vector<const CardDataSO*> PickDeterministic(const std::vector<const CardDataSO*>& pool,
                                                            size_t count, std::string_view seed);
    static bool HasAllParentsPicked(const CardDataSO& card, const std::set<int32_t>& picked);
    // A rank-3 or higher chain card whose parents are all season cards.
    static bool IsChainBonusEligible(const CardDataSO* card, const std::set<int32_t>* seasonCards);
    // The hero, then the pool's units, banned ones included.
    std::vector<EUnitType> GetSeasonCardGrantUnits();
    bool IsSeasonCardUnitAllowed(EUnitType unit);

    // ---- catch-up bonus cards ----
    void BeginBonusCardSession();
    const CardDataSO* GrantCatchupBonusCard(bool forOpponent);
    const std::vector<int32_t>& GetGrantedBonusCardIds(bool forOpponent) const;
    void ClearRoundBonusCards();

    // ---- auto mode ----
    bool GetSavedAutoMode() const;
    void SetSavedAutoMode(bool enabled);
    // The switch is on and the battle is a duel.
    bool IsAutoSelectEnabled() const;
    bool IsInGameAutoSuspended() const;
    bool IsFastAutoProgress() const { return _isFastAutoProgress; }
    void NotifyManualInput();
    void EnterFastAutoProgress();
    void ExitFastAutoProgress();
    void ScheduleAutoResume();
    void CancelAutoResume();
    void StopFastAutoProgress();

    // ---- rewards ----
    static constexpr int32_t ExtraRewardMax = 20;
    void ResetSeasonCurrencies();
    void UpdateExtraRewardCharges();
    int32_t GetExtraRewardCount();
    engine::TimeSpan GetExtraRewardRechargeRemaining();
    const std::vector<VanguardStageRewardDataSO>& GetStageRewardTable();
    const VanguardStageRewardDataSO* GetStageRewardRow(int32_t clearCount);
    const std::vector<VanguardDuelRewardDataSO>& GetDuelRewardTable();
    static bool IsDuelRewardConditionMet(EVanguardDuelRewardCondition condition, bool isWin);
    std::vector<std::pair<ECurrencyType, int32_t>> GrantMatchClearReward();
    // What a match clear would pay now, as (currency, amount) pairs.
    std::vector<std::pair<ECurrencyType, int32_t>> PreviewMatchClearRewards();
    std::vector<std::pair<ECurrencyType, int32_t>> GrantDuelReward(bool isWin, bool isDuel);
    void GrantMatchPassXpOnWin();
    // The result of a season that ended and waits to be shown; none while nothing waits.
    const VanguardSettlementDto* PendingSeasonSettlement() const {
        return _pendingSeasonSettlement ? &*_pendingSeasonSettlement : nullptr;
    }
    void StorePrevSeasonSettlement(const std::optional<VanguardSettlementDto>& settlement);
    engine::Task<bool> ClaimPreviousSeasonRewardAsync();

    // ---- the shop and the exchange ----
    static constexpr std::string_view ShopDataFolder = "ScriptableObjects/VanguardShopData";
    static constexpr std::string_view kShopAdPage = "vanguard_shop_purchase";
    // Stock, counts or purchases changed; the shop's item views redraw.
    engine::Signal<> OnShopChanged;
    const std::vector<VanguardShopDataSO>& GetShopDataList();
    std::string ShopPeriodKey(EShopCycleType cycle) const;
    int32_t GetShopPurchaseCountRaw(int32_t key, EShopCycleType cycle) const;
    void IncrementShopPurchase(int32_t key, EShopCycleType cycle);
    int32_t GetShopPurchasedCount(const VanguardShopDataSO* row) const;
    bool IsShopPurchaseLimitReached(const VanguardShopDataSO* row) const;
    int32_t GetShopStock(const VanguardShopDataSO* row) const;
    // Never for an advert item.
    bool IsShopItemSoldOut(const VanguardShopDataSO* row) const;
    bool IsShopAdCoolTime(const VanguardShopDataSO* row) const;
    int64_t GetShopAdRemainingTicks(const VanguardShopDataSO* row) const;
    // Refills every recharging advert item's stock.
    void CheckShopAdCharge();
    // An advert item after its advert, a paid one through the store.
    void PurchaseShopItem(const VanguardShopDataSO* row);
    void GrantShopItem(const VanguardShopDataSO* row);
    static void ShowShopRewardPopup(const engine::OrderedMap<ECurrencyType, int32_t>& rewards);
    // The store's grant of a Vanguard shop product; false when no row sells it.
    bool GrantShopPurchase(const std::string& productId);
    // The exchange row can be bought with the season's currencies now.
    bool CanPurchaseExchange(const EventShopDataSO& row) const;
    // The exchange shop, a tab of the event shop whose counts and purchases stay with the mode:
    // the time until Thursday 00:00 while visible (zero otherwise), a row's count, its purchase
    // (checked, paid, granted, counted, saved and shown here; true when bought) and the tab's mark.
    engine::TimeSpan GetExchangeScheduleTimeRemaining() const;
    int32_t GetExchangePurchasedCount(const EventShopDataSO& item) const;
    engine::Task<bool> PurchaseExchangeItemAsync(std::shared_ptr<const EventShopDataSO> item);
    bool IsExchangeShopTabNew() const;
    void MarkExchangeShopTabSeen();

    // Saves the record without waiting / and waits for the save service's answer.
    void Save();
    engine::Task<> SaveDataAsync();
    // The synchronised server clock's UTC time, else the device's.
    engine::DateTime DuelTokenNowUtc() const;

private:
    engine::Task<> LoadSaveDataAsync();
    void InitializeServices();
    void RollMatchStageIdsIntoSave();
    std::vector<int32_t> RollStageIds() const;
    engine::Task<> PersistPendingDuelAsync(std::string duelId, int32_t refreshLeft,
                                           std::vector<VanguardDuelCandidate> candidates);
    void ClearPendingDuel();
    engine::Task<> ReconcilePendingDuelAsync(std::optional<VanguardPendingDuelDto> serverPending,
                                             std::string serverDuelState);
    engine::Task<bool> AbandonDuelAsync(std::string duelId);
    void ReconcilePendingBattle(const std::optional<VanguardPendingBattleDto>& pending);
    void BumpDuelTokenPeak(int32_t current);
    void CompleteFirstEnterTutorial();
    engine::Task<> FinishSeasonEntryAsync(VanguardEnterResponse reply);
    engine::Task<> AutoResumeFlowAsync(engine::CancelToken token);
    engine::Task<std::optional<VanguardEnterResponse>> EnterOnServerAsync(VanguardEnterRequest request);
    std::vector<const CardDataSO*> PickSeasonCards(const CardManager& cards, const std::string& seasonId);
    void BuildCardGrantRules();
    void BuildChipTables();
    std::vector<VanguardPatrolDataSO> LoadPatrolRows();
    void StartPatrol();
    std::optional<int64_t> ShopSeasonStartTicks() const;
    VanguardShopPurchaseEntry* GetOrCreateAdEntry(const VanguardShopDataSO& row, int64_t nowTicks);
    void ConsumeAdStock(const VanguardShopDataSO& row);
    std::shared_ptr<VanguardSaveData> _saveData;
    engine::Ref<SaveDataManager> _saveDataManager;
    std::optional<VanguardActiveMatch> _currentMatch;
    bool _hasResumableBattle = false;
    std::set<std::string> _abortedResumeBattleIds;
    std::string _currentDuelId;
    std::vector<int32_t> _bannedUnitIds;
    std::optional<VanguardSettlementDto> _pendingSeasonSettlement;
    std::optional<int32_t> _lastKnownMyRank;
    std::unique_ptr<VanguardSeasonService> _seasonService;
    std::unique_ptr<VanguardRankService> _rankService;
    std::unique_ptr<VanguardStatService> _statService;
    std::unique_ptr<VanguardCurrencyService> _currencyService;
    std::unique_ptr<VanguardDeployProvider> _deployProvider;
    std::shared_ptr<VanguardChipService> _chipService;
    std::shared_ptr<VanguardChipGachaService> _chipGacha;
    std::unique_ptr<VanguardPatrolService> _patrolService;
    std::unique_ptr<VanguardModuleService> _moduleService;
    std::vector<EUnitType> _vanguardUnitPool;
    std::map<EUnitType, int32_t> _unitToBanId;
    std::map<int32_t, EUnitType> _banIdToUnit;
    std::optional<VanguardTierProgressData> _pendingTierProgress;
    std::optional<VanguardBattleResultResponse> _pendingResultData;
    std::optional<engine::Random> _bonusCardRng;
    std::vector<int32_t> _selfBonusCardIds;
    std::vector<int32_t> _opponentBonusCardIds;
    bool _autoModeEnabled = false;
    int32_t _firstEnterTutorialStep = -1;
    std::optional<std::vector<VanguardStageRewardDataSO>> _stageRewardTable;
    std::optional<std::vector<VanguardDuelRewardDataSO>> _duelRewardTable;
    bool _isFastAutoProgress = false;
    std::unique_ptr<engine::CancelSource> _pendingAutoResumeCts;
    std::optional<std::vector<VanguardShopDataSO>> _shopDataList;
    double _lastManualInputUnscaledTime = 0;
};

}  // namespace cb
