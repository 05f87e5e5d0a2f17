/*
 * Answers what the battle asks about relics with neutral values: no usable skill, an empty list of
 * skill rows and bonuses of zero. Each method first passes the name "relics" to UNBUILT.
 */
#include "meta/chips/relic_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<RelicSaveData> RelicManager::CanUseRelicSkill(ERelicSkillType) const {
    UNBUILT("relics");
    return std::nullopt;
}
std::vector<RelicSkillDataData> RelicManager::GetRelicSkillDataList(ERelicSkillType, int32_t) const {
    UNBUILT("relics");
    return {};
}
int32_t RelicManager::GetTotalRelicAtkBonus() const {
    UNBUILT("relics");
    return 0;
}
float RelicManager::GetTypeDamageBonus(EUnitRaceType) const {
    UNBUILT("relics");
    return 0;
}
float RelicManager::GetUnitDamageBonus(EUnitType) const {
    UNBUILT("relics");
    return 0;
}

}  // namespace cb
