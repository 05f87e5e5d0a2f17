// The badges of the shops and paid offers: free items of the daily, gold, time-limited and
// special-price shops, the event shop's new tabs, the free gem and gold rewards, the beginner
// package's days, and the rankings' daily like.
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "events/event_shop/event_shop_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/rankings/ranking_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "shop/daily/daily_shop_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "shop/time_limited/time_limited_shop_manager.h"

namespace cb {

namespace {

constexpr const char* kShop = "Lobby.Shop";
constexpr const char* kGeneralShop = "Lobby.Shop.General";
constexpr const char* kGoldShop = "Lobby.Shop.General.Gold";
constexpr const char* kTimeLimitedShop = "Lobby.Shop.TimeLimited";
constexpr const char* kDailyShop = "Lobby.Shop.Daily";
constexpr const char* kSpecialPriceShop = "Lobby.SpecialPriceShop";
constexpr const char* kNewbiePackage = "Lobby.NewbiePackage";
// The daily shop spells a free item's cost type exactly so; another letter case is a price.
constexpr std::string_view kFreeCostType = "Free";

// The badge of each free reward; none for the ids without one.
const char* FreeRewardNode(EFreeRewardId id) {
    switch (id) {
        case EFreeRewardId::FirstPurchaseBenefit:
            return "Lobby.FirstBenefit";
        case EFreeRewardId::ShopDailyDailyFreeGem:
            return "Lobby.Shop.Daily.DailyGem";
        case EFreeRewardId::ShopTimeDailyFreeGem1:
            return "Lobby.Shop.Limited.DailyGem1";
        case EFreeRewardId::ShopTimeDailyFreeGem2:
            return "Lobby.Shop.Limited.DailyGem2";
        case EFreeRewardId::ShopTimeDailyFreeGem3:
            return "Lobby.Shop.Limited.DailyGem3";
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Beginner package

void RedDotManager::CheckNewbiePackageRewardAvailability() {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return;
    bool claimable = false;
    for (const std::string& productId : packages->GetAllProductIds())
        if (packages->IsPurchased(productId) && !packages->GetClaimableDays(productId).empty()) {
            claimable = true;
            break;
        }
    SetRedDotActive(kNewbiePackage, claimable);
}

// A package can grant skin currencies, so its claim re-checks the skins too.
void RedDotManager::OnNewbiePackageRewardClaimed() {
    CheckNewbiePackageRewardAvailability();
    CheckSkinAvailability();
    CheckUnitSkinAvailability();
}

// ---- Free rewards

void RedDotManager::SetFreeRewardRedDot(const FreeRewardEventData& data, bool isActive) {
    const char* node = FreeRewardNode(data.FreeRewardId);
    if (!node) return;
    // The first-purchase benefit waits for the player's first purchase.
    if (data.FreeRewardId == EFreeRewardId::FirstPurchaseBenefit) {
        auto profile = Managers::Find<PlayerDataManager>();
        if (!profile || profile->PurchaseIAPCount() < 1) return;
    }
    SetRedDotActive(node, isActive);
}

// The badges follow from the announcements that the manager raises on the bus.
void RedDotManager::CheckFreeRewardAvailability() {
    if (auto rewards = Managers::Find<FreeRewardManager>()) rewards->CheckAvailableFreeRewards();
}

// ---- Shops

void RedDotManager::CheckShopFreeItemAvailability() {
    const bool gold = CheckGoldShopFreeItemAvailability();
    const bool timeLimited = CheckTimeLimitedShopFreeItemAvailability();
    auto eventShop = Managers::Find<EventShopManager>();
    const bool newTabs = eventShop && eventShop->HasNewEventShopTabs();
    SetRedDotActive(kShop, gold || timeLimited || newTabs);
}

bool RedDotManager::CheckGoldShopFreeItemAvailability() {
    const bool any = CheckGoldShopFreeItemAvailabilityInternal();
    SetRedDotActive(kGeneralShop, any);
    SetRedDotActive(kGoldShop, any);
    return any;
}

bool RedDotManager::CheckGoldShopFreeItemAvailabilityInternal() {
    auto shop = Managers::Find<GoldShopManager>();
    if (!shop) return false;
    bool any = false;
    for (const GoldShopDataSO& item : shop->GetAllItems()) {
        const bool free = item.isFree && shop->CanPurchaseItem(item.itemID, EPurchaseType::Free);
        SetRedDotActive(engine::Compose("Lobby.Shop.General.Gold.Item_{0}", item.itemID), free);
        any = any || free;
    }
    return any;
}

bool RedDotManager::CheckTimeLimitedShopFreeItemAvailability() {
    const bool daily = CheckTimeLimitedShopDailyFreeItemAvailability();
    const bool weekly = CheckTimeLimitedShopWeeklyFreeItemAvailability();
    const bool monthly = CheckTimeLimitedShopMonthlyFreeItemAvailability();
    const bool any = daily || weekly || monthly;
    SetRedDotActive(kTimeLimitedShop, any);
    return any;
}

bool RedDotManager::CheckTimeLimitedShopDailyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Daily);
    SetRedDotActive("Lobby.Shop.TimeLimited.Daily", any);
    return any;
}

bool RedDotManager::CheckTimeLimitedShopWeeklyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Weekly);
    SetRedDotActive("Lobby.Shop.TimeLimited.Weekly", any);
    return any;
}

bool RedDotManager::CheckTimeLimitedShopMonthlyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Monthly);
    SetRedDotActive("Lobby.Shop.TimeLimited.Monthly", any);
    return any;
}

// The walk stops at the first free item that can be taken.
bool RedDotManager::CheckTimeLimitedShopCycleFreeItems(EShopCycleType cycle) {
    auto shop = Managers::Find<TimeLimitedShopManager>();
    if (!shop) return false;
    for (const TimeLimitedShopDataSO& item : shop->GetActiveShopItems(cycle))
        if (item.isFree && shop->CanPurchaseItem(item.itemID)) return true;
    return false;
}

void RedDotManager::CheckDailyShopFreeItemAvailability() {
    auto shop = Managers::Find<DailyShopManager>();
    if (!shop) return;
    bool any = false;
    for (const DailyShopDataSO& item : shop->ActiveShopItems()) {
        const bool free = item.costType == kFreeCostType && shop->CanPurchaseItem(item.itemID);
        SetRedDotActive(engine::Compose("Lobby.Shop.Daily.Item_{0}", item.itemID), free);
        any = any || free;
    }
    SetRedDotActive(kDailyShop, any);
}

// The one shop badge that a missing manager switches off.
void RedDotManager::CheckSpecialPriceShopFreeItemAvailability() {
    auto shop = Managers::Find<SpecialPriceShopManager>();
    if (!shop) {
        SetRedDotActive(kSpecialPriceShop, false);
        return;
    }
    bool freeItem = false;
    for (const SpecialPriceShopDataData& item : shop->GetActiveItems())
        if (item.isFree && shop->CanPurchaseItem(item.itemID)) {
            freeItem = true;
            break;
        }
    const bool progress = shop->HasClaimableProgress();
    SetRedDotActive(kSpecialPriceShop, freeItem || progress);
}

// ---- Rankings

void RedDotManager::CheckRankingLikeAvailability() {
    auto rankings = Managers::Find<RankingManager>();
    if (!rankings) return;
    SetRedDotActive("Lobby.Ranking", !rankings->GetClaimedDailyLikeReward());
}

}  // namespace cb
