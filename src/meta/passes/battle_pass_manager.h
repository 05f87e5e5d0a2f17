// The one owner of every battle pass of the player: the level tables, the "battlepass" document,
// which passes exist and their seasons (start, expiry, restart with the leftovers granted),
// experience and levels, claims one by one or all at once, and the paid tracks, opened by the
// store, for gems or by the duel pass ticket. The pass screens read and change passes only here.
//
// The parts: battle_pass_manager.cpp (start, saving, seasons), battle_pass_levels.cpp (the table
// caches and their queries), battle_pass_experience.cpp (experience and levels) and
// battle_pass_claims.cpp (claims and paid tracks).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/features/battle_passes.h"
#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "meta/passes/battle_pass_records.h"
#include "meta/passes/battle_pass_tables.h"

namespace cb {

enum class ECurrencyType : int32_t;
class ArkManager;
class CurrencyManager;
class VanguardChipGachaService;
struct BattlePassRewardClaimResult;
struct ContentUnlockEventData;
struct PlayerLevelChangedData;

class BattlePassManager : public BaseManager, public BattlePasses {
public:
    // One reward of one level and track: a currency by name, or a module by its id in decimal.
    struct BattlePassRewardDef {
        enum class ERewardType : int32_t { Currency = 0, Module = 1 };
        ERewardType Type = ERewardType::Currency;
        std::string Id;
        int64_t Amount = 0;
        // The currency named by Id; None for a module or a name that is no currency.
        ECurrencyType GetCurrencyType() const;
    };
    using Rewards = std::vector<BattlePassRewardDef>;

    static constexpr const char* UnlockTicketTargetTypeID = PassIds::Vanguard;
    static constexpr int32_t UnlockTicketTargetTrack = 2;
    static constexpr int32_t ARK_PASS_PAID_IAP_TRACK_INDEX = 2;
    static constexpr const char* MINION_BATTLE_PASS_TYPE_ID = PassIds::Minion;
    static constexpr int32_t MINION_BATTLEPASS_DAILY_LIMIT_BALANCE_ID = 15;
    static constexpr int32_t MINION_BATTLEPASS_DAILY_LIMIT_DEFAULT = 20;

    // The class-wide events; Cleanup removes every subscriber, so a screen subscribes on each show.
    // (pass type id, current XP, current level)
    static engine::Signal<const std::string&, int32_t, int32_t>& OnXPChanged();
    // (pass type id, new level), once however many levels were gained, before OnXPChanged.
    static engine::Signal<const std::string&, int32_t>& OnLevelUp();
    // (pass type id, level, track index), once for every claimed slot.
    static engine::Signal<const std::string&, int32_t, int32_t>& OnRewardClaimed();
    // (pass type id), for every season the start found over.
    static engine::Signal<const std::string&>& OnBattlePassExpired();

    // The tables a start uses in place of the packed ones (tests give small ones).
    struct Tables {
        std::vector<DailyBattlePassSO> daily;
        std::vector<LevelBattlePassSO> level;
        std::vector<HordeBattlePassSO> horde;
        std::vector<SkinBattlePassSO> skin;
        std::vector<MinionPassDataSO> minion;
        std::vector<BattlePassScheduleData> schedule;
    };
    void UseTables(Tables tables);

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- records and seasons (battle_pass_manager.cpp)
    // The live record of a pass, to read or change (then save); none for a pass that does not exist.
    const BattlePassProgressSaveData* GetBattlePassProgress(const std::string& passTypeId) const;
    BattlePassProgressSaveData* GetBattlePassProgress(const std::string& passTypeId);
    // The ids of the passes that exist and are not over, in id order.
    std::vector<std::string> GetActiveBattlePassTypes() const;
    bool IsBattlePassExpired(const BattlePassProgressSaveData& progress) const;
    // Whole seconds until the pass's end, never below 0; 0 for a pass that does not exist.
    int64_t GetBattlePassRemainingTime(const std::string& passTypeId) const;
    // Whether the pass has no season: it runs to the fixed far end of a pass without a season length.
    bool RunsWithoutSeason(const std::string& passTypeId) const;
    // The document as it stands now, built at the call.
    BattlePassSaveDataType BuildSaveRecord() const;
    // Hands the document, built at the call, to the save service.
    engine::Task<> SaveBattlePassDataAsync();
    // Grants what is left of an expired season and starts the next; the grants, or none when the
    // pass was not over (or there was nothing to grant).
    engine::Task<std::shared_ptr<BattlePassRewardClaimResult>> HandleExpiredBattlePassAndRestartAsync(
        std::string battlePassTypeID);
    engine::Task<> EnsureArkPassCreatedAsync();
    engine::Task<> ResetArkPassOnSeasonChangeAsync();
    engine::Task<> ResetVanguardPassOnSeasonChangeAsync();
    const std::vector<BattlePassPendingTrackGrant>& PendingTrackGrants() const { return _pendingTrackGrants; }

    // ---- tables (battle_pass_levels.cpp)
    int32_t GetMaxLevel(const std::string& passTypeId) const;
    // The rewards of a level and track; none when the track gives nothing there.
    std::optional<Rewards> GetLevelReward(const std::string& passTypeId, int32_t level,
                                          int32_t trackIndex) const;
    std::set<int32_t> GetArkPassPaidRewardModuleIds() const;
    void EnsureArkPassDataLoaded() const;
    void EnsureVanguardPassDataLoaded() const;

    // ---- experience and levels (battle_pass_experience.cpp)
    void AddBattlePassXP(const std::string& passTypeId, int32_t amount) override;
    void SyncArkPassWithClears();
    int32_t CalculateLevel(const std::string& passTypeId, int32_t totalXP) const;
    int32_t GetNextLevelXP(const std::string& passTypeId, int32_t currentLevel) const;
    int32_t CalculateCumulativeXPForPlayerLevel(const std::string& passTypeId, int32_t playerLevel) const;
    int32_t GetArkPassLevelForStage(int32_t lastClearedStage) const;
    int32_t GetMinionBattlePassDailyXPLimit() const;
    int32_t GetMinionBattlePassDailyEarnedXP();
    int32_t GetMinionBattlePassRemainingDailyXP();

    // ---- claims and paid tracks (battle_pass_claims.cpp)
    bool CanClaimReward(const std::string& passTypeId, int32_t level, int32_t trackIndex) const;
    bool IsRewardClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex) const;
    static BattlePassLevelRewardSaveData& GetOrCreateLevelReward(BattlePassProgressSaveData& progress,
                                                                 int32_t level);
    std::shared_ptr<BattlePassRewardClaimResult> ClaimBattlePassReward(const std::string& passTypeId,
                                                                       int32_t level, int32_t trackIndex,
                                                                       bool saveImmediately);
    // Every claimable slot but the chip choices; none when nothing was granted.
    std::shared_ptr<BattlePassRewardClaimResult> ClaimAllRewardsInBatch(const std::string& passTypeId);
    // Some pass but the Ark pass has a reward to claim.
    bool HasAnyClaimableReward() const;
    // The first level with an unclaimed slot on an open track, to scroll to; -1 for a pass that
    // does not run.
    int32_t GetAvailableRewardLevel(const std::string& passTypeId) const;
    bool CanClaimRewardForExpired(const BattlePassProgressSaveData& progress, int32_t level,
                                  int32_t trackIndex) const;
    // Whether the slot holds a chip-select box, with its group, the number of chips to choose and
    // the box currency (the duel pass only).
    bool TryGetChipSelectReward(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                                int32_t& groupId, int32_t& chooseCount, ECurrencyType& boxCurrency) const;
    // Runs the chip choice of a chip-select slot: the granted chip ids, an empty list when the
    // choice was only stored, none when nothing happened.
    engine::Task<std::optional<std::vector<std::string>>> HandleChipSelectSlotAsync(std::string passTypeId,
                                                                                    int32_t level,
                                                                                    int32_t trackIndex);
    // Grants the chosen chips through the duel mode's chip service, then claims the slot.
    engine::Task<bool> GrantAndClaimChipSelectAsync(std::string passTypeId, int32_t level, int32_t trackIndex,
                                                    int32_t groupId, std::vector<std::string> chipIds);
    // Opens a paid track (1 or 2), paying `cost` gems when above 0; false for any other track.
    bool UnlockBattlePassTrack(const std::string& passTypeId, int32_t trackIndex, int32_t cost);
    // A paid track the store sold: opened now, or kept as a pending grant for when the pass exists.
    // True only when the track is open, so that a queued grant leaves the order with the store.
    bool GrantPurchasedTrack(const std::string& passTypeId, int32_t trackIndex);
    // The duel pass ticket: opens its track 2, or keeps the grant until that pass exists.
    bool RedeemUnlockTicket(int32_t count) override;
    void TryApplyPendingTrackGrants();
    static bool ModifyCurrencyWithArk(ArkManager* ark, CurrencyManager* wallet, ECurrencyType currency,
                                      int32_t amount, bool save);

    // The now of every season rule: the unscaled server clock, else the device's UTC clock.
    engine::DateTime Now() const;

private:
    // seasons
    engine::Task<> LoadBattlePassDataAsync();
    engine::Task<> RemoveExpiredPassesAsync();
    engine::Task<> EnsureDefaultBattlePassAsync();
    engine::Task<bool> EnsurePassAsync(std::string passTypeId);
    bool MoveOldArkPass();
    engine::Task<> CreateBattlePassOnUnlock(std::string passTypeId, engine::DateTime unlockTime);
    engine::Task<> MigrateBattlePassToNewSystem(std::string passTypeId);
    bool RaiseLevelPassToPlayerLevel(BattlePassProgressSaveData& progress);
    BattlePassProgressSaveData NewSeasonRecord(const std::string& passTypeId, engine::DateTime start,
                                               int32_t cycleDay) const;
    static int64_t SeasonEnd(engine::DateTime start, int32_t cycleDay);
    const BattlePassScheduleData* Schedule(const std::string& passTypeId) const;
    void OnContentUnlocked(const ContentUnlockEventData& data);
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    void StartSave();

    // tables
    void LoadJsonTables();
    void LoadSchedule();
    // The rows of a threshold table (daily, horde, skin, minion; any other id in the daily cache).
    std::vector<const PassLevelRowSO*> ThresholdRows(const std::string& passTypeId) const;
    const std::vector<LevelBattlePassSO>* LevelPassRows() const;
    static std::optional<Rewards> CurrencyReward(ECurrencyType type, int64_t amount);
    static std::optional<Rewards> ModuleOrCurrency(int32_t moduleId, ECurrencyType type, int32_t amount);

    // experience
    int32_t ApplyMinionDailyCap(BattlePassProgressSaveData& progress, int32_t requested);
    void ResetMinionDailyIfNeeded(BattlePassProgressSaveData& progress) const;

    // claims
    bool IsTrackOpen(const BattlePassProgressSaveData& progress, int32_t trackIndex) const;
    bool CanClaimSlot(const BattlePassProgressSaveData& progress, const std::string& rewardsOf, int32_t level,
                      int32_t trackIndex) const;
    static void SetClaimed(BattlePassProgressSaveData& progress, int32_t level, int32_t trackIndex);
    // Grants one slot's rewards into `result`; whether a module grant was handed over.
    bool GrantRewards(const std::string& passTypeId, const Rewards& rewards, bool batch, bool saveImmediately,
                      BattlePassRewardClaimResult& result);
    static bool GrantVanguardModuleRewardToResult(int32_t moduleId, BattlePassRewardClaimResult& result);
    void DispatchClaimedWhenNothingLeft() const;
    void RefreshMinionBadge(const std::string& passTypeId) const;
    bool IsChipSelectCurrency(ECurrencyType currency) const;

    std::map<std::string, BattlePassProgressSaveData> _activeBattlePasses;
    std::vector<BattlePassPendingTrackGrant> _pendingTrackGrants;
    std::map<std::string, std::vector<DailyBattlePassSO>> _battlePassDataCache;
    std::map<std::string, std::vector<LevelBattlePassSO>> _levelBattlePassDataCache;
    std::map<std::string, std::vector<HordeBattlePassSO>> _hordeBattlePassDataCache;
    std::map<std::string, std::vector<SkinBattlePassSO>> _skinBattlePassDataCache;
    std::map<std::string, std::vector<MinionPassDataSO>> _minionBattlePassDataCache;
    // The Ark and duel rows load on first use, from any query.
    mutable std::map<std::string, std::vector<ArkPassDataSO>> _arkPassDataCache;
    mutable bool _arkPassDataLoaded = false;
    mutable std::map<std::string, std::vector<VanguardPassDataSO>> _vanguardPassDataCache;
    mutable bool _vanguardPassDataLoaded = false;
    std::map<std::string, BattlePassScheduleData> _battlePassSchedules;
    // Chip-select slots whose grant is running: (pass, level, track).
    std::set<std::tuple<std::string, int32_t, int32_t>> _chipSelectInFlight;
    bool _subscribed = false;
    std::optional<Tables> _givenTables;
};

}  // namespace cb
