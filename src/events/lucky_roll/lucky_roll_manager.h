// The LuckyRoll event, in two editions that share one manager and its services: a ticket
// roulette with progress rewards, quests, a pass and a ticket shop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package (both editions); one taken through the store has the store's product id.
struct LuckyRollPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

// What the exchange shop keeps in the record of the edition the manager serves (both editions'
// counts live there).
struct LuckyRollSaveData {
    using LRShopPurchaseEntry = ShopPurchaseEntry;
    std::vector<LRShopPurchaseEntry> lrShopDailyPurchases;
    std::vector<LRShopPurchaseEntry> lrShopSeasonPurchases;
    bool lrEventShopTabNew = false;
    FIELDS(lrShopDailyPurchases, lrShopSeasonPurchases, lrEventShopTabNew)
};

// One slot of the roulette (either edition).
struct LuckyRollTableSO {
    int32_t slotIndex = 0;
    int32_t weight = 0;
    bool isSkinBox = false;
    std::string skinBoxName;  // a text key
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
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
    // A copy of the current slot table.
    std::vector<LuckyRollTableSO> GetAllSlotData() const {
        UNBUILT("LuckyRoll event");
        return {};
    }
};

class LuckyRollManager : public BaseManager {
public:
    // Brings the manager into that season of that edition; cheap and repeatable (called every
    // second while the edition runs). Keeps the edition it runs while that one is active.
    engine::Task<> PrepareForSeasonAsync(int32_t /*seasonNumber*/, EEventType /*eventType*/) {
        UNBUILT("LuckyRoll event");
        return engine::Task<>::Completed();
    }
    // Whether an edition runs, and which.
    bool IsEventActive() const {
        UNBUILT("LuckyRoll event");
        return false;
    }
    EEventType ActiveEventType() const {
        UNBUILT("LuckyRoll event");
        return EEventType::LuckyRoll;
    }
    // The loaded record of the edition served, or a new empty one that is not kept.
    std::shared_ptr<LuckyRollSaveData> GetSaveData() {
        UNBUILT("LuckyRoll event");
        return std::make_shared<LuckyRollSaveData>();
    }
    int32_t CurrentSeasonNumber() const {
        UNBUILT("LuckyRoll event");
        return 0;
    }
    engine::Task<> SaveAsync(bool /*parallel*/) {
        UNBUILT("LuckyRoll event");
        return engine::Task<>::Completed();
    }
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
