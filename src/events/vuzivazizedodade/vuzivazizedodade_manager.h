// The VuzivazizEdodade watering event: quests and packages give water, watering gives milestone
// and cycle rewards, and a pass runs beside it.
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

namespace cb {

enum class EPurchaseType : int32_t;
enum class EShopCycleType : int32_t;

// What the exchange shop keeps in the event's record.
struct VuzivazizEdodadeSaveData {
    using ShopPurchaseEntry = cb::ShopPurchaseEntry;
    std::vector<ShopPurchaseEntry> wrShopDailyPurchases;
    std::vector<ShopPurchaseEntry> wrShopSeasonPurchases;
    bool wrEventShopTabNew = false;
    FIELDS(wrShopDailyPurchases, wrShopSeasonPurchases, wrEventShopTabNew)
};

struct VuzivazizEdodadeQuestDataSO {
    int32_t eventquestID = 0;
};
struct VuzivazizEdodadeEventPackageDataSO {
    int32_t id = 0;
    EPurchaseType purchaseType{};
    EShopCycleType shopCycleType{};
    std::string iapProductId;
};
struct VuzivazizEdodadePassDataSO {
    int32_t level = 0;
};

class VuzivazizEdodadeManager : public BaseManager {
public:
    // Records the season, brings the save in line with it and listens to its game events;
    // repeatable (called every second while the event runs).
    void PrepareQuestsForSeason(int32_t /*seasonNumber*/) { UNBUILT("VuzivazizEdodade event"); }
    // Shuts the quest controller down without flushing its save.
    void SuspendQuestsForSeasonEnd() { UNBUILT("VuzivazizEdodade event"); }
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<VuzivazizEdodadeSaveData> GetSaveData() {
        UNBUILT("VuzivazizEdodade event");
        return std::make_shared<VuzivazizEdodadeSaveData>();
    }
    int32_t CurrentSeasonNumber() const {
        UNBUILT("VuzivazizEdodade event");
        return 0;
    }
    engine::Task<> SaveAsync(bool /*parallel*/) {
        UNBUILT("VuzivazizEdodade event");
        return engine::Task<>::Completed();
    }
    // Rows may be missing.
    std::vector<const VuzivazizEdodadeQuestDataSO*> GetAllQuests() const {
        UNBUILT("VuzivazizEdodade event");
        return {};
    }
    bool CanClaimQuest(int32_t /*questId*/) const {
        UNBUILT("VuzivazizEdodade event");
        return false;
    }
    std::vector<const VuzivazizEdodadeEventPackageDataSO*> GetWaterPackages() const {
        UNBUILT("VuzivazizEdodade event");
        return {};
    }
    bool IsWaterPackageSoldOut(int32_t /*packageId*/) const {
        UNBUILT("VuzivazizEdodade event");
        return true;
    }
    // None without the pass service.
    const std::vector<const VuzivazizEdodadePassDataSO*>* GetPassData() const {
        UNBUILT("VuzivazizEdodade event");
        return nullptr;
    }
    bool CanClaimPassReward(int32_t /*level*/, bool /*premium*/) const {
        UNBUILT("VuzivazizEdodade event");
        return false;
    }
    int32_t WateredCountInCycle() const {
        UNBUILT("VuzivazizEdodade event");
        return 0;
    }
    // The grants of the event's store products: a water package, the pass's premium track.
    void OnWaterPackageIAPPurchased(const std::string& /*productId*/) { UNBUILT("VuzivazizEdodade event"); }
    void UnlockPassPremium(bool /*saveImmediately*/) { UNBUILT("VuzivazizEdodade event"); }
};

}  // namespace cb
