// The LuckyRoll services still to come: the quests, the ticket shop and the pass. The manager
// does not create them yet, so its getters answer none.
#pragma once
#include <cstdint>
#include <string>

#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package (both editions); one taken through the store has the store's product id.
struct LuckyRollPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

class LuckyRollQuestService {
public:
    bool CanClaimAnyQuest() const {
        UNBUILT("LuckyRoll event");
        return false;
    }
};

class LuckyRollShopService {
public:
    // On a new server day clears the daily purchases, saves and refreshes the event's badges.
    void EnsureDailyResetIfNeeded() { UNBUILT("LuckyRoll event"); }
    // A free package, not an advert one, that can still be bought.
    bool HasFreePackageAvailable() const {
        UNBUILT("LuckyRoll event");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("LuckyRoll event"); }
};

class LuckyRollPassService {
public:
    bool HasClaimableReward() const {
        UNBUILT("LuckyRoll event");
        return false;
    }
    // The grant of the pass's premium track, bought in the store.
    void UnlockPremium(bool /*saveImmediately*/) { UNBUILT("LuckyRoll event"); }
};

}  // namespace cb
