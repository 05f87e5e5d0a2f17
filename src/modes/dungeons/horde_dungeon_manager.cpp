#include "modes/dungeons/horde_dungeon_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t HordeDungeonManager::CurrentStageID() const {
    UNBUILT("horde dungeon");
    return 0;
}

void HordeDungeonManager::OnEnemyKilled() { UNBUILT("horde dungeon"); }

std::vector<const HordeDailyBuff*> HordeDungeonManager::CurrentDailyBuffs() const {
    UNBUILT("horde dungeon");
    return {};
}
bool HordeDungeonManager::IsStagePlayableToday(int32_t) const {
    UNBUILT("horde dungeon");
    return false;
}
bool HordeDungeonManager::CheckIfNewScoreRecord(int32_t, int32_t) const {
    UNBUILT("horde dungeon");
    return false;
}
bool HordeDungeonManager::UpdateStageScore(int32_t, int32_t) {
    UNBUILT("horde dungeon");
    return false;
}
void HordeDungeonManager::MarkPlayedThisWeek() { UNBUILT("horde dungeon"); }

}  // namespace cb

namespace cb {

engine::Task<> HordeDungeonManager::TryEnterHordeLobbyAsync() {
    UNBUILT("horde dungeon");
    return engine::Task<>::Completed();
}

}  // namespace cb
