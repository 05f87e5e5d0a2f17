// The LuckyMinion event: a ticket board of minion rewards with progress rewards, guaranteed pieces
// of a featured minion, quests, a pass and a ticket shop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct LuckyMinionPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

class LuckyMinionQuestService {
public:
    bool CanClaimAnyQuest() const {
        UNBUILT("LuckyMinion event");
        return false;
    }
};

class LuckyMinionShopService {
public:
    // On a new server day clears the daily purchases, saves and refreshes the event's badges.
    void EnsureDailyResetIfNeeded() { UNBUILT("LuckyMinion event"); }
    // A free package, not an advert one, that can still be bought.
    bool HasFreePackageAvailable() const {
        UNBUILT("LuckyMinion event");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("LuckyMinion event"); }
};

class LuckyMinionPassService {
public:
    bool HasClaimableReward() const {
        UNBUILT("LuckyMinion event");
        return false;
    }
    // The grant of the pass's premium track, bought in the store.
    void UnlockPremium(bool /*saveImmediately*/) { UNBUILT("LuckyMinion event"); }
};

class LuckyMinionRouletteService {
public:
    std::vector<int32_t> GetClaimableProgressIndices() const {
        UNBUILT("LuckyMinion event");
        return {};
    }
};

class LuckyMinionManager : public BaseManager {
public:
    // None while a service is missing.
    LuckyMinionQuestService* QuestService() {
        UNBUILT("LuckyMinion event");
        return nullptr;
    }
    LuckyMinionShopService* ShopService() {
        UNBUILT("LuckyMinion event");
        return nullptr;
    }
    LuckyMinionPassService* PassService() {
        UNBUILT("LuckyMinion event");
        return nullptr;
    }
    LuckyMinionRouletteService* RouletteService() {
        UNBUILT("LuckyMinion event");
        return nullptr;
    }
    // The save record marks a guaranteed reward of the featured minion as pending.
    bool CanClaimGuaranteedReward() const {
        UNBUILT("LuckyMinion event");
        return false;
    }
};

}  // namespace cb
