// The VuzivazizEdodade watering event: quests and packages give water, watering a tree one step
// per unit pays milestone rewards at 25, 50 and 75 and golden fruit at 100, after which the tree
// evolves and a new cycle begins; a pass fills with the water poured. There is no server of its
// own: everything lives in one saved record and in the wallet, and quests, pass and season
// purchase counts start again with each calendar season.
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
#include "engine/values/ordered_map.h"
#include "events/kit/event_quest_bus.h"
#include "events/vuzivazizedodade/vuzivazizedodade_records.h"
#include "events/vuzivazizedodade/vuzivazizedodade_services.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
class EventScheduleManager;
class PlayerDataManager;
class SaveDataManager;
class ServerTimeManager;
struct CurrencyChangedEventData;
struct EventScheduleEndedEventData;
struct EventScheduleSO;
struct TimeEventData;

class VuzivazizEdodadeManager : public BaseManager {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;

    // What one watering poured and granted, handed to the screen that plays it out.
    struct WREventWateringResult {
        int32_t addedWater = 0;
        std::vector<int32_t> reachedMilestones;  // the steps crossed, in order
        bool completedCycle = false;
        Rewards aggregatedRewards;  // as the wallet delivered them
    };

    static constexpr ECurrencyType WaterCurrencyType = ECurrencyType::WasteLandCurrency_Water;
    static constexpr ECurrencyType GoldFruitCurrencyType = ECurrencyType::WasteLandCurrency_GoldFruit;
    static constexpr int32_t CycleLength = 100;
    static constexpr int32_t GoldFruitPerCycle = 5;
    struct Milestone {
        int32_t step;
        ECurrencyType reward;
        int32_t amount;
    };
    static constexpr Milestone Milestones[] = {
        {25, ECurrencyType::Gold, 300},
        {50, ECurrencyType::RandomKit, 10},
        {75, ECurrencyType::RandomEquipmentKit, 5},
    };

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    engine::Task<> CleanupAsync();

    engine::Signal<int32_t, const WREventQuestProgress&> OnQuestProgressChanged;
    engine::Signal<int32_t> OnQuestClaimed;
    engine::Signal<const WREventWateringResult&> OnWateringProcessed;
    engine::Signal<int32_t> OnWaterAmountChanged;
    engine::Signal<int32_t, int32_t> OnPassXPChanged;  // XP, level
    engine::Signal<int32_t> OnPassLevelUp;
    engine::Signal<int32_t, bool> OnPassRewardClaimed;  // level, premium

    // The event's own flag, on once its initialisation ran to its end (the base sets its own first).
    bool IsEventInitialized() const { return _isEventInitialized; }
    bool IsPlayingEvolution() const { return _isPlayingEvolution; }
    int32_t CurrentSeasonNumber() const { return _currentSeasonNumber; }
    int32_t PlayerSeasonNumber() const { return _saveData ? _saveData->seasonNumber : 0; }
    int32_t GetPlayerCurrentSeasonNumber() const { return PlayerSeasonNumber(); }
    // Running, unlocked for the player, and in the season the manager follows.
    bool IsEventActive() const;

    // ---- seasons and the calendar
    // Records the season, brings the record in line with it and starts quest tracking; repeatable
    // (called every second while the event runs).
    void PrepareQuestsForSeason(int32_t seasonNumber);
    // Stops quest tracking without handing the record over.
    void SuspendQuestsForSeasonEnd() { DisposeQuestController(false); }
    void SetEventSeasonNumber(int32_t seasonNumber);

    // ---- the record
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<VuzivazizEdodadeSaveData> GetSaveData();
    bool HasSaveData() const { return _saveData != nullptr; }
    // Read from the documents, or known to be absent there; a record that failed to load is not.
    bool IsSaveDataLoaded() const { return _saveDataLoaded; }
    engine::Task<> LoadFromSaveDataAsync(std::shared_ptr<VuzivazizEdodadeSaveData> data);
    // Every change is handed over at once: no delay, no lock, no pending completion.
    void RequestSave();
    void RequestSaveImmediate() { RequestSave(); }
    engine::Task<> FlushSaveAsync();
    engine::Task<> SaveAsync(bool parallel);
    void EnsureDailyPurchaseResetIfNeeded() { EnsureDailyResetConsistency(); }

    // ---- water and watering
    int32_t WaterAmount() const;
    int32_t WateredCountInCycle() const { return _saveData ? _saveData->wateredCountInCycle : 0; }
    int32_t GetMaxWaterUsableNow() const;
    bool TryWater(int32_t requested);
    // Whether the wallet took the water.
    bool GrantWater(int32_t amount, bool saveImmediately);
    bool ConsumeWater(int32_t amount, bool saveImmediately);
    void ResetCycle();
    // The screen's play-out of a watering is over: a full cycle starts again.
    void EndEvolutionAndApplyResetIfNeeded();

    // ---- quests
    const std::vector<VuzivazizEdodadeQuestDataSO>& GetAllQuests() const;
    std::vector<VuzivazizEdodadeQuestDataSO> GetOrderedQuestList() const;
    std::optional<WREventQuestProgress> GetQuestProgressById(int32_t questId);
    bool CanClaimQuest(int32_t questId);
    bool ClaimQuest(int32_t questId);

    // ---- water packages
    const std::vector<VuzivazizEdodadeEventPackageDataSO>& GetWaterPackages() const;
    const VuzivazizEdodadeEventPackageDataSO* TryGetWaterPackage(int32_t packageId) const;
    const VuzivazizEdodadeEventPackageDataSO* TryGetWaterPackageByProductId(
        const std::string& productId) const;
    engine::Task<bool> PurchaseWaterPackageWithCurrencyAsync(int32_t packageId);
    bool CompleteWaterPackageAdPurchase(int32_t packageId);
    bool TryStartWaterPackageIAPPurchase(int32_t packageId, TicketPackageShop::IapCallback callback);
    // The grant of a paid store order; whether its water was granted (an order not granted stays
    // with the store).
    bool OnWaterPackageIAPPurchased(const std::string& productId);
    bool ClaimWaterPackageFree(int32_t packageId);
    bool IsWaterPackageSoldOut(int32_t packageId) const;
    int32_t GetWaterPackageRemainingCount(int32_t packageId) const;

    // ---- the pass
    VuzivazizEdodadePassProgress GetPassProgress();
    // None without the pass service.
    const std::vector<VuzivazizEdodadePassDataSO>* GetPassData() const;
    int32_t GetPassMaxLevel() const;
    int32_t GetPassRequiredXPForLevel(int32_t level) const;
    bool CanClaimPassReward(int32_t level, bool isPremium);
    bool TryGetPassClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed);
    bool TryClaimPassReward(int32_t level, bool isPremium, Rewards& rewards);
    bool TryClaimAllPassRewards(Rewards& rewards);
    bool IsPassPremiumUnlocked();
    // Whether the premium track is open afterwards (also when it already was).
    bool UnlockPassPremium(bool saveImmediately);

    // The event's badges, evaluated again.
    void RefreshWRRedDot();

    // For tests: the owned objects, none until made.
    VuzivazizEdodadeQuestController* QuestController() { return _questController.get(); }
    VuzivazizEdodadePackageController* PackageController() { return _packageController.get(); }
    VuzivazizEdodadePassService* PassService() { return _passService.get(); }

private:
    engine::Task<> LoadOrCreateSaveDataAsync();
    engine::Task<> RetryLoadAsync();
    void UpdateCurrentSeasonNumber();
    void EnsureSeasonConsistency();
    void ResetQuestSaveData();
    void ResetQuestDataForNewSeason();
    void EnsureQuestControllerInstance();
    void DisposeQuestController(bool flushSave);
    void HandleEventScheduleEnded(const EventScheduleEndedEventData& data);
    bool MeetsUnlockConditions(const EventScheduleSO* schedule) const;
    void EnsureDailyResetConsistency();
    void OnDailyReset(const TimeEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    engine::DateTime Today() const;

    bool ConsumeWaterInternal(int32_t amount, bool saveImmediately);
    void NotifyWaterAmountChanged();
    void ProcessMilestonesCrossed(int32_t prev, int32_t next, WREventWateringResult& result);
    bool GrantCurrency(ECurrencyType type, int32_t amount);
    bool GrantCurrencyAndAggregate(ECurrencyType type, int32_t amount, Rewards& rewards);
    void EnsurePendingCycleResetConsistency();

    bool _isEventInitialized = false;
    bool _isPlayingEvolution = false;
    bool _pendingCycleReset = false;
    int32_t _currentSeasonNumber = 0;
    // Whether the record was read, or is known to be absent: one that failed to load is never
    // written over.
    bool _saveDataLoaded = false;
    bool _isReloading = false;
    std::shared_ptr<VuzivazizEdodadeSaveData> _saveData;
    std::unique_ptr<VuzivazizEdodadeQuestController> _questController;
    std::unique_ptr<VuzivazizEdodadePackageController> _packageController;
    std::unique_ptr<VuzivazizEdodadePassService> _passService;
    EventQuestBus _questBus{[this]() -> EventQuests* { return _questController.get(); }};
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
};

using WREventWateringResult = VuzivazizEdodadeManager::WREventWateringResult;

}  // namespace cb
