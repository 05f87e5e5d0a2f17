// The three treasure boxes of each stage and their claims.
#pragma once
#include <cstdint>

#include "battle/flow/battle_types.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class TreasureBoxManager : public BaseManager {
public:
    // The first played stage (of the type) with a box still to take; -1 for none.
    int32_t GetStageWithAvailableRewards(EStageType) const {
        UNBUILT("treasure boxes");
        return -1;
    }
    int32_t GetStageWithAvailableRewards() const {
        UNBUILT("treasure boxes");
        return -1;
    }
};

}  // namespace cb
