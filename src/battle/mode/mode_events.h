// What the punch king run and the guild raid announce on the event bus while their boss is fought
// and when the run ends; the battle's HUD hears them.
#pragma once
#include <cstdint>

#include "core/events/event_payloads.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EPunchKingGameOverReason, int32_t, TimeOver = 0, BunkerDestroyed = 1)

struct PunchKingDamageEventData : Stamped {
    int64_t TotalDamage = 0;
};
struct PunchKingGameOverEventData : Stamped {
    EPunchKingGameOverReason Reason = EPunchKingGameOverReason::TimeOver;
    int64_t TotalDamage = 0;
};

struct GuildRaidDamageEventData : Stamped {
    int64_t TotalDamage = 0;
};

}  // namespace cb
