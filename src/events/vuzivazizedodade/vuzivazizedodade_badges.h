// The badges of the watering event: its missions, water shop and pass, off while it does not run; a
// full watering cycle lights the event by itself.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class VuzivazizEdodadeBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
