// The horde dungeon. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

class HordeDungeonManager : public BaseManager {
public:
    int32_t CurrentStageID() const;
    void OnEnemyKilled();
    // Asks the server to enter the horde dungeon and opens its lobby, or a maintenance notice.
    engine::Task<> TryEnterHordeLobbyAsync();
};

}  // namespace cb
