// The badges of the LuckyMinion ticket roulette; a pending guaranteed piece of the featured minion
// counts as progress too. While the event does not run they are off.
#pragma once
#include "events/kit/event_badges.h"

namespace cb {

class LuckyMinionBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAll() override;
};

}  // namespace cb
