// The player's chips: the inventory, the chips socketed into each equipment slot type and their
// effect table. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "meta/chips/chip.h"

namespace cb {

// One row of the chip effect table.
struct ChipEffectDataSO {
    int32_t id = 0;
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
    std::string description;
    std::vector<EUnitType> targetUnits;
};

// UNBUILT("chips"): declared for its look-ups; not created until its feature is built.
class ChipManager : public BaseManager {
public:
    const ChipEffectDataSO* GetChipEffectData(int32_t chipEffectDataId) const;
};

}  // namespace cb
