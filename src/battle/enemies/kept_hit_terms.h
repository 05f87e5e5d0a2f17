// The factors of an enemy's hit that follow the enemy and the attacker's race alone, kept on the
// enemy between its hits.
#pragma once
#include <cstdint>

#include "core/data/shared_enums.h"

namespace cb {

struct EnemyDataSO;

// A damage tick of the Archon sends hundreds of rupture lines over the same crowd, and each enemy
// takes some eighty hits of one race a frame. Each worked out again the same race factor (the
// enemy's row, the stage's and a subclass's resistances), the two factors of its debuffs and the
// global damage reduction. They are worked out at the first hit and read at the next, until one of
// them may have changed: the enemy's own debuffs say so to their enemy (ForgetHitTerms), and what
// every enemy reads moves the epoch.
struct KeptHitTerms {
    uint64_t epoch = 0;  // the epoch they were worked out in; 0: none kept
    const EnemyDataSO* row = nullptr;
    EUnitRaceType race{};
    float raceFactor = 1;
    float incoming = 1;
    float incomingForRace = 1;
    float globalReduction = 1;
    // The three factors above are exactly 1, as they are for an enemy without debuffs outside a
    // global reduction: a product times 1 is the product to the bit, and a hit leaves them out.
    bool onlyOnes = true;

    // Moved by every change of what all enemies' terms read: the stage's and the vanguard bodies'
    // resistances, the global damage reduction starting or ending, the game's state reset.
    static uint64_t Epoch() { return s_epoch; }
    static void ForgetAll() { ++s_epoch; }

private:
    inline static uint64_t s_epoch = 1;
};

}  // namespace cb
