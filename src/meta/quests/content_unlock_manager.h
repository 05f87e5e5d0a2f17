// The gate that decides which content is open by player level, play count, attempts or stages.
#pragma once
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EContentType, int32_t, Feature_Patrol = 15, Dungeon_Elite = 23);

class ContentUnlockManager : public BaseManager {
public:
    // UNBUILT("content gate"): without the gate every content counts as open.
    bool IsContentUnlocked(EContentType) const { return true; }
    std::vector<int32_t> GetUnlockDataForSave() const { return {}; }
    int32_t GetRequiredLevelForContent(EContentType) const { return 0; }
};

}  // namespace cb
