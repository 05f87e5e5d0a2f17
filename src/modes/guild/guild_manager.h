// The guild client. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <optional>

#include "core/managers/base_manager.h"

namespace cb {

struct GuildRaidStatus {
    int32_t BossId = 0;
};

class GuildManager : public BaseManager {
public:
    // The cached raid status, when there is one.
    std::optional<GuildRaidStatus> CachedRaidStatus() const;
};

}  // namespace cb
