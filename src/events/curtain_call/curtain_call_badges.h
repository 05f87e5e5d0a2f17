// The badges of CurtainCall: its missions, play, package shop, pass and the last season's reward,
// off while it does not run; a game in progress hides the play badge.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class CurtainCallBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
