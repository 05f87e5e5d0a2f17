// The HalfAnniversary event: a kill count shared by every player on the server with reward tiers
// along it, a card-flip board chasing a skin group's hero skin, purchase mileage and an event
// shop. The server says whether it runs, until when and which edition it is; a new edition starts
// the player's progress again. Everything the player holds of it lives in one saved record.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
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

    // ---- the showcase, once an edition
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

    // ---- the flip board, the mileage and the shop
    const std::vector<HalfAnniversaryFlipTableDataData>& FlipTable() const { return _tables.flipTable; }
    const std::vector<HalfAnniversaryFlipGroupDataData>& FlipGroups() const { return _tables.flipGroups; }
    const std::vector<HalfAnniversaryShopDataData>& ShopProducts() const { return _tables.shopProducts; }
    const std::vector<CumulativeRechargeTier>& Tiers() const override { return _tables.mileageTiers; }
    ECumulativeRewardState GetState(const CumulativeRechargeTier& /*tier*/) const override {
        UNBUILT("half anniversary");
        return ECumulativeRewardState::Locked;
    }
    // Credits mileage points that a gem pack carries; false when the event took none.
    bool TryGrantMileage(int32_t /*amount*/) {
        UNBUILT("half anniversary");
        return false;
    }
    // Grants the event shop product that the store sold; whether it granted.
    bool OnIapPurchased(const std::string& /*productId*/) {
        UNBUILT("half anniversary");
        return false;
    }
    // The event runs and a shop product is free to take.
    bool HasClaimableFreeShopProduct() const {
        UNBUILT("half anniversary");
        return false;
    }

    // For tests: the tables in place of the loaded ones, and a find reply as the server gave it.
    void UseTablesForTest(HalfAnniversaryTables tables);
    void ApplyFindReplyForTest(const GlobalKillCountEventFindResponse& reply) { ApplyFindReply(reply); }

private:
    void Update() override;
    engine::Task<> LoadSaveDataAsync();
    engine::Task<> SaveDataAsync();
    void NotifyAndSave();
    void ApplyFindReply(const GlobalKillCountEventFindResponse& reply);
    void ResetSeason(const std::string& eventId);
    void EnsureBoardInitialized();
    void Tick();
    engine::DateTime Now() const;
    bool SeedFinalRewardClaimedFromServer();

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
};

}  // namespace cb
