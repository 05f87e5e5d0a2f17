// The LuckyCapsule event: a ticket roulette (the capsule machine) with progress rewards, a
// guaranteed skin every 200 tickets, a ticket shop and a shared list of notable wins.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/kit/event_manager_core.h"
#include "events/kit/event_manager_face.h"
#include "events/kit/event_win_list.h"
#include "events/lucky_capsule/lucky_capsule_records.h"
#include "events/lucky_capsule/lucky_capsule_roulette_service.h"
#include "events/lucky_capsule/lucky_capsule_services.h"
#include "player/currency/currency_type.h"
#include "server/services/draw_records.h"

namespace cb {

class CurrencyManager;
class ServerManager;
class ShopManager;

class LuckyCapsuleManager : public BaseManager,
                            public TicketEventFace<LuckyCapsuleManager, LuckyCapsuleSaveData>,
                            public EventWinList<LuckyRollRecordListItem> {
public:
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr int32_t GuaranteedCapsuleSpinsThreshold = 200;
    static constexpr int32_t RewardInfoListCount = 10;
    static constexpr const char* kGuaranteedSelectionKey = "luckycapsule_guaranteed_selection";
    // The skin choice of a slot; the capsule's keys carry no season.
    static constexpr const char* kSkinChoicePrefix = "luckycapsule";

    LuckyCapsuleManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the manager into that season; cheap and repeatable, complete when it returns.
    engine::Task<> PrepareForSeasonAsync(int32_t seasonNumber);

    // Either may be missing.
    LuckyCapsuleShopService* ShopService() { return _shopService.get(); }
    LuckyCapsuleRouletteService* RouletteService() { return _rouletteService.get(); }

    void AddTicketUsage(int32_t amount);

    // The guaranteed skin: claimable while 200 tickets stand counted.
    bool CanClaimGuaranteedReward() const;
    int32_t GetRemainingSpinsForGuaranteed() const;
    ECurrencyType GetGuaranteedSkinSelection() const;
    void SetGuaranteedSkinSelection(ECurrencyType type);
    bool ClaimGuaranteedReward();
    void ResetGuaranteedProgressOnJackpot();
    void ResetGuaranteedProgress() { ResetGuaranteedProgressOnJackpot(); }
    bool IsJackpotReward(int32_t rewardBoxId) const;

    void RefreshEventBadges();

    // The skip setting, kept in the record.
    bool IsSkipAnimationEnabled() const;
    void SetSkipAnimationEnabled(bool enabled);

    // The season's notable wins.
    engine::Task<> GetRewardInfoListAsync();
    engine::Task<> SendGuaranteedRewardRecordAsync(ECurrencyType rewardType);
    engine::Task<> RecordSpinResultAsync(RouletteSpinResult result);

private:
    friend class TicketEventFace<LuckyCapsuleManager, LuckyCapsuleSaveData>;

    void OnApplicationPause(bool paused) override;
    LuckyCapsuleSaveData* Record() const { return _core.Get(); }
    void ResetForNewSeason(int32_t newSeason);
    void OnNewDay();
    LuckyCapsuleRecordRequest MakeRecordRequest() const;

    engine::Ref<ServerManager> _serverManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<ShopManager> _shopManager;
    EventManagerCore<LuckyCapsuleSaveData> _core;
    std::unique_ptr<LuckyCapsuleRouletteService> _rouletteService;
    std::unique_ptr<LuckyCapsuleShopService> _shopService;
};

}  // namespace cb
