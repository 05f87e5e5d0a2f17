// The badge of the RevoruzeDazer conveyor: a claim waits. The event keeps its own active flag, with
// no calendar.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class RevoruzeDazerBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
