// The guild raid scene's spawner of the raid boss's entrance. Only what the battle's configurator
// calls is declared so far.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace cb {

class GuildRaidBossEntranceSpawner : public engine::Component {
public:
    // The entrance's animation player, or null when the boss has no entrance template.
    engine::Animator* SpawnEntrance(int32_t bossId);
};

}  // namespace cb
