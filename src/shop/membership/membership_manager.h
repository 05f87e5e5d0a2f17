// The paid memberships and their benefits. Other features ask it what the player's membership
// grants.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

class MembershipManager : public BaseManager {
public:
    // UNBUILT("membership"): no membership is sold yet, so none removes adverts.
    bool HasAdRemoval() const { return false; }
    // UNBUILT("membership"): the pass type that event records carry; 0 while none is active.
    int GetAppliedPassType() const { return 0; }
};

}  // namespace cb
