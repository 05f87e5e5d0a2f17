// The special-price shop. Only what the store catalogue and the lobby's offers ask is declared so
// far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"

namespace cb {

class SpecialPriceShopManager : public BaseManager {
public:
    // The store product ids of its paid items, of every schedule.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("special-price shop");
        return {};
    }
    bool HasShownUnlockPopup() const {
        UNBUILT("special-price shop");
        return true;
    }
    bool IsShopActive() const {
        UNBUILT("special-price shop");
        return false;
    }
    engine::Task<> MarkUnlockPopupShownAsync() {
        UNBUILT("special-price shop");
        co_return;
    }
};

}  // namespace cb
