// The three treasure boxes of each stage and their claims.
#pragma once
#include <cstdint>
#include <map>

#include "battle/flow/battle_types.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "player/save/progress_records.h"

namespace cb {

enum class ECurrencyType : int32_t;

// Published once per claimed box, after its state change.
struct TreasureBoxRewardClaimedEventData {
    int32_t StageID = 0;
    ETreasureBoxType BoxType = ETreasureBoxType::FirstClear;
    std::map<ECurrencyType, int32_t> ClaimedRewards;  // what the claim has granted so far
    float Timestamp = 0;
};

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
