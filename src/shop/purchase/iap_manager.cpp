#include "shop/purchase/iap_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

void IAPManager::RestorePurchases(RestoreCallback callback) {
    UNBUILT("purchases");
    if (callback) callback(false, "iap_error_not_initialized");
}

}  // namespace cb
