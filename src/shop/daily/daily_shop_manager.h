// The daily shop with its per-cycle purchase limits.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

// UNBUILT("DailyShopManager"): declared for its look-ups; not created until its feature is built.
class DailyShopManager : public BaseManager {
public:
    void ResetToDefaultValues() { UNBUILT("daily shop"); }
};

}  // namespace cb
