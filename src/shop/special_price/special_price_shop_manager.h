// The special-price shop. Only what the store catalogue asks is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class SpecialPriceShopManager : public BaseManager {
public:
    // The store product ids of its paid items, of every schedule.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("special-price shop");
        return {};
    }
};

}  // namespace cb
