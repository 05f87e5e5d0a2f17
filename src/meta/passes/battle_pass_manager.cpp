#include "meta/passes/battle_pass_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

void BattlePassManager::AddBattlePassXP(const std::string&, int32_t) { UNBUILT("battle passes"); }

bool BattlePassManager::UnlockBattlePassTrack(const std::string&, int32_t, int32_t) {
    UNBUILT("battle passes");
    return false;
}

}  // namespace cb
