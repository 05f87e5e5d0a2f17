// The duel's count of the damage each side's units deal in a round, for the match's result: each
// hit adds the health it took to the attacker's unit kind on the side of the half where the target
// stands; a decided round freezes the sums into a round record. It counts only while the duel's HUD
// is open.
#pragma once
#include <cstdint>

#include "modes/vanguard/battle/vanguard_result_data.h"

namespace cb {

class VanguardDamageTracker {
public:
    static constexpr size_t kTopUnits = 3;

    static void Begin();
    static void End();
    // Whether the current round's damage is being counted.
    static bool IsActive();
    // Adds damage above 0 to the unit's total on the side of the half where the target stands.
    static void RecordDamage(bool isOpponent, EUnitType unit, double damage);
    static void CommitRound(int32_t roundNumber, bool selfWon);
    // The first record committed for the round; none when there is none.
    static const VanguardResultRoundData* GetCommittedRound(int32_t roundNumber);
};

}  // namespace cb
