// The LuckyRoll event, in two editions that take turns (LuckyRoll and LuckyRoll2) and share one
// manager: a ticket roulette with progress rewards and a guaranteed reward every 200 tickets,
// quests, a pass and a ticket shop. The active edition picks the record, the device keys, the
// server paths, the tables and the ticket currency.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/kit/event_manager_core.h"
#include "events/kit/event_manager_face.h"
#include "events/kit/event_quest_bus.h"
#include "events/kit/event_win_list.h"
#include "events/lucky_roll/lucky_roll_records.h"
#include "events/lucky_roll/lucky_roll_roulette_service.h"
#include "events/lucky_roll/lucky_roll_services.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"
#include "player/save/save_data_type.h"
#include "server/services/draw_records.h"

namespace cb {

class CurrencyManager;
class ServerManager;
class ShopManager;

// What differs between the two editions.
struct LuckyRollEdition {
    EEventType eventType;
    ESaveDataType saveKind;
    const char* skipAnimationKey;
    const char* skinChoicePrefix;  // filled with the season number
    ECurrencyType ticketCurrency;
    const char* slotFolder;
    const char* progressFolder;
    const char* packageFolder;
};

class LuckyRollManager : public BaseManager,
                         public TicketEventFace<LuckyRollManager, LuckyRollSaveData>,
                         public EventWinList<LuckyRollRecordListItem> {
public:
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr int32_t GuaranteedRewardThreshold = 200;
    static constexpr int32_t GuaranteedRewardThreshold2 = 200;
    static constexpr int32_t RewardInfoListCount = 10;
    static constexpr const char* kSkinChoiceKeyFormat = "{0}_slot_{1}";

    static const LuckyRollEdition& EditionOf(EEventType eventType);
    static bool IsLuckyRollEventType(EEventType eventType);
    // "luckyroll_s3_slot_5": a slot's skin choice in a season of an edition.
    static std::string SkinChoiceKey(EEventType eventType, int32_t seasonNumber, int32_t slotIndex);

    LuckyRollManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the manager into that season of that edition; cheap and repeatable (called every
    // second while the edition runs). Keeps the edition it runs while that one is active.
    engine::Task<> PrepareForSeasonAsync(int32_t seasonNumber, EEventType eventType);
    EEventType ActiveEventType() const { return _activeEventType; }
    const LuckyRollEdition& ActiveEdition() const { return EditionOf(_activeEventType); }

    // The loaded record of the edition served, or a new empty one that is not kept.
    engine::Task<> LoadFromSaveDataAsync(std::shared_ptr<LuckyRollSaveData> data);

    // None while a service is missing.
    LuckyRollQuestService* QuestService() { return _questService.get(); }
    LuckyRollShopService* ShopService() { return _shopService.get(); }
    LuckyRollPassService* PassService() { return _passService.get(); }
    LuckyRollRouletteService* RouletteService() { return _rouletteService.get(); }

    // Spin counters.
    void AddTicketUsage(int32_t amount);

    // The guaranteed reward, due every 200 tickets.
    bool CanClaimGuaranteedReward() const;
    int32_t GetRemainingSpinsForGuaranteed() const;
    int32_t GetGuaranteedRewardThreshold() const { return CurrentGuaranteedRewardThreshold(); }
    int32_t CurrentGuaranteedRewardThreshold() const;
    bool ClaimGuaranteedReward(ECurrencyType& claimedRewardType, int32_t& claimedRewardAmount);
    bool ClaimGuaranteedReward();
    void CheckAndSetGuaranteedRewardPending();
    void ResetGuaranteedProgressOnHeroSkin();
    bool IsHeroSkinBox(int32_t rewardBoxId) const;
    ECurrencyType GetGuaranteedSkinSelection() const;
    bool HasGuaranteedSkinSelection() const;
    void SetGuaranteedSkinSelection(ECurrencyType skinType);
    void ValidateGuaranteedSkinSelection();

    // Seasonal flags.
    bool HasUnclaimedPreviousSeasonReward() const;
    void ClaimPreviousSeasonReward();

    // The skip setting, kept on the device per edition.
    bool IsSkipAnimationEnabled() const;
    void SetSkipAnimationEnabled(bool enabled);

    // The season's notable wins.
    engine::Task<> GetRewardInfoListAsync();
    engine::Task<> SendGuaranteedRewardRecordAsync(ECurrencyType rewardType, int32_t rewardAmount);
    // A jackpot of the roulette, recorded without waiting.
    engine::Task<> RecordSpinResultAsync(RouletteSpinResult result);

    // The badge check of the edition served.
    void RefreshEventBadges();

    // Whether the last load step read the record (or learnt there is none); for tests.

private:
    friend class TicketEventFace<LuckyRollManager, LuckyRollSaveData>;

    void OnApplicationPause(bool paused) override;
    LuckyRollSaveData* Record() const { return _core.Get(); }
    void HandleSeasonChange(int32_t newSeason);
    void EnsureSeasonConsistency(int32_t seasonNumber);
    void ResetForNewSeason(int32_t newSeason);
    void ClearSkinBoxSelections(int32_t oldSeason);
    void InitializeServicesIfNeeded();
    void CleanupServices();
    void PerformDailyReset();
    bool IsGuaranteedSelectionInAnyBox(ECurrencyType choice) const;
    LuckyRollRecordRequest MakeRecordRequest() const;

    EEventType _activeEventType = EEventType::LuckyRoll;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ShopManager> _shopManager;
    EventManagerCore<LuckyRollSaveData> _core;
    std::unique_ptr<LuckyRollRouletteService> _rouletteService;
    std::unique_ptr<LuckyRollQuestService> _questService;
    std::unique_ptr<LuckyRollShopService> _shopService;
    std::unique_ptr<LuckyRollPassService> _passService;
    EventQuestBus _questBus;
};

}  // namespace cb
