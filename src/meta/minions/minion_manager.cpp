#include "meta/minions/minion_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

const std::vector<MinionDataSO>& MinionManager::GetAllMinionData() const {
    UNBUILT("minions");
    static const std::vector<MinionDataSO> none;
    return none;
}

}  // namespace cb
