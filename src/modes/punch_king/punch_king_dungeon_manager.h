// The punch king mode's weekly damage run. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

class PunchKingDungeonManager : public BaseManager {
public:
    // Adds damage dealt to the boss to the run's score.
    void AddDamage(int64_t damage);
    // The seconds from the start of the run until the boss is enraged.
    void SetEnrageTime(float seconds);
    // Enrages the boss once the game clock has run the enrage time since the run began.
    void CheckEnrageCondition();
};

}  // namespace cb
