/*
 * Both calls go through UNBUILT; IsActive then answers false and RecordDamage stores nothing.
 */
#include "modes/vanguard/vanguard_damage_tracker.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool VanguardDamageTracker::IsActive() {
    UNBUILT("vanguard");
    return false;
}

void VanguardDamageTracker::RecordDamage(bool, EUnitType, double) { UNBUILT("vanguard"); }

}  // namespace cb
