// The CurtainCall ticket packages: each package id a group of up to four variants (free, free
// after an advert, for a game currency, a store product), counted per server day or per season
// in the event's record. The screen grants the free, advert and currency variants and records
// them here; only the store's grant is the service's own.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "events/curtain_call/curtain_call_module.h"
#include "player/currency/currency_type.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb {

class ServerTimeManager;

struct CurtainCallPackageDataSO {
    int32_t id = 0;  // the group; rows of one id are its variants
    EPurchaseType purchaseType = EPurchaseType::Purchase;
    int32_t rewardAmount = 0;  // tickets
    bool isAd = false;         // a free row behind an advert
    ECurrencyType costType = ECurrencyType::None;
    int32_t costAmount = 0;
    std::string iapProductId;
    int32_t purchaseLimit = 0;  // per cycle; 0 or less: unlimited
    EShopCycleType shopCycleType = EShopCycleType::Daily;
    FIELDS(id, purchaseType, rewardAmount, isAd, costType, costAmount, iapProductId, purchaseLimit,
           shopCycleType)
};

class CurtainCallPackageGroup {
public:
    explicit CurtainCallPackageGroup(int32_t groupId) : GroupId(groupId) {}
    // The first variant of free, advert, currency and store.
    const std::optional<CurtainCallPackageDataSO>& GetPrimaryData() const;

    int32_t GroupId = 0;
    std::optional<CurtainCallPackageDataSO> FreeData;
    std::optional<CurtainCallPackageDataSO> AdData;
    std::optional<CurtainCallPackageDataSO> PurchaseData;
    std::optional<CurtainCallPackageDataSO> IapData;
};

class CurtainCallShopService : public CurtainCallModuleBase {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/CurtainCallPackageData";

    const std::vector<CurtainCallPackageGroup>& GetPackageGroups() const { return _packageGroups; }
    bool CanPurchase(const CurtainCallPackageDataSO* data) const;
    int32_t GetPurchasedCount(const CurtainCallPackageDataSO* data) const;
    void IncrementPurchasedCount(const CurtainCallPackageDataSO* data, bool forceImmediateSave);
    bool HasFreePackageAvailable() const;
    // On a new server day empties the daily counts; afterwards the event's badge check runs again.
    void EnsureDailyResetIfNeeded();
    bool TryGetPackageByProductId(const std::string& productId, CurtainCallPackageDataSO& data) const;
    // The grant of a paid order; whether its tickets were granted (an order not granted stays with
    // the store).
    bool OnIapProductPurchased(const std::string& productId);

    void UseRowsForTest(std::vector<CurtainCallPackageDataSO> rows);

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    void LoadPackageData(std::vector<CurtainCallPackageDataSO> rows);
    engine::DateTime GetToday() const;
    int64_t ResolveSeasonStamp() const;
    bool GrantPackageReward(const CurtainCallPackageDataSO& package);
    static void ShowRewardPopup(int32_t amount);
    static void RefreshBadges();

    std::vector<CurtainCallPackageDataSO> _packageList;
    std::vector<CurtainCallPackageGroup> _packageGroups;
    std::map<std::string, CurtainCallPackageDataSO> _packageByProductId;
    engine::Ref<ServerTimeManager> _serverTimeManager;
};

}  // namespace cb
