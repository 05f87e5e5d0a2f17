/*
 * Turns two saved upgrade counters into a level, an attack power and the next price. Initialize
 * lends the service the save record and a save function; until then the queries answer with the
 * values of a fresh start and Upgrade does nothing. Nothing is cached, so a change in the record
 * shows at the next query.
 */
#include "modes/vanguard/vanguard_stat_service.h"

#include "modes/vanguard/chips/vanguard_cost_table.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb {

void VanguardStatService::Initialize(VanguardSaveData* saveData, std::function<engine::Task<>()> saveAsync) {
    // The record is borrowed, not copied, so it has to outlive the service or be replaced by
    // another Initialize.
    _saveData = saveData;
    _saveAsync = std::move(saveAsync);
}

int32_t VanguardStatService::CurrentLevel() const {
    // Levels shown start at 1: 3 normal and 2 premium upgrades give level 6.
    return _saveData ? _saveData->fortressAttackLevel + _saveData->fortressAttackPremiumLevel + 1 : 1;
}

float VanguardStatService::AttackPower() const {
    if (!_saveData) return BaseAttack;
    return BaseAttack + AttackPerLevel * static_cast<float>(_saveData->fortressAttackLevel +
                                                            _saveData->fortressAttackPremiumLevel);
}

float VanguardStatService::GetAttackPowerAtLevel(int32_t level) {
    // Takes the shown level, which is one above the number of upgrades, hence the one step taken
    // off the base. Level 6 gives 20 * 6 + 80 = 200, the same as AttackPower with 5 upgrades.
    return AttackPerLevel * static_cast<float>(level) + (BaseAttack - AttackPerLevel);
}

int32_t VanguardStatService::GetUpgradeCost(bool premium) const {
    if (!_saveData) return 0;
    return premium ? VanguardCostTable::GetCost(VanguardCostTable::kPremiumFortressAttack,
                                                _saveData->fortressAttackPremiumLevel)
                   : VanguardCostTable::GetCost(VanguardCostTable::kFortressAttack,
                                                _saveData->fortressAttackLevel);
}

void VanguardStatService::Upgrade(bool premium) {
    if (!_saveData) return;
    // The conditional yields the counter itself, so the increment lands in the save record. The
    // save is started afterwards and not awaited.
    ++(premium ? _saveData->fortressAttackPremiumLevel : _saveData->fortressAttackLevel);
    if (_saveAsync) _saveAsync().Forget();
}

}  // namespace cb
