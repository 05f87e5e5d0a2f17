// What relics give in battle. Owned relics add their rank's attack to the hero's base attack and
// their level's attack to every unit of their race; equipped relics add their unit damage, and an
// equipped Mythic relic gives its unit the relic skill. The duel mode counts no relic bonus.
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "meta/relics/relic_manager.h"

namespace cb {

bool RelicManager::IsDuel() const { return VanguardStagePlayService::IsVanguardMode(); }

RelicManager::Record RelicManager::CanUseRelicSkill(ERelicSkillType skillType) const {
    if (skillType == ERelicSkillType::None) return nullptr;
    for (const Record& record : _equippedSlots) {
        if (!record) continue;
        const RelicData* row = GetRelicData(record->relicId);
        if (row && row->grade == ERelicGrade::Mythic && row->skillType == skillType) return record;
    }
    return nullptr;
}

// Recomputed on every call: it is read once per battle, not per hit.
int32_t RelicManager::GetTotalRelicAtkBonus() const {
    if (IsDuel()) return 0;
    int32_t total = 0;
    for (const auto& [id, record] : _playerRelicMap) {
        if (!record->isOwned) continue;
        if (const RelicRankupDataData* rank = GetRankupData(record->currentGrade, record->currentRank))
            total += rank->atk;
    }
    return total;
}

float RelicManager::GetTypeDamageBonus(EUnitRaceType race) const {
    if (IsDuel()) return 0;
    if (auto cached = _typeBonusCache.find(race); cached != _typeBonusCache.end()) return cached->second;
    float sum = 0;
    for (const auto& [id, record] : _playerRelicMap) {
        if (!record->isOwned) continue;
        const RelicData* row = GetRelicData(record->relicId);
        if (!row || row->grade == ERelicGrade::Rare || row->raceType != race) continue;
        if (const RelicUpgradeDataData* level = GetUpgradeData(record->enhanceLevel))
            sum = sum + static_cast<float>(level->typeATK);
    }
    _typeBonusCache[race] = sum;
    return sum;
}

float RelicManager::GetUnitDamageBonus(EUnitType unitType) const {
    if (IsDuel()) return 0;
    if (auto cached = _unitBonusCache.find(unitType); cached != _unitBonusCache.end()) return cached->second;
    float sum = 0;
    for (const Record& record : _equippedSlots) {
        if (!record) continue;
        const RelicData* row = GetRelicData(record->relicId);
        if (row && row->unitType == unitType) sum = sum + row->GetUnitDamageBonus(record->currentRank);
    }
    _unitBonusCache[unitType] = sum;
    return sum;
}

}  // namespace cb
