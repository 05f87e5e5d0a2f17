// The duel mode's count of the damage each side's units deal in a round, for the match's result.
// It counts only while a duel is on screen. Only what the enemies' hits call is declared so far.
#pragma once
#include <cstdint>

namespace cb {

enum class EUnitType : int32_t;

class VanguardDamageTracker {
public:
    // Whether the current round's damage is being counted.
    static bool IsActive();
    // Adds damage above 0 to the unit's total on the side of the half where the target stands.
    static void RecordDamage(bool isOpponent, EUnitType unit, double damage);
};

}  // namespace cb
