// The LuckyMinion event: a ticket board of minion pieces and items with progress rewards, the
// featured minion's pieces guaranteed after 200 tickets without its jackpot, quests, a pass and a
// ticket shop. The manager keeps the record, follows the calendar's seasons and checks the server
// day; its four services are made at the first season preparation.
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
#include "events/lucky_minion/lucky_minion_records.h"
#include "events/lucky_minion/lucky_minion_roulette_service.h"
#include "events/lucky_minion/lucky_minion_services.h"
#include "player/currency/currency_type.h"
#include "server/server_response.h"
#include "server/services/draw_records.h"

namespace cb {

class CurrencyManager;
class MinionManager;
class ServerManager;

class LuckyMinionManager : public BaseManager,
                           public TicketEventFace<LuckyMinionManager, LuckyMinionSaveData>,
                           public EventWinList<LuckyMinionRecordListItem> {
public:
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr int32_t GuaranteedRewardThreshold = 200;
    static constexpr int32_t GuaranteedRewardAmount = 20;
    static constexpr int32_t FallbackTargetMinionId = 2102;
    static constexpr int32_t RewardInfoListCount = 10;
    static constexpr const char* SkipAnimationKey = "LuckyMinion_SkipAnimation";
    static constexpr const char* PassProductId = "cb_pass_luckyminion_2";
    static constexpr const char* kNoServer = "ServerManager is null";

    LuckyMinionManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the manager into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t seasonNumber);
    void HandleSeasonChange(int32_t newSeason) { ResetForNewSeason(newSeason); }
    void EnsureSeasonConsistency(int32_t seasonNumber);

    engine::Task<> LoadFromSaveDataAsync(std::shared_ptr<LuckyMinionSaveData> data);

    // None while a service is missing.
    LuckyMinionQuestService* QuestService() { return _questService.get(); }
    LuckyMinionShopService* ShopService() { return _shopService.get(); }
    LuckyMinionPassService* PassService() { return _passService.get(); }
    LuckyMinionRouletteService* RouletteService() { return _rouletteService.get(); }

    // The device's skip setting.
    bool IsSkipAnimationEnabled() const;
    void SetSkipAnimationEnabled(bool enabled);

    // Counts the tickets used; the guarantee falls due at its threshold.
    void AddTicketUsage(int32_t amount);

    // The guaranteed pieces of the featured minion.
    int32_t GetRemainingSpinsForGuaranteed() const;
    // The save record marks a guaranteed reward of the featured minion as pending.
    bool CanClaimGuaranteedReward() const;
    int32_t GetGuaranteedRewardThreshold() const { return GuaranteedRewardThreshold; }
    int32_t GetTargetMinionId() const;
    ECurrencyType GetGuaranteedMinionPieceType() const;
    int32_t GetGuaranteedRewardAmount() const;
    void CheckAndSetGuaranteedRewardPending();
    bool ClaimGuaranteedReward();
    void ResetGuaranteedProgressOnJackpot();

    // The season's notable wins.
    engine::Task<> GetRewardInfoListAsync();
    engine::Task<> SendGuaranteedRewardRecordAsync(ECurrencyType rewardType, int32_t rewardAmount);
    engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> SendLuckyMinionRecordAsync(
        LuckyMinionRecordRequest request);
    // A jackpot of the board, recorded without waiting.
    engine::Task<> RecordSpinResultAsync(RouletteSpinResult result);
    LuckyMinionRecordRequest MakeRecordRequest() const;

    void RefreshEventBadges();

private:
    // Sends one notable win and takes the list that the server answers with, which starts the
    // count of tickets since the last jackpot again; a failed record changes nothing.
    engine::Task<> RecordWinAsync(int32_t selectCount, int32_t spinsSinceLastJackpot,
                                  ECurrencyType rewardType, int32_t rewardAmount, std::string what);
    friend class TicketEventFace<LuckyMinionManager, LuckyMinionSaveData>;

    void OnApplicationPause(bool paused) override;
    LuckyMinionSaveData* Record() const { return _core.Get(); }
    EventManagerHooks CoreHooks();
    void ResetForNewSeason(int32_t newSeason);
    void InitializeServicesIfNeeded();
    void CleanupServices();
    void PerformDailyReset();

    engine::Ref<ServerManager> _serverManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<MinionManager> _minionManager;
    EventManagerCore<LuckyMinionSaveData> _core;
    std::unique_ptr<LuckyMinionRouletteService> _rouletteService;
    std::unique_ptr<LuckyMinionQuestService> _questService;
    std::unique_ptr<LuckyMinionShopService> _shopService;
    std::unique_ptr<LuckyMinionPassService> _passService;
    EventQuestBus _questBus;
};

}  // namespace cb
