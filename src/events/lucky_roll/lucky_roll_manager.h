// The LuckyRoll event, in two editions that share one manager and its services: a ticket
// roulette with progress rewards, quests, a pass and a ticket shop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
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

class LuckyRollRouletteService {
public:
    std::vector<int32_t> GetClaimableProgressIndices() const {
        UNBUILT("LuckyRoll event");
        return {};
    }
};

class LuckyRollManager : public BaseManager {
public:
    // None while a service is missing.
    LuckyRollQuestService* QuestService() {
        UNBUILT("LuckyRoll event");
        return nullptr;
    }
    LuckyRollShopService* ShopService() {
        UNBUILT("LuckyRoll event");
        return nullptr;
    }
    LuckyRollPassService* PassService() {
        UNBUILT("LuckyRoll event");
        return nullptr;
    }
    LuckyRollRouletteService* RouletteService() {
        UNBUILT("LuckyRoll event");
        return nullptr;
    }
};

}  // namespace cb
