// The badges of both LuckyRoll editions, each a ticket roulette under its own root; both ask the one
// manager, and an edition that does not run has its badges off.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class LuckyRollBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    // Both editions.
    void CheckAll() override;
    void CheckLuckyRoll();
    void CheckLuckyRoll2();
};

}  // namespace cb
