// The BurgerPyramid event: a ticket roulette that climbs five pyramid floors, each left by its
// target slot or its pity, the whole climb capped by a global guarantee; the top floor's target
// waits to be claimed and starts the next climb. Quests, a pass and a ticket shop come with it.
// The manager keeps the record, the floors and counters, the seasons and the server day; its four
// services are made at the first season preparation.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/burger_pyramid/burger_pyramid_records.h"
#include "events/burger_pyramid/burger_pyramid_roulette_service.h"
#include "events/burger_pyramid/burger_pyramid_services.h"
#include "events/kit/event_manager_core.h"
#include "events/kit/event_manager_face.h"
#include "events/kit/event_quest_bus.h"
#include "events/kit/event_win_list.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class ServerManager;

class BurgerPyramidManager : public BaseManager,
                             public TicketEventFace<BurgerPyramidManager, BurgerPyramidSaveData>,
                             public EventWinList<BurgerPyramidRecordListItem> {
public:
    static constexpr int32_t MaxFloor = BurgerPyramidSaveData::kFloors;
    static constexpr int32_t GlobalGuaranteedThreshold = 150;
    static constexpr std::array<int32_t, MaxFloor> DefaultFloorPityThresholds{60, 40, 30, 20, 0};
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr int32_t RewardInfoListCount = 10;
    static constexpr const char* SkipAnimationPrefKey = "BurgerPyramid_SkipAnimation";

    // Why a spin did not draw.
    static constexpr const char* kEventInactive = "event_inactive";
    static constexpr const char* kSeasonCleared = "season_cleared";
    static constexpr const char* kAwaitingClaim = "awaiting_claim";
    static constexpr const char* kInsufficientTickets = "insufficient_tickets";
    static constexpr const char* kFloor5NoItem = "floor5_no_item";
    static constexpr const char* kGlobalPityNoItems = "global_pity_no_items";

    BurgerPyramidManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the manager into that season; cheap and repeatable. The event type is not read.
    engine::Task<> PrepareForSeasonAsync(int32_t seasonNumber, EEventType eventType);
    void HandleSeasonChange(int32_t newSeason) { ResetForNewSeason(newSeason); }
    bool IsTargetPendingClaim() const;
    const std::array<int32_t, MaxFloor>& FloorPityThresholds() const { return _floorPityThresholds; }

    engine::Task<> LoadFromSaveDataAsync(std::shared_ptr<BurgerPyramidSaveData> data);

    // None before the event's set-up.
    BurgerPyramidRouletteService* RouletteService() { return _rouletteService.get(); }
    // None while a service is missing.
    BurgerPyramidQuestService* QuestService() { return _questService.get(); }
    BurgerPyramidShopService* ShopService() { return _shopService.get(); }
    BurgerPyramidPassService* PassService() { return _passService.get(); }

    // The device's skip setting.
    bool IsSkipAnimationEnabled() const;
    void SetSkipAnimationEnabled(bool enabled);

    // Spins and the climb.
    engine::Task<BurgerPyramidSpinResult> SpinAsync(int32_t ticketCount);
    BurgerPyramidSpinResult Spin(int32_t ticketCount);
    engine::Task<std::vector<BurgerPyramidSpinResult>> MultiSpinAsync(int32_t spinCount);
    int32_t GetCurrentFloor() const;
    int32_t GetFloorSpinCount(int32_t floor) const;
    int32_t GetFloorPityThreshold(int32_t floor) const;
    bool IsFloorPityReached(int32_t floor) const;
    int32_t GetRemainingSpinsForFloorPity(int32_t floor) const;
    int32_t GetRemainingSpinsForGlobal() const;
    void AdvanceFloor(bool isPity);
    BurgerPyramidSpinResult HandleGlobalGuaranteed();
    void ResetField();
    int32_t GetTotalSpins() const;

    // The top floor's target.
    void ClaimPendingTargetItem();
    engine::Task<> ClaimPendingTargetItemAsync();
    void GrantTargetItem();
    std::optional<BurgerPyramidObtained> GrantTargetItemAndGetObtained();
    engine::Task<> GrantTargetSkinBoxAsync(int32_t rewardBoxId, int32_t rewardAmount);

    bool CanUseShowcase() const;
    engine::Task<> ShowShowcaseAsync();

    // The season's notable wins.
    engine::Task<> GetRewardInfoListAsync();
    engine::Task<> SendAnnounceRecordAsync(ECurrencyType rewardType, int32_t rewardAmount);
    engine::Task<> SendTargetRewardRecordAsync(ECurrencyType rewardType, int32_t rewardAmount);
    BurgerPyramidRecordRequest MakeRecordRequest(ECurrencyType rewardType, int32_t rewardAmount) const;
    void SendProgressSnapshotLog(const std::string& reason) const;

    void RefreshEventBadges();

private:
    friend class TicketEventFace<BurgerPyramidManager, BurgerPyramidSaveData>;

    void OnApplicationPause(bool paused) override;
    engine::Task<> LoadOrCreateSaveDataAsync();
    void ReconcileSpinsSinceLastJackpot();
    BurgerPyramidSaveData* Record() const { return _core.Get(); }
    void ResetForNewSeason(int32_t newSeason);
    void InitializeServicesIfNeeded();
    void CleanupServices();
    void PerformDailyReset();
    void LogCycleComplete() const;
    // The reward of a granted target, the cycle reset and its bus event.
    void FinishTarget(ECurrencyType rewardType, int32_t rewardAmount);
    void ShowTargetReward(const BurgerPyramidObtained& obtained);
    void OnSpinPerformed(const BurgerPyramidSpinPerformedEventData& data);

    std::array<int32_t, MaxFloor> _floorPityThresholds = DefaultFloorPityThresholds;
    bool _isClaimingTarget = false;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<CurrencyManager> _currencyManager;
    EventManagerCore<BurgerPyramidSaveData> _core;
    std::unique_ptr<BurgerPyramidRouletteService> _rouletteService;
    std::unique_ptr<BurgerPyramidQuestService> _questService;
    std::unique_ptr<BurgerPyramidPassService> _passService;
    std::unique_ptr<BurgerPyramidShopService> _shopService;
    EventQuestBus _questBus;
};

}  // namespace cb
