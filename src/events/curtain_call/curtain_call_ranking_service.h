// The season ranking of the CurtainCall event as the server counts it: fetched on demand, the
// last answer kept for the ranking popup.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "events/curtain_call/curtain_call_module.h"
#include "server/services/curtain_call_records.h"

namespace cb {

class ServerManager;
class ServerTimeManager;

class CurtainCallRankingService : public CurtainCallModuleBase {
public:
    using RankPair = std::pair<std::optional<CurtainCallRankEntry>, std::vector<CurtainCallRankEntry>>;

    // The own row and the rows of that season (0 or less: the season in play); both empty when no
    // ranking could be fetched.
    engine::Task<RankPair> GetRankAsync(int32_t seasonId);
    const std::optional<CurtainCallRankEntry>& CachedMyRankInfo() const { return _cachedMyRankInfo; }
    // The season a request of `seasonId` is for; 0 when none is known.
    int32_t ResolveSeasonId(int32_t seasonId) const;

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    engine::Task<std::optional<std::vector<CurtainCallRankEntry>>> FetchRankAsync(int32_t seasonId);
    void UpdateCache(const CurtainCallRankData* data);
    void CachingManagers();

    std::vector<CurtainCallRankEntry> _cachedRankingData;
    std::optional<CurtainCallRankEntry> _cachedMyRankInfo;
    engine::Ref<ServerManager> _serverManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
};

}  // namespace cb
