// The duel mode's slot prices ("VanguardOptionData2"): the lineup's bought columns, and the bought
// sockets of a unit's chips and of a slot type's chips. A missing row answers the game's defaults.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct VanguardOptionData2SO {
    int32_t index = 0;
    int32_t slotUnlockCost1 = 0;
    int32_t slotUnlockCost2 = 0;
    int32_t slotUnlockCost3 = 0;
    int32_t slotUnlockCost4 = 0;
    int32_t slotUnlockCost5 = 0;
    FIELDS(index, slotUnlockCost1, slotUnlockCost2, slotUnlockCost3, slotUnlockCost4, slotUnlockCost5)
};

class VanguardOptionTable {
public:
    static constexpr int32_t kDeployColumns = 1;
    static constexpr int32_t kExclusiveChipSlots = 2;
    static constexpr int32_t kGeneralChipSlots = 3;

    // Socket 0 to 5 of a slot type, and 0 to 3 of a unit; socket 0 is free.
    static const std::vector<int32_t>& GeneralChipSlotCosts();
    static const std::vector<int32_t>& ExclusiveChipSlotCosts();
    // The price of lineup column 1, or of column 2 for any other column.
    static int32_t GetDeployColCost(int32_t col);
    static const VanguardOptionData2SO* GetRow(int32_t index);
};

}  // namespace cb
