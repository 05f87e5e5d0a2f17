// The BurgerPyramid event: a ticket roulette that climbs pyramid floors, with quests, a pass and a
// ticket shop.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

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
};

class BurgerPyramidPassService {
public:
    bool HasAnyClaimableReward() const {
        UNBUILT("BurgerPyramid event");
        return false;
    }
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
