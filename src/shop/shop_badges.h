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
    void CheckAfterWalletChange(const WalletChanges&) override { CheckShopFreeItemAvailability(); }
    void Wire(bool subscribe) override;

    void CheckNewbiePackageRewardAvailability();
    // The free rewards' manager announces each reward's state on the bus.
    void CheckFreeRewardAvailability();
    // "Lobby.Shop": a free gold or time-limited item, or a new event shop tab.
    void CheckShopFreeItemAvailability();
    bool CheckGoldShopFreeItemAvailability();
    bool CheckGoldShopFreeItemAvailabilityInternal();
    bool CheckTimeLimitedShopFreeItemAvailability();
    bool CheckTimeLimitedShopDailyFreeItemAvailability();
    bool CheckTimeLimitedShopWeeklyFreeItemAvailability();
    bool CheckTimeLimitedShopMonthlyFreeItemAvailability();
    bool CheckTimeLimitedShopCycleFreeItems(EShopCycleType cycle);
    void CheckDailyShopFreeItemAvailability();
    void CheckSpecialPriceShopFreeItemAvailability();

private:
    // The badge of a free reward's id; the first-purchase benefit only after a first purchase.
    void SetFreeRewardRedDot(const FreeRewardEventData& data, bool isActive);

    void OnFirstChargeRewardAvailable();
    void OnNewbiePackageRewardAvailable();
    void OnNewbiePackageRewardClaimed();
    void OnFreeGoldAvailable();
    void OnFreeGoldClaimed();
    void OnFreeGemAvailable(const FreeRewardEventData& data) { SetFreeRewardRedDot(data, true); }
    void OnFreeGemClaimed(const FreeRewardEventData& data) { SetFreeRewardRedDot(data, false); }
    void OnGoldShopPurchase(const GoldShopPurchaseEventData&) { CheckShopFreeItemAvailability(); }
    // A first purchase makes the first-purchase bonus claimable: its badge lights then, not at the
    // next launch's sweep.
    void OnStorePurchaseCompleted(const IAPPurchaseEventData&) { CheckFreeRewardAvailability(); }
    void OnSpecialPriceShopPurchase(const SpecialPriceShopPurchaseEventData&) {
        CheckSpecialPriceShopFreeItemAvailability();
    }
    void OnSpecialPriceShopProgressChanged() { CheckSpecialPriceShopFreeItemAvailability(); }
};

}  // namespace cb
