#include "shop/purchase/iap_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

void IAPManager::RestorePurchases(RestoreCallback callback) {
    UNBUILT("purchases");
    if (callback) callback(false, "iap_error_not_initialized");
}

std::string IAPManager::GetProductPrice(const std::string&) const {
    UNBUILT("purchases");
    return {};
}

void IAPManager::PurchaseProduct(const std::string&, PurchaseCallback callback) {
    UNBUILT("purchases");
    if (callback) callback(false, "iap_error_not_initialized");
}

}  // namespace cb
