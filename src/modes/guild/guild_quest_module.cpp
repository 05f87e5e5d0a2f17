/*
 * Counts a guild member's daily quests on the client and keeps those counts in step with the
 * server. Game events reach the On... handlers, which feed IncrementProgress; it raises the local
 * count at once and gathers the amounts per condition until a debounce check or a status refresh
 * sends them. Server replies then overwrite the local counts, and a full status replaces the whole
 * day's state. Daily keys tell replies of a day that was invalidated from those of the new one.
 * Claims ask the server first, then grant the reward locally and raise events. InitializeAsync
 * must run before counting has an effect, since the quest tables are loaded there.
 */
#include "modes/guild/guild_quest_module.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/time.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/outside_world.h"
#include "engine/values/composite_format.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"

namespace cb {
namespace {

using Condition = EDailyQuestCondition;

// Both ends belong to the range: stages 4000 and 4999 count, 5000 does not.
constexpr int32_t kHordeStages[] = {4000, 4999};
constexpr int32_t kArkStages[] = {6000, 6999};

// Lives as long as the program, so GetByCondition can return a reference even for a condition
// without quests.
const std::vector<const ClanQuestDataData*> kNoQuests;

bool InRange(int32_t id, const int32_t (&range)[2]) { return id >= range[0] && id <= range[1]; }

// Three things must hold: an answer arrived, it carries no error, and it has data. Callers
// dereference reply->data right after this check, so none of the three can be dropped. The flush
// tests for a missing answer separately, because that case is retried and a refusal is not.
template <class T>
bool Succeeded(const ServerReply<T>& reply) {
    return reply && !reply->hasError && reply->data;
}

}  // namespace

// Progress on these conditions is raised locally but never put into the batch for the server. The
// local count stands until the next status overwrites it.
bool GuildQuestModule::IsInternalCondition(Condition condition) {
    return condition == Condition::ClanChat || condition == Condition::ClanContribution ||
           condition == Condition::ClanShopPurchase;
}

// The flag keeps a second call from subscribing the handlers twice, which could count each event
// double. The tables are loaded before the handlers are attached, because a condition without rows
// is dropped by IncrementProgress.
engine::Task<> GuildQuestModule::InitializeAsync() {
    if (_isInitialized) co_return;
    LoadCatalogs();
    _isInitialized = true;
    SubscribeExternalTriggers();
}

// Unsubscribes first so that no event is counted into half-cleared state. The rows and the lookups
// that point into them must be emptied together. Amounts still pending are discarded here, not
// sent; a caller that wants them reported has to flush beforehand. Resetting _isInitialized lets
// InitializeAsync run again.
void GuildQuestModule::Cleanup() {
    UnsubscribeExternalTriggers();
    _questRows.clear();
    _progressRows.clear();
    _questByID.clear();
    _questByCondition.clear();
    _activeOrdered.clear();
    _progressByIndex.clear();
    _progressOrdered.clear();
    _questProgress.clear();
    _questCompleted.clear();
    _claimedQuests.clear();
    _claimedProgressTiers.clear();
    _pendingProgress.clear();
    _totalExp = 0;
    _lastIncrementAt = 0;
    _firstPendingAt = 0;
    _serverDailyKey.reset();
    _invalidatedDailyKey.reset();
    _isFlushing = false;
    _isInitialized = false;
}

// The lookups hold pointers into _questRows and _progressRows, so they are cleared before the rows
// are replaced and rebuilt after both tables are in place. Adding or removing rows later would
// leave those pointers dangling.
void GuildQuestModule::LoadCatalogs() {
    _questByID.clear();
    _questByCondition.clear();
    _activeOrdered.clear();
    _progressByIndex.clear();
    _progressOrdered.clear();
    _questRows = ReadGuildRows<ClanQuestDataData>(
        "ClanQuestData",
        GuildDataLoader::LoadJson("ClanQuestData", StaticTables::PackedJsonPath("ClanQuestData")));
    _progressRows = ReadGuildRows<ClanQuestProgressDataData>(
        "ClanQuestProgressData",
        GuildDataLoader::LoadJson("ClanQuestProgressData",
                                  StaticTables::PackedJsonPath("ClanQuestProgressData")));
    for (const ClanQuestDataData& row : _questRows) {
        _questByID[row.questID] = &row;
        // Inactive rows are indexed here and by ID too, so they still gather progress; isActive
        // decides just the membership of _activeOrdered.
        _questByCondition[static_cast<Condition>(row.questCondition)].push_back(&row);
        if (row.isActive) _activeOrdered.push_back(&row);
    }
    std::sort(_activeOrdered.begin(), _activeOrdered.end(),
              [](const ClanQuestDataData* a, const ClanQuestDataData* b) { return a->questID < b->questID; });
    for (const ClanQuestProgressDataData& row : _progressRows) {
        _progressByIndex[row.index] = &row;
        _progressOrdered.push_back(&row);
    }
    // GetMaxRequiredExp relies on this order, as it reads the last element.
    std::sort(_progressOrdered.begin(), _progressOrdered.end(),
              [](const ClanQuestProgressDataData* a, const ClanQuestProgressDataData* b) {
                  return a->index < b->index;
              });
}

// Each line here needs its twin in UnsubscribeExternalTriggers with the same event and handler; a
// handler left attached would still be called after Cleanup.
void GuildQuestModule::SubscribeExternalTriggers() {
    using E = GameEventType;
    EventManager::Subscribe(E::ChipRefinementCompleted, this, &GuildQuestModule::OnChipRefined);
    EventManager::Subscribe(E::StageStarted, this, &GuildQuestModule::OnStageStartedForGuild);
    EventManager::Subscribe(E::PunchKingChallengeUsed, this, &GuildQuestModule::OnPunchKingChallengeUsed);
    EventManager::Subscribe(E::RaceTowerRewardClaimed, this, &GuildQuestModule::OnRaceTowerRewardClaimed);
    EventManager::Subscribe(E::CurrencyChanged, this, &GuildQuestModule::OnCurrencyChanged);
    EventManager::Subscribe(E::EnemyDied, this, &GuildQuestModule::OnEnemyDied);
    EventManager::Subscribe(E::GachaDrawn, this, &GuildQuestModule::OnGachaDrawn);
    EventManager::Subscribe(E::DoubleRewardClaimed, this, &GuildQuestModule::OnDoubleRewardClaimed);
}

void GuildQuestModule::UnsubscribeExternalTriggers() {
    using E = GameEventType;
    EventManager::Unsubscribe(E::ChipRefinementCompleted, this, &GuildQuestModule::OnChipRefined);
    EventManager::Unsubscribe(E::StageStarted, this, &GuildQuestModule::OnStageStartedForGuild);
    EventManager::Unsubscribe(E::PunchKingChallengeUsed, this, &GuildQuestModule::OnPunchKingChallengeUsed);
    EventManager::Unsubscribe(E::RaceTowerRewardClaimed, this, &GuildQuestModule::OnRaceTowerRewardClaimed);
    EventManager::Unsubscribe(E::CurrencyChanged, this, &GuildQuestModule::OnCurrencyChanged);
    EventManager::Unsubscribe(E::EnemyDied, this, &GuildQuestModule::OnEnemyDied);
    EventManager::Unsubscribe(E::GachaDrawn, this, &GuildQuestModule::OnGachaDrawn);
    EventManager::Unsubscribe(E::DoubleRewardClaimed, this, &GuildQuestModule::OnDoubleRewardClaimed);
}

// ---- the tables ----

const ClanQuestDataData* GuildQuestModule::GetByQuestId(int32_t questId) const {
    auto found = _questByID.find(questId);
    return found == _questByID.end() ? nullptr : found->second;
}

// The returned reference points into the lookup, so it must not be kept across LoadCatalogs or
// Cleanup.
const std::vector<const ClanQuestDataData*>& GuildQuestModule::GetByCondition(Condition condition) const {
    auto found = _questByCondition.find(condition);
    return found == _questByCondition.end() ? kNoQuests : found->second;
}

const ClanQuestProgressDataData* GuildQuestModule::GetProgressByIndex(int32_t index) const {
    auto found = _progressByIndex.find(index);
    return found == _progressByIndex.end() ? nullptr : found->second;
}

// Takes the tier with the highest index, not the highest requirement; the two agree as long as
// requiredTickets grows with the index. Without tiers the result is 0.
int32_t GuildQuestModule::GetMaxRequiredExp() const {
    return _progressOrdered.empty() ? 0 : _progressOrdered.back()->requiredTickets;
}

// Returns -1 for an unknown quest, to keep it apart from a route value of 0.
int32_t GuildQuestModule::GetRouteType(int32_t questId) const {
    const ClanQuestDataData* row = GetByQuestId(questId);
    return row ? row->acquisitionRouteTypes : -1;
}

int32_t GuildQuestModule::GetProgress(int32_t questId) const {
    auto found = _questProgress.find(questId);
    return found == _questProgress.end() ? 0 : found->second;
}

// A stored flag wins over the count in both directions: if the server said "not completed" at 10
// of 10, the quest is not completed. Without a flag the count decides, and reaching the target
// exactly is enough.
bool GuildQuestModule::IsQuestCompleted(const ClanQuestDataData& row) const {
    if (auto found = _questCompleted.find(row.questID); found != _questCompleted.end()) return found->second;
    return GetProgress(row.questID) >= row.targetValue;
}

// One completed quest is enough to block the condition, even if others of the same condition are
// still open.
bool GuildQuestModule::IsConditionBlocked(Condition condition) const {
    const auto& quests = GetByCondition(condition);
    return std::any_of(quests.begin(), quests.end(),
                       [this](const ClanQuestDataData* q) { return IsQuestCompleted(*q); });
}

// ---- counting ----

void GuildQuestModule::IncrementProgress(Condition condition, int32_t amount) {
    if (amount < 1) return;
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->HasGuild()) return;
    // After a daily reset the old day's completions block nothing.
    if (!_invalidatedDailyKey && IsConditionBlocked(condition)) return;
    const auto& quests = GetByCondition(condition);
    if (quests.empty()) return;
    bool changed = false;
    for (const ClanQuestDataData* quest : quests) {
        const int32_t current = GetProgress(quest->questID);
        // The sum is made in 64 bits because a spent currency amount can be as large as INT32_MAX;
        // the cap brings it back into the 32-bit range before the cast.
        const int64_t next = std::min<int64_t>(quest->targetValue, static_cast<int64_t>(current) + amount);
        if (next == current) continue;
        _questProgress[quest->questID] = static_cast<int32_t>(next);
        if (next >= quest->targetValue) _questCompleted[quest->questID] = true;
        changed = true;
    }
    if (!IsInternalCondition(condition)) {
        const double now = engine::Time::RealTime();
        // Marks the age of the oldest unsent amount, so it is set only when the batch is empty.
        // _lastIncrementAt moves with every amount instead.
        if (_pendingProgress.empty()) _firstPendingAt = now;
        _pendingProgress[condition] += amount;
        _lastIncrementAt = now;
    }
    if (changed)
        EventManager::Dispatch(GameEventType::ClanQuestProgressChanged,
                               ClanQuestProgressChangedMessage{condition});
}

// Sends the batch after a quiet period of DEBOUNCE_SECONDS. Steady events, such as enemy kills,
// would keep pushing that moment back, so a batch older than MAX_PENDING_SECONDS goes out
// regardless. A _firstPendingAt of 0 means that no age is known.
void GuildQuestModule::CheckIncrementDebounce() {
    if (_pendingProgress.empty() || _isFlushing) return;
    const double now = engine::Time::RealTime();
    const bool overdue = _firstPendingAt > 0 && now - _firstPendingAt >= MAX_PENDING_SECONDS;
    if (overdue || now - _lastIncrementAt >= DEBOUNCE_SECONDS) FlushPendingInternalAsync().Forget();
}

// Adds to the batch instead of replacing it, because new amounts may have been counted while the
// report was under way. If those already set _firstPendingAt it is kept; otherwise the waiting
// time starts anew. _lastIncrementAt is left alone, as nothing new was counted.
void GuildQuestModule::PutBack(const std::map<Condition, int32_t>& amounts) {
    for (const auto& [condition, amount] : amounts) _pendingProgress[condition] += amount;
    if (!_pendingProgress.empty() && _firstPendingAt == 0) _firstPendingAt = engine::Time::RealTime();
}

// Returns at once if a flush is already running; it does not wait for that one to finish.
engine::Task<> GuildQuestModule::FlushPendingProgressAsync() {
    if (_pendingProgress.empty() || _isFlushing) co_return;
    co_await FlushPendingInternalAsync();
}

// A report that got no answer at all goes back into the batch: the server counts these conditions
// only from reports, so a dropped amount would be lost for good. An answer that refuses it ends it.
engine::Task<> GuildQuestModule::FlushPendingInternalAsync() {
    if (_isFlushing) co_return;
    _isFlushing = true;
    // Takes the whole batch out before the first await. Amounts counted during the requests land
    // in the emptied map and wait for the next flush, so they are neither lost nor sent twice.
    std::map<Condition, int32_t> batch = std::exchange(_pendingProgress, {});
    _firstPendingAt = 0;
    try {
        auto server = Managers::Find<ServerManager>();
        if (!server) {
            PutBack(batch);
        } else {
            for (auto it = batch.begin(); it != batch.end(); ++it) {
                const auto [condition, amount] = *it;
                if (amount < 1) continue;
                auto reply = co_await server->IncrementGuildQuestProgressAsync(
                    static_cast<int32_t>(condition), amount);
                if (!reply) {
                    // Returns this condition alone to the batch and goes on with the rest, so one
                    // unanswered report does not hold up the others.
                    PutBack({{condition, amount}});
                    continue;
                }
                if (Succeeded(reply)) ApplyIncrementReply(condition, *reply->data);
            }
        }
    } catch (...) {
        // The flag must be cleared before the exception leaves, or every later flush would return
        // at its first check.
        _isFlushing = false;
        throw;
    }
    _isFlushing = false;
}

// Overwrites the local counts with the server's for the quests it lists; quests not listed keep
// theirs.
void GuildQuestModule::ApplyIncrementReply(Condition condition, const GuildQuestIncrementResponse& reply) {
    // A count for the day that is over changes nothing of the new one.
    if (_invalidatedDailyKey && !reply.daily_key.empty() && reply.daily_key == *_invalidatedDailyKey) return;
    // A reply without its list of changed quests changes nothing, not even the after-reset state.
    if (!reply.updated) return;
    for (const GuildQuestIncrementUpdatedItem& item : *reply.updated) {
        _questProgress[item.questID] = item.progress;
        _questCompleted[item.questID] = item.completed;
    }
    // A key that gets this far differs from the invalidated one, so the new day has begun on the
    // server and completed quests may block counting again. A reply with an empty key is applied
    // but proves no new day, so the state stays.
    if (_invalidatedDailyKey && !reply.daily_key.empty()) _invalidatedDailyKey.reset();
    EventManager::Dispatch(GameEventType::ClanQuestProgressChanged,
                           ClanQuestProgressChangedMessage{condition});
}

// ---- the day's status ----

engine::Task<bool> GuildQuestModule::EnsureFreshAsync(bool skipQueueWait) {
    if (IsStatusLoaded()) co_return true;
    co_return co_await RefreshStatusAsync(skipQueueWait);
}

// Pending amounts are sent before the status is requested, because the status replaces all local
// counts and would otherwise come back without them. On failure the local state stays as it was
// and the result is false.
engine::Task<bool> GuildQuestModule::RefreshStatusAsync(bool skipQueueWait) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    co_await FlushPendingProgressAsync();
    auto reply = co_await server->GetGuildQuestStatusAsync(skipQueueWait);
    if (!Succeeded(reply)) co_return false;
    ApplyStatusResponse(*reply->data);
    co_return true;
}

// Replaces the day's state as a whole: anything the status does not list is forgotten, claims
// included. The events go out last, so listeners read the finished state, and the experience event
// is sent only if the total changed.
void GuildQuestModule::ApplyStatusResponse(const GuildQuestStatusResponse& status) {
    // Must run before the clearing below, since it compares the old local state with the new
    // status. With different keys the counts belong to different days and a difference is
    // expected.
    if (IsStatusLoaded() && *_serverDailyKey == status.daily_key) ReportStatusMismatch(status);
    const int32_t before = _totalExp;
    _questProgress.clear();
    _questCompleted.clear();
    _claimedQuests.clear();
    _claimedProgressTiers.clear();
    _serverDailyKey = status.daily_key;
    _totalExp = std::max(0, status.progress_exp);
    _invalidatedDailyKey.reset();
    for (const GuildQuestStatusItem& item : status.quests) {
        _questProgress[item.questID] = item.progress;
        _questCompleted[item.questID] = item.completed;
        if (item.claimed) _claimedQuests.insert(item.questID);
    }
    for (const GuildQuestProgressStage& stage : status.progress_stages)
        if (stage.claimed) _claimedProgressTiers.insert(stage.index);
    EventManager::Dispatch(GameEventType::ClanQuestStatusRefreshed, ClanQuestStatusRefreshedMessage{});
    if (_totalExp != before)
        EventManager::Dispatch(GameEventType::ClanQuestExpChanged, ClanQuestExpChangedMessage{_totalExp});
}

// Collects each difference as a pair, c for the local value and s for the server's: a local count
// of 5 against 4 for quest 3 gives "q3.progress(c=5,s=4); ". Only entries named by the status are
// compared, so a quest known just locally is not reported. Nothing is logged when all agree.
void GuildQuestModule::ReportStatusMismatch(const GuildQuestStatusResponse& status) const {
    std::string text;
    if (_totalExp != status.progress_exp)
        text += fmt::format("totalExp(c={},s={}); ", _totalExp, status.progress_exp);
    for (const GuildQuestStatusItem& item : status.quests) {
        if (GetProgress(item.questID) != item.progress)
            text += fmt::format("q{}.progress(c={},s={}); ", item.questID, GetProgress(item.questID),
                                item.progress);
        // Reads the stored flag directly, not IsQuestCompleted, which would derive an answer from
        // the count when no flag exists; here a missing flag counts as false.
        auto stored = _questCompleted.find(item.questID);
        const bool completed = stored != _questCompleted.end() && stored->second;
        if (completed != item.completed)
            text += fmt::format("q{}.completed(c={},s={}); ", item.questID, completed, item.completed);
        if (IsQuestClaimed(item.questID) != item.claimed)
            text += fmt::format("q{}.claimed(c={},s={}); ", item.questID, IsQuestClaimed(item.questID),
                                item.claimed);
    }
    for (const GuildQuestProgressStage& stage : status.progress_stages)
        if (IsProgressTierClaimed(stage.index) != stage.claimed)
            text += fmt::format("tier{}.claimed(c={},s={}); ", stage.index,
                                IsProgressTierClaimed(stage.index), stage.claimed);
    if (text.empty()) return;
    try {
        engine::OutsideWorld::CrashReports().Log(engine::Compose(
            "[GuildQuest] 클라/서버 진행도 불일치 (daily_key={0}): {1}", status.daily_key, text));
    } catch (const std::exception&) {
        // A report that cannot be written changes nothing of the status.
    }
}

// Forgets the day's state until the next status arrives. Pending amounts are handed to a flush,
// not cleared with the rest. No event is raised here.
void GuildQuestModule::InvalidateCache() {
    FlushPendingProgressAsync().Forget();
    // Has to be saved before _serverDailyKey is reset below. It lets ApplyIncrementReply recognise
    // late answers for the old day and lets IncrementProgress count past old completions. If no
    // status was loaded, there is no key to remember.
    _invalidatedDailyKey = _serverDailyKey;
    _questProgress.clear();
    _questCompleted.clear();
    _claimedQuests.clear();
    _claimedProgressTiers.clear();
    _totalExp = 0;
    _serverDailyKey.reset();
}

// ---- claims ----

void GuildQuestModule::GrantRewards(ECurrencyType type, int32_t amount, ECurrencyType type2,
                                    int32_t amount2) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    if (amount > 0) wallet->ModifyCurrency(type, amount, false, false);
    if (amount2 > 0) wallet->ModifyCurrency(type2, amount2, false, false);
    wallet->SaveCurrencyDataAsync().Forget();
}

// The local checks spare a request that cannot succeed: unknown quest, already claimed, not
// completed or no server. Nothing local changes until the server has agreed, so after a failure
// the claim can be tried again.
engine::Task<bool> GuildQuestModule::ClaimQuestRewardAsync(int32_t questId) {
    const ClanQuestDataData* row = GetByQuestId(questId);
    auto server = Managers::Find<ServerManager>();
    if (!row || IsQuestClaimed(questId) || !IsQuestCompleted(*row) || !server) co_return false;
    auto reply = co_await server->ClaimGuildQuestMissionAsync(questId);
    if (!Succeeded(reply)) co_return false;
    GrantRewards(row->rewardType, row->rewardAmount, row->rewardType2, row->rewardAmount2);
    _claimedQuests.insert(questId);
    // A total of at least 1 from the server is taken as it is; otherwise the quest's own
    // contribution is added locally. With 40 so far, a contribution of 10 and a reply of 0, the
    // total becomes 50. A negative contribution counts as 0.
    _totalExp = reply->data->progressExp >= 1 ? reply->data->progressExp
                                              : std::max(0, _totalExp + std::max(0, row->contributionExp));
    if (auto guild = Managers::Find<GuildManager>())
        guild->ApplyGuildDocFromResponse(reply->data->guild, reply->data->leveledUp);
    EventManager::Dispatch(GameEventType::ClanQuestClaimed, ClanQuestClaimedMessage{questId});
    EventManager::Dispatch(GameEventType::ClanQuestExpChanged, ClanQuestExpChangedMessage{_totalExp});
    co_return true;
}

// Follows the same course as a quest claim, but the condition is the day's total: a tier requiring
// 50 opens at exactly 50.
engine::Task<bool> GuildQuestModule::ClaimProgressRewardAsync(int32_t tierIndex) {
    const ClanQuestProgressDataData* tier = GetProgressByIndex(tierIndex);
    auto server = Managers::Find<ServerManager>();
    if (!tier || IsProgressTierClaimed(tierIndex) || _totalExp < tier->requiredTickets || !server)
        co_return false;
    auto reply = co_await server->ClaimGuildQuestProgressAsync(tierIndex);
    if (!Succeeded(reply)) co_return false;
    GrantRewards(tier->rewardType, tier->rewardAmount, tier->rewardType2, tier->rewardAmount2);
    _claimedProgressTiers.insert(tierIndex);
    // Claiming a tier earns no experience, so without a usable total from the server the local one
    // simply stays.
    if (reply->data->progressExp >= 1) _totalExp = reply->data->progressExp;
    if (auto guild = Managers::Find<GuildManager>())
        guild->ApplyGuildDocFromResponse(reply->data->guild, reply->data->leveledUp);
    EventManager::Dispatch(GameEventType::ClanQuestProgressTierClaimed,
                           ClanQuestProgressTierClaimedMessage{tierIndex});
    EventManager::Dispatch(GameEventType::ClanQuestExpChanged, ClanQuestExpChangedMessage{_totalExp});
    co_return true;
}

// ---- what the game reports ----

void GuildQuestModule::OnChipRefined() { IncrementProgress(Condition::ChipRefine, 1); }

// An event without stage data is ignored. The two ranges do not overlap, so a stage start counts
// for at most one of the conditions.
void GuildQuestModule::OnStageStartedForGuild(const StageEventData& data) {
    if (!data.StageData) return;
    if (InRange(data.StageData->stageID, kHordeStages)) IncrementProgress(Condition::ChallengeHorde, 1);
    if (InRange(data.StageData->stageID, kArkStages)) IncrementProgress(Condition::ChallengeArk, 1);
}

void GuildQuestModule::OnPunchKingChallengeUsed() { IncrementProgress(Condition::ChallengeSimul, 1); }

void GuildQuestModule::OnRaceTowerRewardClaimed(const RaceTowerRewardClaimedEventData& data) {
    if (data.ConsumedCount > 0) IncrementProgress(Condition::RaceTowerGetReward, data.ConsumedCount);
}

// Counts spending, which arrives as a negative change: -30 gems adds 30 to SpendGem. Gains and
// zero changes are ignored, as are currencies other than gems and stamina.
void GuildQuestModule::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.ChangeAmount >= 0) return;
    // INT32_MIN has no positive counterpart in 32 bits and negating it would overflow, so it is
    // counted as INT32_MAX.
    const int32_t spent = data.ChangeAmount == INT32_MIN ? INT32_MAX : -data.ChangeAmount;
    if (data.CurrencyType == ECurrencyType::Gem) IncrementProgress(Condition::SpendGem, spent);
    if (data.CurrencyType == ECurrencyType::Stamina) IncrementProgress(Condition::ConsumeStamina, spent);
}

// A death without a controller or without enemy data does not count as a kill.
void GuildQuestModule::OnEnemyDied(const EnemyEventData& data) {
    if (data.EnemyController && data.EnemyController->EnemyData) IncrementProgress(Condition::KillEnemies, 1);
}

// Counts single draws, not events: one event with a DrawCount of 10 adds 10. Other gacha types add
// nothing.
void GuildQuestModule::OnGachaDrawn(const GachaDrawEventData& data) {
    if (data.GachaType == EGachaType::Epic && data.DrawCount > 0)
        IncrementProgress(Condition::DrawEpicGacha, data.DrawCount);
}

void GuildQuestModule::OnDoubleRewardClaimed() { IncrementProgress(Condition::ClaimDoubleReward, 1); }

}  // namespace cb
