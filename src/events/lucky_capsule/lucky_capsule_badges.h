// The badges of the lucky capsule: its tickets, its shop and its progress. The lobby's sweep and
// the daily reset check them too; while the event does not run, they are off.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class LuckyCapsuleBadges : public SweptEventBadges {
public:
    using SweptEventBadges::SweptEventBadges;

    void CheckAll() override;
};

}  // namespace cb
