// The special-price shop. Only what the store and the lobby's offers ask is declared so
// far.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"
#include "shop/special_price/special_price_theme.h"

namespace cb {

// One item of the running schedule.
struct SpecialPriceShopDataData {
    int32_t itemID = 0;
    bool isFree = false;
};

// The payload of a special-price purchase; its fields come with the shop.
struct SpecialPriceShopPurchaseEventData : Stamped {};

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
    // The running schedule's items.
    std::vector<SpecialPriceShopDataData> GetActiveItems() const {
        UNBUILT("special-price shop");
        return {};
    }
    bool CanPurchaseItem(int32_t /*itemID*/) const {
        UNBUILT("special-price shop");
        return false;
    }
    // A progress reward of the minion theme can be claimed.
    bool HasClaimableProgress() const {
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
    // The grant of a paid order of one of its items; it finishes on its own.
    void OnPurchaseCompleted(const std::string& /*productID*/, const std::string& /*transactionID*/) {
        UNBUILT("special-price shop");
    }
};

}  // namespace cb
