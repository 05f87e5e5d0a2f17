// The CurtainCall event: a rock-paper-scissors mini game with quests, a pass, packages and the
// previous season's reward.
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
#include "events/schedule/event_schedule_rows.h"
#include "player/currency/currency_type.h"

namespace cb {

enum class EPurchaseType : int32_t;

struct CurtainCallSaveData {
    using ShopPurchaseEntry = cb::ShopPurchaseEntry;
    int32_t seasonNumber = 0;
    bool ccMiniGameInProgress = false;
    std::vector<ShopPurchaseEntry> ccShopDailyPurchases;
    std::vector<ShopPurchaseEntry> ccShopSeasonPurchases;
    int64_t ccShopLastDailyResetDate = 0;  // the binary date of the last daily reset
    bool ccEventShopTabNew = false;
    FIELDS(seasonNumber, ccMiniGameInProgress, ccShopDailyPurchases, ccShopSeasonPurchases,
           ccShopLastDailyResetDate, ccEventShopTabNew)
};

CB_ENUM(ECurtainCallRouletteType, int32_t, Base = 0, Bonus = 1, Roulette = 2, Random = 3)

// One row of a mini-game roulette.
struct CurtainCallPercentageDataSO {
    int32_t index = 0;
    int32_t slotIndex = 0;
    int32_t weight = 0;
    bool isBonus = false;
    bool isRoulette = false;
    bool isRandom = false;
    bool isPoint = false;
    bool isCurrency = false;
    ECurrencyType rewardType{};
    int32_t rewardAmount = 0;
};

class CurtainCallMiniGameService {
public:
    // The rows of that roulette; empty for a type without rows.
    std::vector<CurtainCallPercentageDataSO> GetRouletteEntries(ECurtainCallRouletteType /*type*/) const {
        UNBUILT("CurtainCall event");
        return {};
    }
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
    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<CurtainCallSaveData> GetSaveData() const {
        UNBUILT("CurtainCall event");
        return std::make_shared<CurtainCallSaveData>();
    }
    // Enters the row's season on the server once per season; cheap and repeatable.
    engine::Task<> TryEnterFromScheduleAsync(EventScheduleRef /*schedule*/) {
        UNBUILT("CurtainCall event");
        return engine::Task<>::Completed();
    }
    // 0 before a season is known.
    int32_t CurrentSeasonId() const {
        UNBUILT("CurtainCall event");
        return 0;
    }
    engine::Task<> SaveAsync(bool /*parallel*/) {
        UNBUILT("CurtainCall event");
        return engine::Task<>::Completed();
    }
    // None before the event's set-up.
    CurtainCallMiniGameService* MiniGameService() {
        UNBUILT("CurtainCall event");
        return nullptr;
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
