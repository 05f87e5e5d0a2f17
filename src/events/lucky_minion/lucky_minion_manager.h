// The LuckyMinion event: a ticket board of minion rewards with progress rewards, guaranteed pieces
// of a featured minion, quests, a pass and a ticket shop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "events/event_shop/shop_purchase_entry.h"
#include "player/currency/currency_type.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct LuckyMinionPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

// What the exchange shop keeps in the event's record.
struct LuckyMinionSaveData {
    using LMShopPurchaseEntry = ShopPurchaseEntry;
    std::vector<LMShopPurchaseEntry> lmShopDailyPurchases;
    std::vector<LMShopPurchaseEntry> lmShopSeasonPurchases;
    bool lmEventShopTabNew = false;
    FIELDS(lmShopDailyPurchases, lmShopSeasonPurchases, lmEventShopTabNew)
};

// One slot of the board roulette.
struct LuckyMinionTableDataSO {
    int32_t slotIndex = 0;
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
    int32_t weight = 0;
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
    std::vector<LuckyMinionTableDataSO> GetAllSlotData() const {
        UNBUILT("LuckyMinion event");
        return {};
    }
    std::vector<int32_t> GetClaimableProgressIndices() const {
        UNBUILT("LuckyMinion event");
        return {};
    }
};

class LuckyMinionManager : public BaseManager {
public:
    // Brings the manager into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t /*seasonNumber*/) {
        UNBUILT("LuckyMinion event");
        return engine::Task<>::Completed();
    }
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<LuckyMinionSaveData> GetSaveData() {
        UNBUILT("LuckyMinion event");
        return std::make_shared<LuckyMinionSaveData>();
    }
    int32_t CurrentSeasonNumber() const {
        UNBUILT("LuckyMinion event");
        return 0;
    }
    engine::Task<> SaveAsync(bool /*parallel*/) {
        UNBUILT("LuckyMinion event");
        return engine::Task<>::Completed();
    }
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
