// The guild's daily missions: the client counts progress from the game's events so that screens
// and badges react at once, reports the counts to the server in batches (a second after the last
// increment, at the latest five after the first), and takes the server's status of the day whenever
// it fetches it. Claims grant the rewards and raise the guild's quest EXP.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_tables.h"
#include "server/services/guild_records.h"

namespace cb {

enum class EDailyQuestCondition : int32_t;
struct CurrencyChangedEventData;
struct EnemyEventData;
struct GachaDrawEventData;
struct RaceTowerRewardClaimedEventData;
struct StageEventData;

class GuildQuestModule : public engine::Object {
public:
    static constexpr double DEBOUNCE_SECONDS = 1.0;
    static constexpr double MAX_PENDING_SECONDS = 5.0;

    engine::Task<> InitializeAsync();
    void Cleanup();

    int32_t TotalExp() const { return _totalExp; }
    const std::vector<const ClanQuestDataData*>& ActiveQuests() const { return _activeOrdered; }
    const std::vector<const ClanQuestProgressDataData*>& ProgressAll() const { return _progressOrdered; }
    // Today's missions and the progress tiers, in order.
    std::vector<const ClanQuestDataData*> ActiveOrdered() const { return _activeOrdered; }
    std::vector<const ClanQuestProgressDataData*> ProgressOrdered() const { return _progressOrdered; }
    // The module holds the server's status of the day.
    bool IsStatusLoaded() const { return _serverDailyKey.has_value() && !_serverDailyKey->empty(); }
    bool IsCacheFresh() const { return IsStatusLoaded(); }
    engine::Task<bool> EnsureFreshAsync(bool skipQueueWait);
    // Sends what is pending, then fetches and applies the day's status; completes with success.
    engine::Task<bool> RefreshStatusAsync(bool skipQueueWait);
    void InvalidateCache();

    const ClanQuestDataData* GetByQuestId(int32_t questId) const;
    const std::vector<const ClanQuestDataData*>& GetByCondition(EDailyQuestCondition condition) const;
    const ClanQuestProgressDataData* GetProgressByIndex(int32_t index) const;
    int32_t GetMaxRequiredExp() const;
    int32_t GetRouteType(int32_t questId) const;
    int32_t GetProgress(int32_t questId) const;
    bool IsQuestClaimed(int32_t questId) const { return _claimedQuests.contains(questId); }
    bool IsProgressTierClaimed(int32_t tierIndex) const { return _claimedProgressTiers.contains(tierIndex); }
    bool IsQuestCompleted(const ClanQuestDataData& row) const;

    void IncrementProgress(EDailyQuestCondition condition, int32_t amount);
    void CheckIncrementDebounce();
    void Tick(float) { CheckIncrementDebounce(); }
    engine::Task<bool> ClaimQuestRewardAsync(int32_t questId);
    engine::Task<bool> ClaimProgressRewardAsync(int32_t tierIndex);

    // The conditions the server counts from the guild's own operations.
    static bool IsInternalCondition(EDailyQuestCondition condition);

    // The second half of a refresh: the day's status as the server sent it replaces the counts. A
    // status of the day already loaded that differs goes to the crash reports first.
    void ApplyStatusResponse(const GuildQuestStatusResponse& status);
    // The answer to a progress report: the quests it lists take the server's counts.
    void ApplyIncrementReply(EDailyQuestCondition condition, const GuildQuestIncrementResponse& reply);

private:
    void LoadCatalogs();
    void SubscribeExternalTriggers();
    void UnsubscribeExternalTriggers();
    bool IsConditionBlocked(EDailyQuestCondition condition) const;
    void ReportStatusMismatch(const GuildQuestStatusResponse& status) const;
    engine::Task<> FlushPendingProgressAsync();
    engine::Task<> FlushPendingInternalAsync();
    void PutBack(const std::map<EDailyQuestCondition, int32_t>& amounts);
    static void GrantRewards(ECurrencyType type, int32_t amount, ECurrencyType type2, int32_t amount2);

    void OnChipRefined();
    void OnStageStartedForGuild(const StageEventData& data);
    void OnPunchKingChallengeUsed();
    void OnRaceTowerRewardClaimed(const RaceTowerRewardClaimedEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnEnemyDied(const EnemyEventData& data);
    void OnGachaDrawn(const GachaDrawEventData& data);
    void OnDoubleRewardClaimed();

    std::vector<ClanQuestDataData> _questRows;
    std::vector<ClanQuestProgressDataData> _progressRows;
    std::map<int32_t, const ClanQuestDataData*> _questByID;
    std::map<EDailyQuestCondition, std::vector<const ClanQuestDataData*>> _questByCondition;
    std::vector<const ClanQuestDataData*> _activeOrdered;
    std::map<int32_t, const ClanQuestProgressDataData*> _progressByIndex;
    std::vector<const ClanQuestProgressDataData*> _progressOrdered;

    std::map<int32_t, int32_t> _questProgress;
    std::map<int32_t, bool> _questCompleted;
    std::set<int32_t> _claimedQuests;
    std::set<int32_t> _claimedProgressTiers;
    int32_t _totalExp = 0;
    std::optional<std::string> _serverDailyKey;
    std::optional<std::string> _invalidatedDailyKey;
    std::map<EDailyQuestCondition, int32_t> _pendingProgress;
    double _lastIncrementAt = 0;
    double _firstPendingAt = 0;
    bool _isFlushing = false;
    bool _isInitialized = false;
};

}  // namespace cb
