// The lucky-capsule event: a ticket roulette with progress rewards, a guaranteed reward and a
// ticket shop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct LuckyCapsulePackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

struct LuckyCapsuleProgressRewardDataSO {
    int32_t index = 0;
};

class LuckyCapsuleRouletteService {
public:
    std::vector<LuckyCapsuleProgressRewardDataSO> GetAllProgressRewardData() const {
        UNBUILT("lucky capsule");
        return {};
    }
    bool CanClaimProgressReward(int32_t /*index*/) const {
        UNBUILT("lucky capsule");
        return false;
    }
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

class LuckyCapsuleManager : public BaseManager {
public:
    // Either may be missing.
    LuckyCapsuleShopService* ShopService() {
        UNBUILT("lucky capsule");
        return nullptr;
    }
    LuckyCapsuleRouletteService* RouletteService() {
        UNBUILT("lucky capsule");
        return nullptr;
    }
    bool CanClaimGuaranteedReward() const {
        UNBUILT("lucky capsule");
        return false;
    }
};

}  // namespace cb
