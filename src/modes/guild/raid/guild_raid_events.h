// What the guild raid announces on the event bus while its boss is fought.
#pragma once
#include <cstdint>

#include "core/events/event_payloads.h"

namespace cb {

struct GuildRaidDamageEventData : Stamped {
    int64_t TotalDamage = 0;
};

}  // namespace cb
