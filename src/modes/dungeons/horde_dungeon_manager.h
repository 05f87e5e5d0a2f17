// The horde dungeon. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

class HordeDungeonManager : public BaseManager {
public:
    int32_t CurrentStageID() const;
    void OnEnemyKilled();
};

}  // namespace cb
