// The services the calculator reads, each held as Managers::Find last gave it, and its chip
// service.
#pragma once
#include <tuple>

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

// Find keeps each type's answer under the registry's stamp too; holding it here spares the root's
// look-up and the handle's copy at each of a hit's questions.
template <class T>
T* DamageCalculationManager::Held() const {
    HeldService<T>& held = std::get<HeldService<T>>(_held);
    if (held.registry != Managers::RegistryStamp()) held = {Managers::Find<T>(), Managers::RegistryStamp()};
    return held.service.Get();
}

inline bool DamageCalculationManager::EquipmentChecked() const {
    return _equipmentChecked && _equipmentCheckedRegistry == Managers::RegistryStamp();
}

inline ChipEffectManager* DamageCalculationManager::Chips() {
    if (ChipEffectManager* chips = _chipEffectManager.Get()) return chips;
    return FindChips();
}

}  // namespace cb
