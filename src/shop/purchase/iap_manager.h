// The store's purchase service. Only what the settings screen calls is declared so far.
#pragma once
#include <functional>
#include <string>

#include "core/managers/base_manager.h"

namespace cb {

class IAPManager : public BaseManager {
public:
    // Answers with success and the text key of the message to show.
    using RestoreCallback = std::function<void(bool success, const std::string& messageKey)>;
    void RestorePurchases(RestoreCallback callback);

    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;
    // UNBUILT("purchases"): the store is not connected, so no product has a price or can be bought.
    bool IsStoreInitialized() const { return false; }
    std::string GetProductPrice(const std::string& productId) const;
    void PurchaseProduct(const std::string& productId, PurchaseCallback callback);
};

}  // namespace cb
