// What the punch king run announces on the event bus while it is fought and when it ends.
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

}  // namespace cb
