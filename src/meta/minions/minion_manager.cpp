#include "meta/minions/minion_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

const std::vector<MinionDataSO>& MinionManager::GetAllMinionData() const {
    UNBUILT("minions");
    static const std::vector<MinionDataSO> none;
    return none;
}

float MinionManager::GetMinionAtkCoefficient(int32_t) const {
    UNBUILT("minions");
    return DefaultAttackCoefficient;
}
const MinionDataSO* MinionManager::GetMinionData(int32_t) const {
    UNBUILT("minions");
    return nullptr;
}
int32_t MinionManager::GetTotalPassiveAtk() const {
    UNBUILT("minions");
    return 0;
}
float MinionManager::GetTotalUnitDamageBonusPercent() const {
    UNBUILT("minions");
    return 0;
}
std::vector<engine::Ref<engine::Node>> MinionManager::GetSpawnedControllers() const {
    UNBUILT("minions");
    return {};
}
void MinionManager::SpawnEquippedMinions(engine::Node*) { UNBUILT("minions"); }
engine::Node* MinionManager::SpawnRentalMinion(const GuildRentalMinionLoadoutEntry&, engine::Node*,
                                               engine::Vec2) {
    UNBUILT("minions");
    return nullptr;
}

}  // namespace cb
