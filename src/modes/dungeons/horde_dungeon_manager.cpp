#include "modes/dungeons/horde_dungeon_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t HordeDungeonManager::CurrentStageID() const {
    UNBUILT("horde dungeon");
    return 0;
}

void HordeDungeonManager::OnEnemyKilled() { UNBUILT("horde dungeon"); }

}  // namespace cb

namespace cb {

engine::Task<> HordeDungeonManager::TryEnterHordeLobbyAsync() {
    UNBUILT("horde dungeon");
    return engine::Task<>::Completed();
}

}  // namespace cb
