// The material shop's rules: daily counts on the server's day, spending, granting and saving.
// Only what the quantity popup asks is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class MaterialShopManager : public BaseManager {
public:
    int32_t GetRemainingPurchaseCount(int32_t /*itemID*/) {
        UNBUILT("material shop");
        return 0;
    }
};

}  // namespace cb
