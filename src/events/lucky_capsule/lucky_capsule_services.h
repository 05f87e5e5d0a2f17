// The LuckyCapsule ticket shop, still to come: the manager does not create it yet, so its getter
// answers none.
#pragma once
#include <cstdint>
#include <string>

#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct LuckyCapsulePackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

class LuckyCapsuleShopService {
public:
    // Applies a daily reset of the shop that is due; that may run the capsule badge check again.
    void EnsureDailyResetIfNeeded() { UNBUILT("lucky capsule"); }
    bool HasFreePackageAvailable() const {
        UNBUILT("lucky capsule");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("lucky capsule"); }
};

}  // namespace cb
