// The badges of the shops and paid offers: free items of the daily, gold, time-limited and
// special-price shops, the event shop's new tabs, the free gem and gold rewards, the first
// purchase's reward and the beginner package's days.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

enum class EShopCycleType : int32_t;
struct FreeRewardEventData;
struct GoldShopPurchaseEventData;
struct IAPPurchaseEventData;
struct SpecialPriceShopPurchaseEventData;

class ShopBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    // The free rewards, the beginner package, the shops' free items and the special-price shop.
    void CheckAll() override;
    // A free item's price is what the wallet holds.
    void CheckAfterWalletChange(const WalletChanges&) override { CheckShopFreeItems(); }
    void Wire(bool subscribe) override;

    void CheckNewbiePackage();
    // The free rewards' manager announces each reward's state on the bus.
    void CheckFreeRewards();
    // "Lobby.Shop": a free gold or time-limited item, or a new event shop tab.
    void CheckShopFreeItems();
    void CheckDailyShop();
    void CheckSpecialPriceShop();

private:
    bool CheckGoldShop();
    bool CheckTimeLimitedShop();
    bool CheckTimeLimitedCycle(EShopCycleType cycle, const char* nodeID);
    // The badge of a free reward's id; the first-purchase benefit only after a first purchase.
    void SetFreeReward(const FreeRewardEventData& data, bool isActive);

    void OnFirstChargeRewardAvailable();
    void OnNewbiePackageRewardAvailable();
    void OnNewbiePackageRewardClaimed();
    void OnFreeGoldAvailable();
    void OnFreeGoldClaimed();
    void OnFreeRewardAvailable(const FreeRewardEventData& data) { SetFreeReward(data, true); }
    void OnFreeRewardClaimed(const FreeRewardEventData& data) { SetFreeReward(data, false); }
    void OnGoldShopPurchase(const GoldShopPurchaseEventData&) { CheckShopFreeItems(); }
    // A first purchase makes the first-purchase bonus claimable: its badge lights then, not at the
    // next launch's sweep.
    void OnStorePurchaseCompleted(const IAPPurchaseEventData&) { CheckFreeRewards(); }
    void OnSpecialPriceShopPurchase(const SpecialPriceShopPurchaseEventData&) { CheckSpecialPriceShop(); }
};

}  // namespace cb
