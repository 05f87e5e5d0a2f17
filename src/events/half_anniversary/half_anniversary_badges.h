// The badges of the HalfAnniversary: a kill reward, a tier of the cumulative gift or a free shop
// product waits. The event keeps its own active flag; without its manager nothing at all is set.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class HalfAnniversaryBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
