// The HalfAnniversary event: a kill count shared by every player on the server with reward tiers
// along it, a card-flip board chasing a skin group's hero skin, purchase mileage and an event
// shop. The server says whether it runs, until when and which edition it is; a new edition starts
// the player's progress again. Everything the player holds of it lives in one saved record.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "events/half_anniversary/cumulative_recharge_provider.h"
#include "events/half_anniversary/half_anniversary_records.h"
#include "events/half_anniversary/half_anniversary_tables.h"
#include "events/showcase/event_showcase_provider.h"
#include "player/tables/currency_tables.h"
#include "server/services/draw_records.h"
#include "server/services/kill_count_records.h"

namespace cb {

class CurrencyManager;
class SaveDataManager;
class ServerManager;
class ServerTimeManager;
struct EnemyEventData;
struct StageEventData;
struct GameOverEventData;
struct VanguardRoundDecidedEventData;

class HalfAnniversaryManager : public BaseManager,
                               public ICumulativeRechargeProvider,
                               public IEventShowcaseProvider {
public:
    enum class ERewardState : int32_t { Locked = 0, Claimable = 1, Claimed = 2 };
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;

    static constexpr int32_t SkinResetMaxCount = 10;
    static constexpr int32_t RequiredStageID = 2004;
    static constexpr float CountdownTickInterval = 1.0f;
    static constexpr float TargetRateGrowthPerFlip = 1.98f;
    static constexpr int32_t RewardInfoListCount = 10;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::Signal<> OnProgressChanged;
    engine::Signal<> OnRewardInfoListUpdated;
    engine::Signal<engine::TimeSpan> OnRemainingTimeChanged;
    engine::Signal<> OnEventExpired;
    engine::Signal<> OnShopCycleChanged;

    // ---- the event's state, from the server's last find reply
    bool HasServerData() const { return _findData.has_value(); }
    // Running by the server's word and not yet over.
    bool IsEventActive() const override;
    bool IsExpired() const;
    bool HasClearedRequiredStage() const;
    bool IsLobbyButtonVisible() const { return IsEventActive() && HasClearedRequiredStage(); }
    engine::TimeSpan RemainingTime() const;
    std::optional<std::string> ServerTitleKey() const;
    std::optional<std::string> ServerContentKey() const;
    // Asks the server; completes with IsEventActive. A refresh already running shares its state.
    engine::Task<bool> RefreshFromServerAsync();
    const HalfAnniversarySaveData& SaveData() const { return *_saveData; }

    // ---- the showcase, once an edition, for a player who would see the lobby's button
    bool IsShowcaseOffered() const override { return IsLobbyButtonVisible(); }
    EAcquisitionRouteType ShowcaseRouteType() const override {
        return EAcquisitionRouteType::HalfAnniversary;
    }
    bool HasSeenShowcaseForCurrentSeason() const override { return _saveData->haShowcaseSeen; }
    void MarkShowcaseSeen() override;

    // ---- the server-wide kill count
    // The community's total, never above the goal.
    int64_t TotalKillCount() const;
    int64_t KillCountGoal() const { return _findData ? _findData->goalKillCount : 0; }
    int64_t MyKillCount() const { return _findData ? _findData->myKillCount : 0; }
    const std::vector<HalfAnniversaryDataData>& KillRewards() const { return _tables.killRewards; }
    // The row flagged final, else the last; none without rows.
    const HalfAnniversaryDataData* FinalKillReward() const;
    bool IsFinalKillReward(const HalfAnniversaryDataData* row) const;
    ERewardState GetKillRewardState(const HalfAnniversaryDataData& row) const;
    bool HasClaimableKillReward() const;
    // Claims every claimable tier; what it granted, summed by currency.
    engine::Task<Rewards> ClaimAllKillRewardsAsync();
    // Sends the weighted kills the server has not accepted yet, one batch at a time.
    engine::Task<> FlushKillCountAsync();
    float GetCurrentKillRate() const;

    // ---- the flip board: a card a row of the flip table, chasing the chosen group's hero skin
    struct FlipResult {
        HalfAnniversaryFlipTableDataData row;
        ECurrencyType grantedType = ECurrencyType::None;
        int32_t grantedAmount = 0;
        bool wasTarget = false;
        // What the board still hid when the target was found, granted with it.
        std::vector<std::pair<ECurrencyType, int32_t>> bonusGrants;
    };
    const std::vector<HalfAnniversaryFlipTableDataData>& FlipTable() const { return _tables.flipTable; }
    const std::vector<HalfAnniversaryFlipGroupDataData>& FlipGroups() const { return _tables.flipGroups; }
    int32_t SelectedGroupIndex() const { return _saveData->haSelectedGroupIndex; }
    bool HasSelectedGroup() const { return _saveData->haSelectedGroupIndex >= 0; }
    const HalfAnniversaryFlipGroupDataData* SelectedGroup() const;
    bool SelectSkinGroup(int32_t groupIndex);
    bool CanResetSkinSelection() const;
    // A voluntary change of group: the board turns face-down, its revealed cards given up.
    bool ResetSkinSelection();
    int32_t SkinResetRemainCount() const { return _saveData->haSkinResetRemainCount; }
    static constexpr int32_t SkinResetMaxCountValue() { return SkinResetMaxCount; }
    // By card slot: -1 face down, else the index of the row the card shows.
    const std::vector<int32_t>& FlipBoard() const { return _saveData->haFlipBoardRewardIndexes; }
    // The flip table's row of an index; none when the table has no such row.
    const HalfAnniversaryFlipTableDataData* FindFlipRow(int32_t rowIndex) const;
    ECurrencyType GetResolvedRowCurrency(const HalfAnniversaryFlipTableDataData* row) const;
    int32_t GetCurrentFlipCost() const;
    bool CanFlip(int32_t slot) const;
    std::optional<FlipResult> TryFlip(int32_t slot);
    // The row's share of all weights, and its chance on the next flip.
    std::pair<float, float> GetRowProbability(const HalfAnniversaryFlipTableDataData* row) const;
    float GetCurrentTargetRate() const;

    // The notable draws of every player, newest first.
    std::vector<LuckyRollRecordListItem> RewardInfoList;
    engine::Task<> GetRewardInfoListAsync();
    // Puts the newest draw in front when it is new (the flip screen polls it).
    engine::Task<> GetLatestRewardInfoAsync();

    // ---- the purchase mileage, held as AnniversaryMileage and never spent
    engine::Signal<>& ProgressChanged() override { return OnProgressChanged; }
    bool IsActive() const override { return IsEventActive(); }
    int32_t Balance() const override { return MileageBalance(); }
    ECurrencyType BalanceCurrency() const override { return ECurrencyType::AnniversaryMileage; }
    const std::vector<CumulativeRechargeTier>& Tiers() const override { return _tables.mileageTiers; }
    ECumulativeRewardState GetState(const CumulativeRechargeTier& tier) const override {
        return GetTierState(&tier);
    }
    bool Claim(int32_t tierId, CumulativeClaimResult& result) override {
        return ClaimMileageReward(tierId, result);
    }
    int32_t MileageBalance() const;
    // Adds a purchase's mileage while the event runs; dropped otherwise.
    void TryGrantMileage(int32_t amount);
    ECumulativeRewardState GetTierState(const CumulativeRechargeTier* tier) const;
    bool ClaimMileageReward(int32_t tierId, CumulativeClaimResult& result);
    bool HasClaimableMileageReward() const;
    // ---- the event shop: AnniversaryCurrency and mileage, limited per day, ISO week, month or edition
    const std::vector<HalfAnniversaryShopDataData>& ShopProducts() const { return _tables.shopProducts; }
    // Grants and counts the product the store sold; false, with nothing counted, when no row has the
    // product or there is no wallet, so that the order waits with the store.
    bool OnIapPurchased(const std::string& productId);
    bool IsHalfAnniversaryProduct(const std::string& productId) const;
    int32_t GetShopPurchasedCount(const HalfAnniversaryShopDataData* product) const;
    bool IsShopPurchaseLimitReached(const HalfAnniversaryShopDataData* product) const;
    // The event runs and a free product (not an advert) is still within its limit.
    bool HasClaimableFreeShopProduct() const;
    // After a rewarded advert, or at once with ad removal; the callback says whether it granted.
    void PurchaseAdProduct(const HalfAnniversaryShopDataData* product, std::function<void(bool)> callback);
    // "yyyyMMdd", "{year}W{week:02}" (ISO), "yyyyMM" or the edition ("season" without one), in UTC.
    std::string ShopPeriodKey(int32_t cycle) const;

    // For tests: the tables in place of the loaded ones, and a find reply as the server gave it.
    void UseTablesForTest(HalfAnniversaryTables tables);
    void ApplyFindReplyForTest(const GlobalKillCountEventFindResponse& reply) { ApplyFindReply(reply); }

private:
    void Update() override;
    // The seven balance tables, once a run.
    void LoadData();
    engine::Task<> LoadSaveDataAsync();
    engine::Task<> SaveDataAsync();
    void NotifyAndSave();
    void ApplyFindReply(const GlobalKillCountEventFindResponse& reply);
    void ResetSeason(const std::string& eventId);
    void EnsureBoardInitialized();
    void Tick();
    engine::DateTime Now() const;
    bool SeedFinalRewardClaimedFromServer();
    engine::Task<> GrantProfileRewardsAsync(int32_t frameId, int32_t iconId);
    bool IsRowDrawable(const HalfAnniversaryFlipTableDataData& row) const;
    bool IsRowOpened(int32_t rowIndex) const;
    void ResetFlipField();
    const HalfAnniversaryFlipTableDataData* DrawWeightedRow() const;
    const HalfAnniversaryFlipTableDataData* TargetRow() const;
    int64_t DrawableWeight() const;
    int64_t HiddenOtherWeight() const;
    engine::Task<> SendFlipRecordAsync(ECurrencyType rewardType, int32_t amount, int32_t flipCount);
    void GrantShopProduct(const HalfAnniversaryShopDataData* product);
    void IncrementShopPurchase(const HalfAnniversaryShopDataData* product);
    bool ShopLimitAllows(const HalfAnniversaryShopDataData& product) const;
    void CheckShopCycleRollover();

    void OnEnemyDied(const EnemyEventData& data);
    void OnStageCompleted(const StageEventData& data);
    void OnStageStopped();
    void OnGameOver(const GameOverEventData& data);
    void OnVanguardRoundDecided(const VanguardRoundDecidedEventData& data);
    template <bool Add>
    void WireBattleEvents();

    HalfAnniversaryTables _tables;
    std::shared_ptr<HalfAnniversarySaveData> _saveData = std::make_shared<HalfAnniversarySaveData>();
    std::optional<GlobalKillCountEventFindResponse> _findData;
    std::optional<engine::DateTime> _expiresAtUtc;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool _isRefreshing = false;
    bool _isFlushingKills = false;
    float _killAccumulator = 0;  // single precision: 2.5 gives 2 now and carries 0.5
    float _tickAccumulator = 0;
    bool _expiryNotified = false;
    std::optional<engine::DateTime> _lastShopDailyDateUtc;  // none: no day check yet
};

}  // namespace cb
