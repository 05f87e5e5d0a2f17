/*
 * Keeps the last ranking the server gave and hands it out season by season. A request first
 * settles its season, then fetches, and only a reply that carries data replaces the cached own row
 * and list. The result is read back from those two fields, so fetch and cache update must come
 * before it. A failed request leaves both fields as they were; cleanup empties them.
 */
#include "events/curtain_call/curtain_call_ranking_service.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "server/server_manager.h"

namespace cb {

void CurtainCallRankingService::OnInitialize() { CachingManagers(); }

void CurtainCallRankingService::OnCleanup() {
    _cachedRankingData.clear();
    _cachedMyRankInfo.reset();
}

// A re-initialisation keeps what it found before.
void CurtainCallRankingService::CachingManagers() {
    if (!_serverManager) _serverManager = Managers::Find<ServerManager>();
    if (!_serverTimeManager) _serverTimeManager = Managers::Find<ServerTimeManager>();
}

engine::Task<CurtainCallRankingService::RankPair> CurtainCallRankingService::GetRankAsync(int32_t seasonId) {
    const int32_t season = ResolveSeasonId(seasonId);
    // A season below 1 means none is known, so the server is not asked.
    if (season < 1) co_return RankPair{};
    auto rows = co_await FetchRankAsync(season);
    if (!rows) co_return RankPair{};
    co_return RankPair{_cachedMyRankInfo, _cachedRankingData};
}

engine::Task<std::optional<std::vector<CurtainCallRankEntry>>> CurtainCallRankingService::FetchRankAsync(
    int32_t seasonId) {
    if (!_serverManager) co_return std::nullopt;
    ServerReply<CurtainCallRankData> reply = co_await _serverManager->GetCurtainCallRankAsync(seasonId);
    // No reply, a flagged error and missing data all end alike, before the cache is touched.
    if (!reply || reply->hasError || !reply->data) co_return std::nullopt;
    UpdateCache(&*reply->data);
    co_return _cachedRankingData;
}

void CurtainCallRankingService::UpdateCache(const CurtainCallRankData* data) {
    if (!data) return;
    _cachedRankingData = data->rankingResult;
    _cachedMyRankInfo = data->myRankInfo;
}

int32_t CurtainCallRankingService::ResolveSeasonId(int32_t seasonId) const {
    if (seasonId > 0) return seasonId;
    CurtainCallManager* owner = Owner();
    if (!owner) return 0;
    return owner->ResolveSeasonId();
}

}  // namespace cb
