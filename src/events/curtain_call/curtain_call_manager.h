// The CurtainCall event: a rock-paper-scissors mini game with quests, a pass, packages and the
// previous season's reward.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

struct CurtainCallSaveData {
    bool ccMiniGameInProgress = false;
};

// A ticket package; one taken through the store has the store's product id.
struct CurtainCallPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

struct CurtainCallQuestDataSO {
    int32_t eventquestID = 0;
};

class CurtainCallQuestService {
public:
    std::vector<CurtainCallQuestDataSO> questList;
    bool CanClaimQuest(int32_t /*questId*/) const {
        UNBUILT("CurtainCall event");
        return false;
    }
};

class CurtainCallShopService {
public:
    // Applies a due daily reset; afterwards the event's badge check runs again.
    void EnsureDailyResetIfNeeded() { UNBUILT("CurtainCall event"); }
    // A package group's free package can still be bought.
    bool HasFreePackageAvailable() const {
        UNBUILT("CurtainCall event");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("CurtainCall event"); }
};

class CurtainCallPassService {
public:
    bool HasClaimableReward() const {
        UNBUILT("CurtainCall event");
        return false;
    }
    // The grants of the pass's two bought tracks: the one paid in gems and the store's.
    void UnlockPremium(bool /*saveImmediately*/) { UNBUILT("CurtainCall event"); }
    void UnlockIap(bool /*saveImmediately*/) { UNBUILT("CurtainCall event"); }
};

class CurtainCallManager : public BaseManager {
public:
    // A fresh empty record when none is stored.
    CurtainCallSaveData GetSaveData() const {
        UNBUILT("CurtainCall event");
        return {};
    }
    bool HasUnclaimedPreviousSeasonReward() const {
        UNBUILT("CurtainCall event");
        return false;
    }
    // None while a service is missing.
    CurtainCallQuestService* QuestService() {
        UNBUILT("CurtainCall event");
        return nullptr;
    }
    CurtainCallShopService* ShopService() {
        UNBUILT("CurtainCall event");
        return nullptr;
    }
    CurtainCallPassService* PassService() {
        UNBUILT("CurtainCall event");
        return nullptr;
    }
};

}  // namespace cb
