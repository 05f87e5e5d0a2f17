// The CurtainCall event: a rock-paper-scissors mini game with reward roulettes, event points and
// a season ranking on the server, a three-track pass, quests, progress rewards and packages. The
// manager keeps the record and its saving, enters the seasons on the server, settles the previous
// season and owns the six modules, which it initialises while the event runs.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_mini_game_service.h"
#include "events/curtain_call/curtain_call_ranking_service.h"
#include "events/curtain_call/curtain_call_save_data.h"
#include "events/curtain_call/curtain_call_services.h"
#include "events/kit/event_save_debounce.h"
#include "events/schedule/event_schedule_rows.h"
#include "server/server_response.h"
#include "server/services/curtain_call_records.h"

namespace cb {

class EventScheduleManager;
class SaveDataManager;
class ServerManager;
struct EventScheduleEndedEventData;
struct TimeEventData;

// A row of the ranking reward table: the band from `rank` up to the next row's rank.
struct CurtainCallRankingDataSO {
    int32_t rank = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    int32_t rewardFrameId = 0;  // a permanent profile frame; 0: none
    int32_t minEventPoint = 0;
    FIELDS(rank, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type, rank3Count,
           rewardFrameId, minEventPoint)
};

using CurtainCallRewardMap = engine::OrderedMap<ECurrencyType, int32_t>;

struct CurtainCallPrevSeasonClaimResult {
    bool Success = false;
    CurtainCallRewardMap RankingRewards;
    CurtainCallRewardMap ProgressRewards;
    CurtainCallRewardMap TotalRewards;
};

class CurtainCallManager : public BaseManager {
public:
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr const char* RankingDataPath = "ScriptableObjects/CurtainCallRankingData";
    static constexpr float kToastSeconds = 1.0f;

    CurtainCallManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- activation
    void SetEventActive(bool isActive);
    bool IsEventActive() const { return _isEventActive; }
    int32_t CurrentSeasonId() const { return _currentSeasonId; }
    const std::string& RankingUnlockAt() const { return _rankingUnlockAt; }
    const std::optional<CurtainCallRankData>& PreviousSeasonRankingInfo() const {
        return _previousSeasonRankingInfo;
    }
    // None before the first activation.
    CurtainCallRankingService* RankingService() { return _rankingService.Get(); }
    CurtainCallMiniGameService* MiniGameService() { return _miniGameService.Get(); }
    CurtainCallQuestService* QuestService() { return _questService.Get(); }
    CurtainCallShopService* ShopService() { return _shopService.Get(); }
    CurtainCallPassService* PassService() { return _passService.Get(); }
    CurtainCallProgressService* ProgressService() { return _progressService.Get(); }

    // ---- the record
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<CurtainCallSaveData> GetSaveData() const;
    // The loaded record; none before the load.
    std::shared_ptr<CurtainCallSaveData> CurrentRecord() const { return _saveData; }
    engine::Task<> LoadFromSaveDataAsync(std::shared_ptr<CurtainCallSaveData> data);
    // Completes once the coalesced write that holds this request was handed over; fails with its
    // error.
    engine::Task<> SaveAsync(bool parallel);
    void RequestSave() { SaveAsync(false).Forget(); }
    engine::Task<> SaveImmediateAsync(bool parallel);
    void EnsureDailyResetConsistency();

    // ---- seasons
    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterEventAsync(int32_t previousSeasonId,
                                                                        int32_t currentSeasonId);
    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterEventSilentAsync(int32_t previousSeasonId,
                                                                              int32_t currentSeasonId);
    // Enters the row's season on the server once per season; cheap and repeatable.
    engine::Task<> TryEnterFromScheduleAsync(EventScheduleRef schedule);
    engine::Task<> ResetSeasonWithoutRewardAsync(int32_t seasonId, int32_t currentSeasonId);
    // The season in play: the entered one, else the running schedule's, else the last entered.
    int32_t ResolveSeasonId() const;

    // ---- the previous season
    bool HasUnclaimedPreviousSeasonReward() const;
    engine::Task<bool> CheckUnclaimedRewardsAsync();
    void ShowUnclaimedRewardPopup();
    engine::Task<CurtainCallPrevSeasonClaimResult> ClaimPreviousSeasonRewardAsync();
    // The ranking reward rows by rank; empty when the table did not load.
    const std::vector<CurtainCallRankingDataSO>& GetRankingRewardList();
    std::optional<CurtainCallRankingDataSO> GetRankingRewardDataForRank(int32_t rank, int32_t point);

    void UseRankingRowsForTest(std::vector<CurtainCallRankingDataSO> rows);

private:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    std::array<CurtainCallModuleBase*, 6> Modules() const;
    void HandleEventScheduleEnded(const EventScheduleEndedEventData& data);
    void OnDailyReset(const TimeEventData& data);
    engine::Task<> LoadOrCreateSaveDataAsync();
    engine::Task<> DoSaveAsync(bool parallel);
    void InitializeModules();
    void CleanupModules();
    void Activate();
    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterAsync(int32_t previousSeasonId,
                                                                   int32_t currentSeasonId, bool silent);
    void ApplyEnterResponse(const CurtainCallEnterResponse* data);
    void ApplyPreviousSeasonRanking(const std::optional<CurtainCallRankData>& info);
    void ResetSeasonDataAfterPrevReward();
    engine::Task<CurtainCallRewardMap> ClaimPreviousSeasonRankingRewardsAsync();
    void LogPrevSeasonRewardResult(const CurtainCallRewardMap& total, const CurtainCallRewardMap& ranking,
                                   const CurtainCallRewardMap& progress);
    static void RefreshEntryBadges();

    bool _isEventActive = false;
    int32_t _currentSeasonId = 0;
    std::string _rankingUnlockAt;
    int32_t _lastEnterPreviousSeasonId = 0;
    std::optional<CurtainCallRankData> _previousSeasonRankingInfo;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    std::shared_ptr<CurtainCallSaveData> _saveData;
    engine::Ref<CurtainCallRankingService> _rankingService;
    engine::Ref<CurtainCallMiniGameService> _miniGameService;
    engine::Ref<CurtainCallQuestService> _questService;
    engine::Ref<CurtainCallShopService> _shopService;
    engine::Ref<CurtainCallPassService> _passService;
    engine::Ref<CurtainCallProgressService> _progressService;
    std::vector<CurtainCallRankingDataSO> _rankingRewardList;
    bool _isSeasonResetInProgress = false;
    bool _isEnterInProgress = false;
    bool _isRewardCheckOnlyMode = false;
    // The last applied enter reply started a season reset, which stamps the season itself.
    bool _enterStartedReset = false;
    EventSaveDebounce _saves;
};

}  // namespace cb
