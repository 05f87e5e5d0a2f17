// The guild manager's lifecycle, its caches and their freshness, the merging of identical fetches,
// the player's guild document and the guild level effects that combat and rewards read.
#include "modes/guild/guild_manager.h"

#include "modes/guild/guild_grants.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/combinators.h"
#include "modes/guild/guild_discount_module.h"
#include "modes/guild/guild_grants.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_quest_module.h"
#include "modes/guild/guild_rental_module.h"
#include "modes/guild/guild_shop_catalog_module.h"
#include "server/server_manager.h"

namespace cb {
namespace {

// Constructed during static initialisation, which registers the manager under this name without a
// call from elsewhere.
const ManagerRegistration<GuildManager> kGuildManagerRow("GuildManager");

// Level effects are read from the table as percentages: a value of 12 becomes the ratio 0.12.
constexpr float kPercent = 100.0f;

// A cleanup's waiters fail with their own cancellation.
// A refresh whose success the caller does not read.
engine::Task<> Discarded(engine::Task<bool> task) { co_await task; }

// Derives from TaskCanceled, so code that already handles a cancelled task handles a cleanup in
// the same way.
class GuildCleanupCanceled : public engine::TaskCanceled {
public:
    const char* what() const noexcept override { return "GuildManager Cleanup"; }
};

}  // namespace

GuildManager::GuildManager() = default;
GuildManager::~GuildManager() = default;

engine::DateTime GuildManager::NowUtcOrFallback() {
    return ServerTimeManager::NowOrSystemTime().WithKind(engine::DateTimeKind::Utc);
}

bool GuildManager::IsWithinTtl(engine::DateTime stampUtc) {
    // The minimum date marks a cache that was never filled or was reset, so it is never fresh.
    if (stampUtc == engine::DateTime::MinValue()) return false;
    // The limit is exclusive: a stamp of 12:00:00 is fresh at 12:04:59 and stale at 12:05:00. A
    // stamp later than the present clock gives a negative age and counts as fresh.
    return NowUtcOrFallback() - stampUtc < CacheTtl;
}

// A disbanded guild stays in the cache but counts as no guild, so a non-null CachedMyGuild() does
// not imply HasGuild().
bool GuildManager::HasGuild() const { return _cachedMyGuild && !_cachedMyGuild->Disbanded; }

bool GuildManager::IsMyGuildCacheFresh() const { return HasGuild() && IsWithinTtl(_lastMyGuildRefreshUtc); }

// ---- lifecycle ----

engine::Task<> GuildManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // May come back empty; the fetches below test it and end without touching their caches.
    _serverManager = Managers::Find<ServerManager>();
    guild_grants::AskAgainAtLaunch();
    EventManager::Subscribe(GameEventType::DailyReset, this, &GuildManager::OnDailyResetForMainRedDot);
    // Each module is in place before it loads, so that a failed load leaves it to be cleaned up.
    _levelTable = std::make_unique<GuildLevelTableModule>();
    _levelTable->Initialize();
    _flagCatalog = std::make_unique<GuildFlagCatalogModule>();
    _flagCatalog->Initialize();
    _discount = engine::Ref<GuildDiscountModule>(new GuildDiscountModule());
    _discount->Initialize();
    _contribution = std::make_unique<GuildContributionModule>();
    _contribution->Initialize();
    _shopCatalog = engine::Ref<GuildShopCatalogModule>(new GuildShopCatalogModule());
    _shopCatalog->Initialize();
    _shopGroupTable = std::make_unique<GuildShopGroupTableModule>();
    _shopGroupTable->Initialize();
    _quest = engine::Ref<GuildQuestModule>(new GuildQuestModule());
    // The one module here whose load is awaited. The modules after it do not exist until it
    // completes, which is why other methods test their pointers.
    co_await _quest->InitializeAsync();
    _rental = engine::Ref<GuildRentalModule>(new GuildRentalModule());
    _rental->Initialize();
    _giftCatalog = std::make_unique<GuildGiftCatalogModule>();
    _giftCatalog->Initialize();
    InitializeGiftSeason();
    InitializeRaidModules();
    co_await BaseManager::InitializeAsync();
}

void GuildManager::Update() {
    // Nothing ticks until initialisation is complete, as the modules may be only partly in place.
    if (!IsInitialized()) return;
    OnGiftSeasonTick(engine::Time::UnscaledDelta());
    if (_quest) _quest->CheckIncrementDebounce();
}

void GuildManager::Cleanup() {
    // The waiters are moved out before any of them fails, so one that resumes and asks again finds
    // no entry to join. The running fetches are not stopped here; they hold their own share of the
    // list, and their later attempt to complete these waiters has no effect.
    auto waiters = std::move(_inflightWaiters);
    _inflightWaiters.clear();
    for (auto& [key, list] : waiters)
        for (engine::CompletionSource<>& waiter : *list)
            waiter.TrySetException(std::make_exception_ptr(GuildCleanupCanceled()));
    EventManager::Unsubscribe(GameEventType::DailyReset, this, &GuildManager::OnDailyResetForMainRedDot);
    ResetChatState();
    CleanupGiftSeason();
    CleanupRaidModules();
    // Skips modules that were never created and empties the pointer, so a second cleanup finds
    // nothing to do.
    auto cleanup = [](auto& module) {
        if (module) module->Cleanup();
        module = {};
    };
    // The modules that run tasks of their own are engine objects, destroyed by the engine.
    auto destroy = [](auto& module) {
        if (module) {
            module->Cleanup();
            module->Destroy();
        }
        module = {};
    };
    // From here the modules go in the reverse of the order in which they were created.
    cleanup(_giftCatalog);
    destroy(_rental);
    destroy(_quest);
    cleanup(_shopGroupTable);
    destroy(_shopCatalog);
    cleanup(_contribution);
    destroy(_discount);
    cleanup(_flagCatalog);
    cleanup(_levelTable);
    ResetAllCacheStamps();
    _serverManager = {};
    BaseManager::Cleanup();
}

// ---- merging ----

engine::Task<> GuildManager::RunDedupedAsync(EGuildApiKey key, Fetcher fetcher) {
    // A caller that finds the key running gets a waiter on that fetch, and its own fetcher is
    // dropped unused. With three callers at once, the first runs the fetch and the other two wait
    // for its outcome. Whatever the dropped fetcher captured, such as a flag, therefore has no
    // effect.
    if (auto running = _inflightWaiters.find(key); running != _inflightWaiters.end()) {
        running->second->emplace_back();
        return running->second->back().GetTask();
    }
    auto waiters = std::make_shared<std::vector<engine::CompletionSource<>>>();
    // Entered before the fetch starts, because a fetch that ends at once must find its own entry
    // to remove.
    _inflightWaiters[key] = waiters;
    return RunDedupedInternalAsync(key, std::move(fetcher), std::move(waiters));
}

engine::Task<> GuildManager::RunDedupedInternalAsync(
    EGuildApiKey key, Fetcher fetcher, std::shared_ptr<std::vector<engine::CompletionSource<>>> waiters) {
    std::exception_ptr error;
    try {
        co_await fetcher();
    } catch (...) {
        // The error is kept rather than passed on at once, so that the entry is removed and the
        // waiters are told first.
        error = std::current_exception();
    }
    // Gone before any waiter resumes, so that a waiter that asks again starts a new fetch.
    if (auto entry = _inflightWaiters.find(key); entry != _inflightWaiters.end() && entry->second == waiters)
        _inflightWaiters.erase(entry);
    // The list can no longer grow here: its entry has left the map, so resumed waiters cannot add
    // to it during the loop.
    for (engine::CompletionSource<>& waiter : *waiters) {
        if (error)
            waiter.TrySetException(error);
        else
            waiter.TrySetResult();
    }
    // The first caller awaits this task itself and gets the same error as the waiters.
    if (error) std::rethrow_exception(error);
}

// ---- the player's guild ----

void GuildManager::SetCachedMyGuild(std::optional<Guild> guild) {
    // Read before the cache is replaced, since it decides below whether the player has just come
    // into a guild.
    const bool hadGuild = HasGuild();
    _cachedMyGuild = std::move(guild);
    // Raised on every store, even of an equal guild, so that the kept final-attack ratio is read
    // again.
    ++_myGuildGeneration;
    if (!_cachedMyGuild) return;
    // A disbanded guild gets no fresh stamp.
    if (_cachedMyGuild->Disbanded) return;
    _lastMyGuildRefreshUtc = NowUtcOrFallback();
    // A badge that is not loaded, or that still says "no guild", is out of date once a guild
    // appears. It is fetched in the background without holding up the caller.
    if (!hadGuild && (!_cachedMainRedDot || !_cachedMainRedDot->has_guild)) RefreshMainRedDotAsync().Forget();
}

void GuildManager::ApplyGuildDoc(const std::optional<GuildDoc>& doc) {
    if (!doc) return;
    if (_cachedMyGuild) {
        // Read before the store below overwrites it. A document that replaces a live guild is an
        // update; one that replaces a disbanded guild, or none, is announced as a join.
        const bool wasDisbanded = _cachedMyGuild->Disbanded;
        SetCachedMyGuild(GuildConvert::ToModel(*doc));
        if (!wasDisbanded) {
            EventManager::Dispatch(GameEventType::GuildUpdated, GuildUpdatedMessage{*_cachedMyGuild});
            return;
        }
    } else {
        SetCachedMyGuild(GuildConvert::ToModel(*doc));
    }
    EventManager::Dispatch(GameEventType::GuildJoined, GuildJoinedMessage{*_cachedMyGuild});
}

void GuildManager::ApplyGuildDocFromResponse(const std::optional<GuildDoc>& doc, bool leveledUp) {
    if (!doc) return;
    // Taken before the document is applied. A guild going from 4 to 5 is announced with both
    // numbers; with no guild held before, the old level is 0.
    const int32_t oldLevel = _cachedMyGuild ? _cachedMyGuild->Level : 0;
    ApplyGuildDoc(doc);
    if (leveledUp)
        EventManager::Dispatch(
            GameEventType::GuildLevelUp,
            GuildLevelUpMessage{oldLevel, _cachedMyGuild ? _cachedMyGuild->Level : oldLevel});
}

engine::Task<> GuildManager::RefreshMyGuildAsync() {
    return RunDedupedAsync(EGuildApiKey::MyGuild, [this] { return RefreshMyGuildCoreAsync(); });
}

engine::Task<> GuildManager::EnsureMyGuildFreshAsync() {
    // A fresh cache answers with a finished task and sends no request.
    if (IsMyGuildCacheFresh()) return engine::Task<>::Completed();
    return RefreshMyGuildAsync();
}

void GuildManager::ForgetMyGuild() {
    // Sends no event itself, so the caller announces the leave. The ranking and the join request
    // list are kept, unlike in ClearCache.
    _cachedMyGuild.reset();
    ++_myGuildGeneration;
    _lastMyGuildRefreshUtc = engine::DateTime::MinValue();
    ResetDailyDonationCacheStamp();
    ResetRaidCache();
    ResetChatState();
    _cachedMainRedDot.reset();
    _isPendingJoinRequestCountLoaded = false;
}

engine::Task<> GuildManager::RefreshMyGuildCoreAsync() {
    if (!_serverManager) co_return;
    ServerReply<GuildGetMyResponse> reply = co_await _serverManager->GetMyGuildAsync();
    // The not-joined reply is recognised by its code or message, whatever its error flag says.
    if (HandleGuildNotJoinedIfNeeded(reply) || !reply || reply->hasError || !reply->data) co_return;
    // Read after the reply, because the guild may have changed while the request was under way.
    const bool hadGuild = HasGuild();
    // Kept for the leave message, as ForgetMyGuild drops the guild that holds it.
    const int32_t oldIdx = _cachedMyGuild ? _cachedMyGuild->GuildIdx : 0;
    if (reply->data->guild) {
        SetCachedMyGuild(GuildConvert::ToModel(*reply->data->guild));
        if (hadGuild)
            EventManager::Dispatch(GameEventType::GuildUpdated, GuildUpdatedMessage{*_cachedMyGuild});
        else
            EventManager::Dispatch(GameEventType::GuildJoined, GuildJoinedMessage{*_cachedMyGuild});
        co_return;
    }
    ForgetMyGuild();
    // Only a live guild is announced as left; a disbanded or absent one is dropped silently.
    if (hadGuild) EventManager::Dispatch(GameEventType::GuildLeft, GuildLeftMessage{oldIdx, false, false});
}

engine::Task<> GuildManager::PrewarmLobbyDataAsync() {
    if (!HasGuild()) co_return;
    // The refreshes are collected first and awaited together. Each is wrapped to lose its bool,
    // which gives the list one task type and means that a refresh reporting false does not stop
    // the lobby.
    std::vector<engine::Task<>> refreshes;
    if (_shopCatalog) refreshes.push_back(Discarded(_shopCatalog->EnsureFreshAsync(true)));
    if (_discount) refreshes.push_back(Discarded(_discount->EnsureFreshAsync(true)));
    if (_quest) refreshes.push_back(Discarded(_quest->RefreshStatusAsync(true)));
    refreshes.push_back(Discarded(EnsureDailyDonationFreshAsync(true)));
    if (_rental) refreshes.push_back(Discarded(_rental->EnsureFreshAsync(true)));
    refreshes.push_back(Discarded(EnsureRaidStatusFreshAsync(true)));
    refreshes.push_back(Discarded(EnsureRaidQuestStatusFreshAsync(true)));
    co_await engine::WhenAll(std::move(refreshes));
}

float GuildManager::GetMyLevelEffectRatio(EGuildLevelEffect effect) {
    if (!HasGuild()) return 0;
    auto read = [this, effect] {
        return _levelTable ? _levelTable->GetEffectValue(_cachedMyGuild->Level, effect) / kPercent : 0.0f;
    };
    // Only the final-attack effect is kept between calls; the others are read from the table each
    // time.
    if (effect != EGuildLevelEffect::FinalAtk) return read();
    // Both the generation and the level must match. The starting level of INT32_MIN makes the
    // first call miss.
    if (_finalAtkRatioCacheGuild == _myGuildGeneration && _finalAtkRatioCacheLevel == _cachedMyGuild->Level)
        return _cachedFinalAtkLevelRatio;
    _finalAtkRatioCacheGuild = _myGuildGeneration;
    _finalAtkRatioCacheLevel = _cachedMyGuild->Level;
    _cachedFinalAtkLevelRatio = read();
    return _cachedFinalAtkLevelRatio;
}

// ---- resets ----

void GuildManager::ResetAllCacheStamps() {
    // Sends no event and leaves the badge and the pending request count alone; ClearCache deals
    // with the badge and the announcement.
    _cachedMyGuild.reset();
    ++_myGuildGeneration;
    _lastMyGuildRefreshUtc = engine::DateTime::MinValue();
    _cachedRanking.reset();
    _lastRankingFetchedUtc = engine::DateTime::MinValue();
    _cachedJoinRequests.reset();
    _lastJoinRequestsFetchedUtc = engine::DateTime::MinValue();
    ResetDailyDonationCacheStamp();
    ResetRaidCache();
}

void GuildManager::ClearCache(bool kicked) {
    // Copied before the reset. This counts a disbanded guild as held too, so its clearing is
    // announced, whereas RefreshMyGuildCoreAsync goes by HasGuild().
    const std::optional<int32_t> heldIdx =
        _cachedMyGuild ? std::optional<int32_t>(_cachedMyGuild->GuildIdx) : std::nullopt;
    ResetAllCacheStamps();
    ResetChatState();
    _cachedMainRedDot.reset();
    _isPendingJoinRequestCountLoaded = false;
    // Sent last, so that listeners already find every cache empty.
    if (heldIdx) EventManager::Dispatch(GameEventType::GuildLeft, GuildLeftMessage{*heldIdx, false, kicked});
}

// ---- join requests, ranking and the main badge ----

bool GuildManager::IsJoinRequestsFresh() const {
    return _cachedJoinRequests && IsWithinTtl(_lastJoinRequestsFetchedUtc);
}

void GuildManager::ForgetCachedJoinRequest(const std::string& gamerId) {
    // Touches only the list; the pending count is kept separately and does not change here.
    if (!_cachedJoinRequests) return;
    std::erase_if(_cachedJoinRequests->requests,
                  [&](const GuildJoinRequestDoc& request) { return request.gamerId == gamerId; });
}

bool GuildManager::IsRankingFresh() const { return _cachedRanking && IsWithinTtl(_lastRankingFetchedUtc); }

void GuildManager::SetPendingJoinRequestCount(int32_t count) {
    count = std::max(0, count);
    // An unchanged count sends no event. A first load that finds no requests is therefore silent,
    // since the count starts at 0.
    if (count == _pendingJoinRequestCount) return;
    _pendingJoinRequestCount = count;
    EventManager::Dispatch(GameEventType::GuildPendingJoinRequestCountChanged,
                           GuildPendingJoinRequestCountChangedMessage{count});
}

void GuildManager::DecrementPendingJoinRequestCount() {
    if (_pendingJoinRequestCount > 0) SetPendingJoinRequestCount(_pendingJoinRequestCount - 1);
}

engine::Task<> GuildManager::RefreshPendingJoinRequestsAsync() {
    return RunDedupedAsync(EGuildApiKey::JoinRequests, [this] { return FetchJoinRequestsAsync(); });
}

engine::Task<> GuildManager::FetchJoinRequestsAsync() {
    if (!_serverManager) co_return;
    auto reply = co_await _serverManager->ListGuildJoinRequestsAsync(std::nullopt);
    // A failed fetch keeps the old list and its old stamp, so the cache still ages and is asked
    // for again.
    if (!reply || reply->hasError || !reply->data) co_return;
    _cachedJoinRequests = *reply->data;
    _lastJoinRequestsFetchedUtc = NowUtcOrFallback();
    // Set before the count, so that a listener to the count's event already sees it as loaded.
    _isPendingJoinRequestCountLoaded = true;
    SetPendingJoinRequestCount(static_cast<int32_t>(reply->data->requests.size()));
}

engine::Task<> GuildManager::RefreshGuildRankingAsync() {
    return RunDedupedAsync(EGuildApiKey::Ranking, [this] { return FetchRankingAsync(); });
}

engine::Task<> GuildManager::FetchRankingAsync() {
    if (!_serverManager) co_return;
    auto reply = co_await _serverManager->GetGuildGroupRankingAsync();
    if (!reply || reply->hasError || !reply->data) co_return;
    _cachedRanking = *reply->data;
    _lastRankingFetchedUtc = NowUtcOrFallback();
}

engine::Task<> GuildManager::RefreshMainRedDotAsync() {
    return RunDedupedAsync(EGuildApiKey::MainRedDot, [this] { return FetchMainRedDotAsync(); });
}

engine::Task<> GuildManager::FetchMainRedDotAsync() {
    if (!_serverManager) co_return;
    auto reply = co_await _serverManager->GetGuildMainRedDotAsync();
    // The not-joined test comes first because it also clears the guild, even when the reply
    // carries an error.
    if (HandleGuildNotJoinedIfNeeded(reply) || !reply || reply->hasError || !reply->data) co_return;
    _cachedMainRedDot = *reply->data;
    // Sent after every successful fetch, whether or not the badge differs from the one before.
    EventManager::Dispatch(GameEventType::GuildMainRedDotChanged, GuildMainRedDotChangedMessage{});
}

void GuildManager::OnDailyResetForMainRedDot(const TimeEventData&) {
    // Not awaited: the new badge arrives later, while the caches below are marked stale at once.
    RefreshMainRedDotAsync().Forget();
    if (_shopCatalog) _shopCatalog->InvalidateCache();
    if (_quest) _quest->InvalidateCache();
    ResetDailyDonationCacheStamp();
    OnDailyResetForRaid();
}

// ---- roles ----

std::optional<EGuildMemberRank> GuildManager::GetMyMemberRank() const {
    if (!_cachedMyGuild) return std::nullopt;
    const std::string me = _serverManager ? _serverManager->CurrentGamerId() : std::string();
    if (me.empty()) return std::nullopt;
    // The guild's leader id takes precedence over the rank in the member list, so a leader is
    // recognised even if that list lacks them.
    if (me == _cachedMyGuild->LeaderGamerId) return EGuildMemberRank::LEADER;
    for (const GuildMember& member : _cachedMyGuild->Members)
        if (member.GamerId == me) return member.Rank;
    return std::nullopt;
}

bool GuildManager::IsMyGuildLeader() const {
    if (!_cachedMyGuild || !_serverManager) return false;
    const std::string& me = _serverManager->CurrentGamerId();
    // An empty player id is refused first, or it would match a guild whose leader id is empty.
    return !me.empty() && me == _cachedMyGuild->LeaderGamerId;
}

// With no known rank the comparison is false, so the role tests refuse by default.
bool GuildManager::IsMyGuildSubLeader() const { return GetMyMemberRank() == EGuildMemberRank::SUB_LEADER; }

bool GuildManager::IsMyGuildOfficer() const {
    const auto rank = GetMyMemberRank();
    return rank == EGuildMemberRank::LEADER || rank == EGuildMemberRank::SUB_LEADER;
}

bool GuildManager::IsMyself(const GuildMember* member) const {
    if (!member || !_serverManager) return false;
    const std::string& me = _serverManager->CurrentGamerId();
    return !me.empty() && member->GamerId == me;
}

bool GuildManager::CanKickMember(const GuildMember* target) const {
    // Nobody can kick themselves or the leader, whatever their own rank.
    if (!target || IsMyself(target) || target->Rank == EGuildMemberRank::LEADER) return false;
    const auto rank = GetMyMemberRank();
    if (rank == EGuildMemberRank::LEADER) return true;
    // A sub-leader may kick plain members but not another sub-leader.
    return rank == EGuildMemberRank::SUB_LEADER && target->Rank == EGuildMemberRank::MEMBER;
}

bool GuildManager::CanChangeRankOf(const GuildMember* target) const {
    if (!target || IsMyself(target) || !CanChangeMemberRank()) return false;
    // A sub-leader's rank can be changed even when the cap is reached, as that adds no sub-leader.
    if (target->Rank == EGuildMemberRank::SUB_LEADER) return true;
    // A plain member needs a free place: with two sub-leaders the change is allowed, with three it
    // is not.
    return target->Rank == EGuildMemberRank::MEMBER && CountSubLeaders() < MAX_SUB_LEADER_COUNT;
}

int GuildManager::CountSubLeaders() const {
    if (!_cachedMyGuild) return 0;
    // Counts from the cached member list, so the answer is only as recent as the last stored
    // guild.
    return static_cast<int>(
        std::count_if(_cachedMyGuild->Members.begin(), _cachedMyGuild->Members.end(),
                      [](const GuildMember& m) { return m.Rank == EGuildMemberRank::SUB_LEADER; }));
}

}  // namespace cb
