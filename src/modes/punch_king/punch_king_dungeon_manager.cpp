#include "modes/punch_king/punch_king_dungeon_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

void PunchKingDungeonManager::AddDamage(int64_t) { UNBUILT("punch king"); }
void PunchKingDungeonManager::SetEnrageTime(float) { UNBUILT("punch king"); }
void PunchKingDungeonManager::CheckEnrageCondition() { UNBUILT("punch king"); }

}  // namespace cb
