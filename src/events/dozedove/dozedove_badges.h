// The badge of the golden-Dozedove board: a free pick waits. The lobby's sweep and the daily reset
// check it too; while the event does not run, the event's badges are off.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class DozedoveBadges : public SweptEventBadges {
public:
    using SweptEventBadges::SweptEventBadges;

    void CheckAll() override;
};

}  // namespace cb
