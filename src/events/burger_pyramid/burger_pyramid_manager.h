// The BurgerPyramid event: a ticket roulette that climbs pyramid floors, with quests, a pass and a
// ticket shop.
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
#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct BurgerPyramidPakageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

// What the exchange shop keeps in the event's record.
struct BurgerPyramidSaveData {
    using BPShopPurchaseEntry = ShopPurchaseEntry;
    std::vector<BPShopPurchaseEntry> bpShopDailyPurchases;
    std::vector<BPShopPurchaseEntry> bpShopSeasonPurchases;
    bool bpEventShopTabNew = false;
    FIELDS(bpShopDailyPurchases, bpShopSeasonPurchases, bpEventShopTabNew)
};

// One slot of a pyramid floor.
struct BurgerPyramidTableSO {
    int32_t floorType = 0;
    int32_t weight = 0;
    bool isSkinBox = false;
    std::string skinBoxName;  // a text key
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
};

class BurgerPyramidRouletteService {
public:
    // The slots of one floor (1 to 5).
    std::vector<BurgerPyramidTableSO> GetFloorItems(int32_t /*floor*/) {
        UNBUILT("BurgerPyramid event");
        return {};
    }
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
    // Brings the manager into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t /*seasonNumber*/, EEventType /*eventType*/) {
        UNBUILT("BurgerPyramid event");
        return engine::Task<>::Completed();
    }
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<BurgerPyramidSaveData> GetSaveData() {
        UNBUILT("BurgerPyramid event");
        return std::make_shared<BurgerPyramidSaveData>();
    }
    int32_t CurrentSeasonNumber() const {
        UNBUILT("BurgerPyramid event");
        return 0;
    }
    // The record's coalesced save.
    void RequestSave() { UNBUILT("BurgerPyramid event"); }
    // None before the event's set-up.
    BurgerPyramidRouletteService* RouletteService() {
        UNBUILT("BurgerPyramid event");
        return nullptr;
    }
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
