// The raid boss of the guild raid. Only what the battle's end reads is declared so far.
#pragma once
#include <cstdint>

namespace cb {

class GuildBossController {
public:
    // The total damage dealt to the raid boss in the last raid battle.
    static int64_t LatestTotalDamage();
};

}  // namespace cb
