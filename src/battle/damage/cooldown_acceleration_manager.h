// The acceleration factors that make player units ready sooner, folded with the chips, the
// equipment, the horde dungeon's promotion buff and two minion buffs into one total per unit. A
// factor of 2 runs a unit's cooldown twice as fast. Sources add their excess over 1; the total
// lies in (0, 10]. Long-lived; its battle state goes back to 1 whenever a battle scene loads.
#pragma once
#include <map>
#include <set>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"

namespace cb {

class ChipEffectManager;

class CooldownAccelerationManager : public BaseManager {
public:
    static constexpr float MAX_ACCELERATION = 10.0f;
    static constexpr float kMinStoredFactor = 0.1f;
    static constexpr int EQUIPMENT_EFFECT_CHEST_OPEN_THRESHOLD = 15;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    float GetGlobalAcceleration() const { return _globalAcceleration; }
    void SetGlobalAcceleration(float acceleration);
    void MultiplyGlobalAcceleration(float multiplier);
    void ResetGlobalAcceleration() { _globalAcceleration = 1; }
    float GetRaceAcceleration(EUnitRaceType raceType) const;
    void SetRaceAcceleration(EUnitRaceType raceType, float acceleration);
    void MultiplyRaceAcceleration(EUnitRaceType raceType, float multiplier);
    void ResetRaceAcceleration(EUnitRaceType raceType) { SetRaceAcceleration(raceType, 1); }
    float GetUnitAcceleration(EUnitType unitType) const;
    void SetUnitAcceleration(EUnitType unitType, float acceleration);
    void MultiplyUnitAcceleration(EUnitType unitType, float multiplier);
    void ResetUnitAcceleration(EUnitType unitType) { SetUnitAcceleration(unitType, 1); }
    void SetMinionHeroAcceleration(float acceleration);
    void ClearMinionHeroAcceleration() { _minionHeroAcceleration = 1; }
    void SetFlameAccelerationBuff(float acceleration);
    void ClearFlameAccelerationBuff() { _flameAcceleration = 1; }
    void ResetAllAccelerations();
    void ResetRuntimeStateForBattle();
    void LogAccelerationStatus() const;

    float GetTotalAcceleration(EUnitType unitType, EUnitRaceType raceType, bool isOpponent);

private:
    float GetChipCooldownAcceleration(EUnitType unitType, bool isOpponent);
    float GetHordeDungeonPromotionAcceleration(EUnitType unitType);
    float GetEquipmentEffectCooldownAcceleration(EUnitType unitType);
    EUnitType GetHighestStarDeployedUnit(int& highestLevel);

    bool _initialized = false;
    float _globalAcceleration = 1;
    std::map<EUnitRaceType, float> _raceAccelerations;
    std::map<EUnitType, float> _unitAccelerations;
    engine::Ref<ChipEffectManager> _chipEffectManager;
    std::set<EUnitType> _accelerationWarningLogged;
    std::set<EUnitType> _invalidAccelerationLogged;
    float _minionHeroAcceleration = 1;
    float _flameAcceleration = 1;
};

}  // namespace cb
