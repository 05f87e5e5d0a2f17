// The badges of the Zozavuzu event: a spin and the daily gem, both off while the event does not run.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class ZozavuzuBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
