// The BurgerPyramid event: a ticket roulette that climbs pyramid floors, with quests, a pass and a
// ticket shop.
#pragma once
#include <cstdint>
#include <string>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct BurgerPyramidPakageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

class BurgerPyramidQuestService {
public:
    bool CanClaimAnyQuest() const {
        UNBUILT("BurgerPyramid event");
        return false;
    }
};

class BurgerPyramidShopService {
public:
    void EnsureDailyResetIfNeeded() { UNBUILT("BurgerPyramid event"); }
    bool HasFreePackageAvailable() const {
        UNBUILT("BurgerPyramid event");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("BurgerPyramid event"); }
};

class BurgerPyramidPassService {
public:
    bool HasAnyClaimableReward() const {
        UNBUILT("BurgerPyramid event");
        return false;
    }
    // The grant of the pass's premium track, bought in the store.
    void UnlockPremium(bool /*saveImmediately*/) { UNBUILT("BurgerPyramid event"); }
};

class BurgerPyramidManager : public BaseManager {
public:
    // None while a service is missing.
    BurgerPyramidQuestService* QuestService() {
        UNBUILT("BurgerPyramid event");
        return nullptr;
    }
    BurgerPyramidShopService* ShopService() {
        UNBUILT("BurgerPyramid event");
        return nullptr;
    }
    BurgerPyramidPassService* PassService() {
        UNBUILT("BurgerPyramid event");
        return nullptr;
    }
};

}  // namespace cb
