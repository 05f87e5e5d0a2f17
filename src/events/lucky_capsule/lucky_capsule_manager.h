// The lucky-capsule event: a ticket roulette with progress rewards, a guaranteed reward and a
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
#include "player/currency/currency_type.h"

namespace cb {

enum class EPurchaseType : int32_t;

// A ticket package; one taken through the store has the store's product id.
struct LuckyCapsulePackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

// What the exchange shop keeps in the event's record.
struct LuckyCapsuleSaveData {
    using LCShopPurchaseEntry = ShopPurchaseEntry;
    std::vector<LCShopPurchaseEntry> lcShopDailyPurchases;
    std::vector<LCShopPurchaseEntry> lcShopSeasonPurchases;
    bool lcEventShopTabNew = false;
    FIELDS(lcShopDailyPurchases, lcShopSeasonPurchases, lcEventShopTabNew)
};

// One slot of the capsule roulette.
struct LuckyCapsuleTableSO {
    int32_t slotIndex = 0;
    int32_t weight = 0;
    bool isSkinBox = false;
    std::string skinBoxName;  // a text key
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
};

struct LuckyCapsuleProgressRewardDataSO {
    int32_t index = 0;
};

class LuckyCapsuleRouletteService {
public:
    // A copy of the current slot table.
    std::vector<LuckyCapsuleTableSO> GetAllSlotData() const {
        UNBUILT("lucky capsule");
        return {};
    }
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
    // Brings the manager into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t /*seasonNumber*/) {
        UNBUILT("lucky capsule");
        return engine::Task<>::Completed();
    }
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<LuckyCapsuleSaveData> GetSaveData() {
        UNBUILT("lucky capsule");
        return std::make_shared<LuckyCapsuleSaveData>();
    }
    int32_t CurrentSeasonNumber() const {
        UNBUILT("lucky capsule");
        return 0;
    }
    // The record's coalesced save.
    void RequestSave() { UNBUILT("lucky capsule"); }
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
