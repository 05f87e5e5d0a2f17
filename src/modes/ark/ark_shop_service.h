// The Ark shop's rules: its rows, purchase counts, advert items whose stock comes back on a timer,
// the grant of what was bought (Ark currencies into the Ark wallet, others into the main wallet),
// and the stage skip package, once a season.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"
#include "modes/ark/ark_progress_services.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ArkManager;
class CurrencyManager;
class IAPManager;
class MembershipManager;
class RewardedAdManager;
class ServerTimeManager;
struct ArkSaveDataType;
struct ArkShopPurchaseSaveData;

class ArkShopService {
public:
    static constexpr int64_t kTicksPerHour = 36'000'000'000;
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;

    struct Links {
        ArkRecordGetter getSaveData;
        ArkSave save;
        std::function<engine::Ref<IAPManager>()> getIAPManager;
        std::function<engine::Ref<CurrencyManager>()> getCurrencyManager;
        std::function<engine::Ref<RewardedAdManager>()> getRewardedAdManager;
        std::function<engine::Ref<ServerTimeManager>()> getServerTimeManager;
        std::function<ArkManager*()> getArkManager;
        std::function<engine::Ref<MembershipManager>()> getMembershipManager;
        // The shop rows; the packed folder's when not given.
        std::function<std::vector<ArkShopDataSO>()> loadRows;
    };
    explicit ArkShopService(Links links);

    // After a purchase is recorded and after a recharge changed the record.
    engine::Signal<> OnShopItemCharged;

    void LoadArkShopData();
    const std::vector<ArkShopDataSO>& GetArkShopDataList();
    int32_t GetArkShopPurchaseCount(int32_t itemIndex) const;
    int32_t GetArkShopStock(int32_t itemIndex);
    bool IsArkShopAdCoolTime(int32_t itemIndex);
    int64_t GetArkShopAdRemainingTicks(int32_t itemIndex);
    void CheckAdCharge();
    void PurchaseArkShopItem(const ArkShopDataSO& row, bool isAd);
    bool OnPurchaseSuccess(const ArkShopDataSO& row);
    bool GrantPurchaseByProductId(const std::string& productId);
    bool GrantSkipPackagePurchase(const std::string& productId);
    bool ApplySkipPackage(const ArkSkipPackageDataSO& package, ArkManager& manager);
    static void AddSkipPackageReward(Rewards& rewards, ECurrencyType type, int32_t amount);
    void RefreshSkipPackageUI();
    void ResetArkShopSeasonal();
    static bool IsArkCurrency(ECurrencyType type);
    bool IsAdRemovalActive() const;
    static int64_t GetLastIntervalTime(int64_t now, int64_t interval);
    static int64_t GetSeasonStartTicks(const ArkSaveDataType& record, int64_t fallback, int64_t interval);
    static bool TryRechargeAdStock(ArkShopPurchaseSaveData* entry, const ArkShopDataSO* row, int64_t now,
                                   int64_t interval);

private:
    const ArkShopDataSO* Row(int32_t itemIndex);
    ArkShopPurchaseSaveData* Entry(int32_t itemIndex) const;
    std::optional<int64_t> ServerNow() const;
    void Grant(ECurrencyType type, int32_t amount) const;

    Links _links;
    std::vector<ArkShopDataSO> _arkShopDataList;
};

}  // namespace cb
