// The special-price shop. Only what the store catalogue and the lobby's offers ask is declared so
// far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"
#include "shop/special_price/special_price_theme.h"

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
    // The theme of the active schedule; false, with `Minion`, while none is active.
    bool TryGetCurrentTheme(ESpecialPriceTheme& theme) const {
        UNBUILT("special-price shop");
        theme = ESpecialPriceTheme::Minion;
        return false;
    }
    engine::Task<> MarkUnlockPopupShownAsync() {
        UNBUILT("special-price shop");
        co_return;
    }
};

}  // namespace cb
