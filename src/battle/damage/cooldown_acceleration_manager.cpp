/*
 * Holds the stored cooldown factors and works out a unit's total from them on demand. The setters
 * clamp what they store, and the Multiply methods read the present factor and go back through the
 * setters, so the clamp holds for them too. GetTotalAcceleration adds each source's excess over 1
 * to a running sum and bounds the result at the end. Chips, the horde promotion and equipment are
 * asked again on each call, so their bonuses are not stored here.
 */
#include "battle/damage/cooldown_acceleration_manager.h"

#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/level/level_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

const ManagerRegistration<CooldownAccelerationManager> kRow("CooldownAccelerationManager");

// Keeps the divisor in the promotion formula at 0.01 or more, so a reduction of 100 percent or
// above cannot divide by zero.
constexpr float kMaxPromotionShare = 0.99f;

// A NaN passes through unchanged because its comparison is false; GetTotalAcceleration catches it
// later with its finite test.
float AtLeast(float value, float floor) { return value < floor ? floor : value; }

}  // namespace

engine::Task<> CooldownAccelerationManager::InitializeAsync() {
    if (_initialized) co_return;
    _chipEffectManager = Managers::Find<ChipEffectManager>();
    ResetAllAccelerations();
    // Set before the base class is awaited, so a second call made in the meantime returns at once
    // and does not reset the factors again.
    _initialized = true;
    co_await BaseManager::InitializeAsync();
}

void CooldownAccelerationManager::Cleanup() {
    _globalAcceleration = 1;
    // The getters and the total read a missing entry as a factor of 1, so emptied maps stay usable
    // until the next initialization fills them.
    _raceAccelerations.clear();
    _unitAccelerations.clear();
    _accelerationWarningLogged.clear();
    _invalidAccelerationLogged.clear();
    _initialized = false;
    BaseManager::Cleanup();
}

void CooldownAccelerationManager::SetGlobalAcceleration(float acceleration) {
    _globalAcceleration = AtLeast(acceleration, kMinStoredFactor);
}
// Multipliers compound, and the floor applies after each step, so a step that hits it cannot be
// undone by its inverse: 1 times 0.05 is stored as 0.1, and times 20 that gives 2, not 1.
void CooldownAccelerationManager::MultiplyGlobalAcceleration(float multiplier) {
    SetGlobalAcceleration(_globalAcceleration * multiplier);
}

float CooldownAccelerationManager::GetRaceAcceleration(EUnitRaceType raceType) const {
    auto found = _raceAccelerations.find(raceType);
    return found == _raceAccelerations.end() ? 1.0f : found->second;
}
void CooldownAccelerationManager::SetRaceAcceleration(EUnitRaceType raceType, float acceleration) {
    _raceAccelerations[raceType] = AtLeast(acceleration, kMinStoredFactor);
}
void CooldownAccelerationManager::MultiplyRaceAcceleration(EUnitRaceType raceType, float multiplier) {
    SetRaceAcceleration(raceType, GetRaceAcceleration(raceType) * multiplier);
}

float CooldownAccelerationManager::GetUnitAcceleration(EUnitType unitType) const {
    auto found = _unitAccelerations.find(unitType);
    return found == _unitAccelerations.end() ? 1.0f : found->second;
}
void CooldownAccelerationManager::SetUnitAcceleration(EUnitType unitType, float acceleration) {
    _unitAccelerations[unitType] = AtLeast(acceleration, kMinStoredFactor);
}
void CooldownAccelerationManager::MultiplyUnitAcceleration(EUnitType unitType, float multiplier) {
    SetUnitAcceleration(unitType, GetUnitAcceleration(unitType) * multiplier);
}

// The floor here is 1 rather than 0.1, so this buff cannot slow a unit down; exactly 1 means it is
// off.
void CooldownAccelerationManager::SetMinionHeroAcceleration(float acceleration) {
    _minionHeroAcceleration = AtLeast(acceleration, 1);
}
void CooldownAccelerationManager::SetFlameAccelerationBuff(float acceleration) {
    _flameAcceleration = AtLeast(acceleration, 1);
}

void CooldownAccelerationManager::ResetAllAccelerations() {
    _globalAcceleration = 1;
    _minionHeroAcceleration = 1;
    _flameAcceleration = 1;
    const engine::EnumNames& races = engine::NamesOf<EUnitRaceType>();
    for (size_t i = 0; i < races.Count(); ++i)
        _raceAccelerations[static_cast<EUnitRaceType>(races.ValueAt(i))] = 1;
    const engine::EnumNames& units = engine::NamesOf<EUnitType>();
    for (size_t i = 0; i < units.Count(); ++i)
        _unitAccelerations[static_cast<EUnitType>(units.ValueAt(i))] = 1;
}

void CooldownAccelerationManager::ResetRuntimeStateForBattle() {
    ResetAllAccelerations();
    _accelerationWarningLogged.clear();
    _invalidAccelerationLogged.clear();
}

void CooldownAccelerationManager::LogAccelerationStatus() const {
    for (const auto& [race, factor] : _raceAccelerations)
        engine::Log::Debug("race {} acceleration {}", engine::EnumName(race), factor);
    for (const auto& [unit, factor] : _unitAccelerations)
        engine::Log::Debug("unit {} acceleration {}", engine::EnumName(unit), factor);
}

float CooldownAccelerationManager::GetTotalAcceleration(EUnitType unitType, EUnitRaceType raceType,
                                                        bool isOpponent) {
    float t = (_globalAcceleration - 1) + 1;
    if (auto race = _raceAccelerations.find(raceType); race != _raceAccelerations.end())
        t = t + (race->second - 1);
    if (auto unit = _unitAccelerations.find(unitType); unit != _unitAccelerations.end())
        t = t + (unit->second - 1);
    t = (GetChipCooldownAcceleration(unitType, isOpponent) - 1) + t;
    t = (GetHordeDungeonPromotionAcceleration(unitType) - 1) + t;
    if (_minionHeroAcceleration > 1 && BaseEnemyController::IsEnergyTypeUnit(unitType))
        t = t + (_minionHeroAcceleration - 1);
    if (_flameAcceleration > 1 && BaseEnemyController::IsFireTypeUnit(unitType))
        t = t + (_flameAcceleration - 1);
    // The equipment figure is already an excess, with 0 for no bonus, so no 1 is taken off it.
    t = t + GetEquipmentEffectCooldownAcceleration(unitType);
    // Slow factors can add up to less than zero: global, race and unit at 0.1 each give 0.1 - 0.9
    // - 0.9 = -1.7, and the unit then runs at normal speed. An infinite sum also ends here as 1,
    // not at the upper limit, because this test comes first.
    if (!std::isfinite(t) || t <= 0) {
        _invalidAccelerationLogged.insert(unitType);
        return 1;
    }
    if (t > MAX_ACCELERATION) {
        _accelerationWarningLogged.insert(unitType);
        return MAX_ACCELERATION;
    }
    return t;
}

float CooldownAccelerationManager::GetChipCooldownAcceleration(EUnitType unitType, bool isOpponent) {
    // Looks the manager up again if it was not there at initialization.
    if (!_chipEffectManager) _chipEffectManager = Managers::Find<ChipEffectManager>();
    ChipEffectManager* chips = _chipEffectManager.Get();
    if (!chips) return 1;
    float sum = chips->GetTotalEffectValue(unitType, EChipEffectType::UnitCooldownAcceleration, isOpponent);
    if (unitType == EUnitType::Archon)
        sum = sum +
              chips->GetTotalEffectValue(unitType, EChipEffectType::ArchonCooldownAcceleration, isOpponent);
    if (unitType == EUnitType::Templer)
        sum = sum +
              chips->GetTotalEffectValue(unitType, EChipEffectType::TemplerCooldownAcceleration, isOpponent);
    if (unitType == EUnitType::Dragoon)
        sum = sum +
              chips->GetTotalEffectValue(unitType, EChipEffectType::DragoonCooldownAcceleration, isOpponent);
    // Chip values are percentages that add up before the conversion, so 10 and 15 give a factor of
    // 1.25.
    return 1 + sum / 100;
}

float CooldownAccelerationManager::GetHordeDungeonPromotionAcceleration(EUnitType unitType) {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (SceneManager::GameModeNow() != GameModeType::Horde || !horde.IsPresent()) return 1;
    const int32_t reduction = horde.GetPromotionCooldownReduction(unitType);
    if (reduction < 1) return 1;
    const float share = static_cast<float>(reduction) / 100;
    // Turns a shorter cooldown into a faster rate: a reduction of 20 percent leaves 0.8 of the
    // time, which is a factor of 1 / 0.8 = 1.25.
    return 1 / (1 - std::min(share, kMaxPromotionShare));
}

// Returns the excess as a fraction. With 15 chests opened, an all-unit effect of 10 and a
// highest-unit effect of 20 give 0.3 to the highest unit's type and 0.1 to the others.
float CooldownAccelerationManager::GetEquipmentEffectCooldownAcceleration(EUnitType unitType) {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return 0;
    float bonus = 0;
    const float all = equipment->GetEquippedEffectValue(EEquipmentEffectType::Level18AllUnitCooldown);
    if (all > 0)
        if (auto level = Managers::Find<LevelManager>();
            level && level->ChestOpenCount() >= EQUIPMENT_EFFECT_CHEST_OPEN_THRESHOLD)
            bonus = all / 100;
    const float highest = equipment->GetEquippedEffectValue(EEquipmentEffectType::HighestStarUnitCooldown);
    if (highest > 0) {
        int level = -1;
        if (GetHighestStarDeployedUnit(level) == unitType) bonus = bonus + highest / 100;
    }
    return bonus;
}

EUnitType CooldownAccelerationManager::GetHighestStarDeployedUnit(int& highestLevel) {
    highestLevel = -1;
    EUnitType best = kNoUnit;
    auto slots = Managers::Find<UnitSpawnManager>();
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!Managers::Instance() || !slots || !upgrades) return best;
    for (UnitController* unit : slots->GetAllSpawnedUnits()) {
        if (!unit) continue;
        const int level = upgrades->GetUnitLevel(unit->UnitType());
        // The strict comparison lets the first unit in spawn-list order win a tie. With no unit to
        // rank, the caller gets kNoUnit and a level of -1.
        if (level > highestLevel) {
            highestLevel = level;
            best = unit->UnitType();
        }
    }
    return best;
}

}  // namespace cb
