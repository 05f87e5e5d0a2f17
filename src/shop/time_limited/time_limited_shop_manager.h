// The time-limited shop: items that come back daily, weekly or monthly.
#pragma once
#include <cstdint>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EShopCycleType, int32_t, Daily = 0, Weekly = 1, Monthly = 2)

struct TimeLimitedShopDataSO {
    int32_t itemID = 0;
    bool isFree = false;
};

class TimeLimitedShopManager : public BaseManager {
public:
    // The cycle's items in display order, those not sold out first.
    std::vector<TimeLimitedShopDataSO> GetActiveShopItems(EShopCycleType /*cycle*/) const {
        UNBUILT("time-limited shop");
        return {};
    }
    // The shop is on, the item active and its limit in its cycle not used up.
    bool CanPurchaseItem(int32_t /*itemID*/) const {
        UNBUILT("time-limited shop");
        return false;
    }
};

}  // namespace cb
