// The badges of the BurgerPyramid: its missions, shop, pass and tickets, off while it does not run.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class BurgerPyramidBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
