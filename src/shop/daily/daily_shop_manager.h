// The daily shop with its per-cycle purchase limits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

// One item of today's daily shop; a free one spells its cost type "Free".
struct DailyShopDataSO {
    int32_t itemID = 0;
    std::string costType;
};

// Declared for its look-ups; the composition root has no row for it, so it is never created.
class DailyShopManager : public BaseManager {
public:
    void ResetToDefaultValues() { UNBUILT("daily shop"); }
    // Today's items in display order.
    std::vector<DailyShopDataSO> ActiveShopItems() const {
        UNBUILT("daily shop");
        return {};
    }
    bool CanPurchaseItem(int32_t /*itemID*/) const {
        UNBUILT("daily shop");
        return false;
    }
};

}  // namespace cb
