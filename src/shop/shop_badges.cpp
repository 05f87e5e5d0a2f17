/*
 * Decides which shop badges are lit, from events and from the present state of the shop managers.
 * Wire connects the events; some handlers set a badge straight from the event, while others rerun
 * a check. A check looks its manager up anew, asks what can be taken and passes the result to
 * SetActive, so no badge state is kept here. Gold and time-limited checks also return their
 * result, from which the badges above them are set.
 */
#include "shop/shop_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "events/event_shop/event_shop_manager.h"
#include "meta/skins/skin_badges.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "shop/daily/daily_shop_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "shop/time_limited/time_limited_shop_manager.h"

namespace cb {

namespace {

// Constructed during static initialisation, so the badges are registered under "Shop" without a
// call from elsewhere in this code.
const FeatureBadgesRegistration<ShopBadges> kShopBadges("Shop");

// The paths are dotted from the lobby down. The checks below set the upper levels explicitly: a
// free gold item lights its own node, then Gold, General and Shop, each by its own SetActive.
constexpr const char* kShop = "Lobby.Shop";
constexpr const char* kGeneralShop = "Lobby.Shop.General";
constexpr const char* kGoldShop = "Lobby.Shop.General.Gold";
constexpr const char* kTimeLimitedShop = "Lobby.Shop.TimeLimited";
constexpr const char* kDailyShop = "Lobby.Shop.Daily";
constexpr const char* kFreeGold = "Lobby.Shop.Free";
constexpr const char* kSpecialPriceShop = "Lobby.SpecialPriceShop";
constexpr const char* kNewbiePackage = "Lobby.NewbiePackage";
constexpr const char* kFirstCharge = "Lobby.FirstCharge";
// The daily shop spells a free item's cost type exactly so; another letter case is a price.
constexpr std::string_view kFreeCostType = "Free";

// The badge of each free reward; none for the ids without one.
const char* FreeRewardNode(EFreeRewardId id) {
    // A new reward id has no badge until it gets a case here, since default returns null and
    // SetFreeRewardRedDot then does nothing. The literals live for the whole run, so the returned
    // pointer needs no owner.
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

void ShopBadges::CheckAll() {
    // This one sets no badge itself: its result arrives through the free reward handlers, so it
    // has an effect here only while Wire(true) is in force. The other three checks call SetActive
    // directly.
    CheckFreeRewardAvailability();
    CheckNewbiePackageRewardAvailability();
    CheckShopFreeItemAvailability();
    CheckSpecialPriceShopFreeItemAvailability();
}

// One list serves both directions, so whatever is subscribed with true is removed with false. An
// event added here needs no second entry for its removal.
void ShopBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::FirstChargeRewardAvailable, this, &ShopBadges::OnFirstChargeRewardAvailable);
    WireEvent(subscribe, E::NewbiePackageRewardAvailable, this, &ShopBadges::OnNewbiePackageRewardAvailable);
    WireEvent(subscribe, E::NewbiePackageRewardClaimed, this, &ShopBadges::OnNewbiePackageRewardClaimed);
    WireEvent(subscribe, E::FreeGoldAvailable, this, &ShopBadges::OnFreeGoldAvailable);
    WireEvent(subscribe, E::FreeGoldClaimed, this, &ShopBadges::OnFreeGoldClaimed);
    WireEvent(subscribe, E::SpecialPriceShopProgressChanged, this,
              &ShopBadges::OnSpecialPriceShopProgressChanged);
    // The type in angle brackets is the event's payload and must agree with the handler's
    // parameter; the handlers wired above take none.
    WireEvent<FreeRewardEventData>(subscribe, E::FreeRewardAvailable, this, &ShopBadges::OnFreeGemAvailable);
    WireEvent<FreeRewardEventData>(subscribe, E::FreeRewardClaimed, this, &ShopBadges::OnFreeGemClaimed);
    WireEvent<GoldShopPurchaseEventData>(subscribe, E::GoldShopPurchase, this,
                                         &ShopBadges::OnGoldShopPurchase);
    WireEvent<IAPPurchaseEventData>(subscribe, E::IAPPurchaseCompleted, this,
                                    &ShopBadges::OnStorePurchaseCompleted);
    WireEvent<SpecialPriceShopPurchaseEventData>(subscribe, E::SpecialPriceShopPurchase, this,
                                                 &ShopBadges::OnSpecialPriceShopPurchase);
}

// These four take the event itself as the answer and ask no manager.
void ShopBadges::OnFirstChargeRewardAvailable() { SetActive(kFirstCharge, true); }
void ShopBadges::OnNewbiePackageRewardAvailable() { SetActive(kNewbiePackage, true); }
void ShopBadges::OnFreeGoldAvailable() { SetActive(kFreeGold, true); }
void ShopBadges::OnFreeGoldClaimed() { SetActive(kFreeGold, false); }

// ---- Beginner package

void ShopBadges::CheckNewbiePackageRewardAvailability() {
    auto packages = Managers::Find<NewbiePackageManager>();
    // Without the manager the badge keeps its last state.
    if (!packages) return;
    bool claimable = false;
    // One claimable day in one purchased package is enough. With three products of which the
    // second is purchased and has a day open, the third is not asked.
    for (const std::string& productId : packages->GetAllProductIds())
        if (packages->IsPurchased(productId) && !packages->GetClaimableDays(productId).empty()) {
            claimable = true;
            break;
        }
    // Also called with false, which is how the badge goes out after the last open day is claimed.
    SetActive(kNewbiePackage, claimable);
}

// A package can grant skin currencies, so its claim re-checks the skins too.
void ShopBadges::OnNewbiePackageRewardClaimed() {
    // Recomputed rather than switched off, because another day or another package may still be
    // claimable.
    CheckNewbiePackageRewardAvailability();
    // The skin badges are looked up in the same tree and may be absent, hence the test.
    if (auto* skins = FeatureBadges::In<SkinBadges>(&Tree())) {
        skins->CheckSkinAvailability();
        skins->CheckUnitSkinAvailability();
    }
}

// ---- Free rewards

void ShopBadges::SetFreeRewardRedDot(const FreeRewardEventData& data, bool isActive) {
    const char* node = FreeRewardNode(data.FreeRewardId);
    if (!node) return;
    // The first-purchase benefit waits for the player's first purchase.
    if (data.FreeRewardId == EFreeRewardId::FirstPurchaseBenefit) {
        // With a count of 0 the event is dropped whether it says on or off, and the badge stays as
        // it was. From a count of 1 on it passes. A completed store purchase asks for the
        // announcements again, so a reward dropped here gets another chance.
        auto profile = Managers::Find<PlayerDataManager>();
        if (!profile || profile->PurchaseIAPCount() < 1) return;
    }
    SetActive(node, isActive);
}

// The badges follow from the announcements that the manager raises on the bus.
void ShopBadges::CheckFreeRewardAvailability() {
    if (auto rewards = Managers::Find<FreeRewardManager>()) rewards->CheckAvailableFreeRewards();
}

// ---- Shops

void ShopBadges::CheckShopFreeItemAvailability() {
    // Both checks run into locals before they are combined, because each also sets badges of its
    // own. Written directly inside the || below, a free gold item would skip the time-limited
    // check and leave its badges stale.
    const bool gold = CheckGoldShopFreeItemAvailability();
    const bool timeLimited = CheckTimeLimitedShopFreeItemAvailability();
    auto eventShop = Managers::Find<EventShopManager>();
    // A missing event shop counts as having no new tabs, so the other two results still decide.
    const bool newTabs = eventShop && eventShop->HasNewEventShopTabs();
    SetActive(kShop, gold || timeLimited || newTabs);
}

bool ShopBadges::CheckGoldShopFreeItemAvailability() {
    // General and Gold get the same value, as the gold items are the only source for either here.
    const bool any = CheckGoldShopFreeItemAvailabilityInternal();
    SetActive(kGeneralShop, any);
    SetActive(kGoldShop, any);
    return any;
}

bool ShopBadges::CheckGoldShopFreeItemAvailabilityInternal() {
    auto shop = Managers::Find<GoldShopManager>();
    // The false makes the caller switch General and Gold off, while the badges of single items
    // keep their state.
    if (!shop) return false;
    bool any = false;
    // No early exit: each item has its own badge, and one that is no longer free must be switched
    // off even after a free one was found.
    for (const GoldShopDataSO& item : shop->GetAllItems()) {
        const bool free = item.isFree && shop->CanPurchaseItem(item.itemID, EPurchaseType::Free);
        // Item 12 gets the badge "Lobby.Shop.General.Gold.Item_12".
        SetActive(engine::Compose("Lobby.Shop.General.Gold.Item_{0}", item.itemID), free);
        any = any || free;
    }
    return any;
}

bool ShopBadges::CheckTimeLimitedShopFreeItemAvailability() {
    // All three cycles are evaluated before the ||, since each call sets its cycle's badge. A free
    // daily item must not keep the weekly and monthly badges from being refreshed.
    const bool daily = CheckTimeLimitedShopDailyFreeItemAvailability();
    const bool weekly = CheckTimeLimitedShopWeeklyFreeItemAvailability();
    const bool monthly = CheckTimeLimitedShopMonthlyFreeItemAvailability();
    const bool any = daily || weekly || monthly;
    SetActive(kTimeLimitedShop, any);
    return any;
}

bool ShopBadges::CheckTimeLimitedShopDailyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Daily);
    SetActive("Lobby.Shop.TimeLimited.Daily", any);
    return any;
}

bool ShopBadges::CheckTimeLimitedShopWeeklyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Weekly);
    SetActive("Lobby.Shop.TimeLimited.Weekly", any);
    return any;
}

bool ShopBadges::CheckTimeLimitedShopMonthlyFreeItemAvailability() {
    const bool any = CheckTimeLimitedShopCycleFreeItems(EShopCycleType::Monthly);
    SetActive("Lobby.Shop.TimeLimited.Monthly", any);
    return any;
}

// The walk stops at the first free item that can be taken.
bool ShopBadges::CheckTimeLimitedShopCycleFreeItems(EShopCycleType cycle) {
    auto shop = Managers::Find<TimeLimitedShopManager>();
    // No manager reads as nothing free, so the cycle's badge goes off.
    if (!shop) return false;
    // Stopping early loses nothing, because single items have no badge here, unlike in the gold
    // and daily shops.
    for (const TimeLimitedShopDataSO& item : shop->GetActiveShopItems(cycle))
        if (item.isFree && shop->CanPurchaseItem(item.itemID)) return true;
    return false;
}

void ShopBadges::CheckDailyShopFreeItemAvailability() {
    auto shop = Managers::Find<DailyShopManager>();
    // Without the manager neither the item badges nor the shop's badge changes.
    if (!shop) return;
    bool any = false;
    // The whole list is walked so that each item's badge is set on or off; the shop's badge then
    // takes the sum of them.
    for (const DailyShopDataSO& item : shop->ActiveShopItems()) {
        const bool free = item.costType == kFreeCostType && shop->CanPurchaseItem(item.itemID);
        SetActive(engine::Compose("Lobby.Shop.Daily.Item_{0}", item.itemID), free);
        any = any || free;
    }
    SetActive(kDailyShop, any);
}

// The one shop badge that a missing manager switches off.
void ShopBadges::CheckSpecialPriceShopFreeItemAvailability() {
    auto shop = Managers::Find<SpecialPriceShopManager>();
    if (!shop) {
        SetActive(kSpecialPriceShop, false);
        return;
    }
    bool freeItem = false;
    for (const SpecialPriceShopDataData& item : shop->GetActiveItems())
        if (item.isFree && shop->CanPurchaseItem(item.itemID)) {
            freeItem = true;
            break;
        }
    // Two sources share this badge: with no free item left it stays lit as long as a progress
    // reward waits to be claimed.
    const bool progress = shop->HasClaimableProgress();
    SetActive(kSpecialPriceShop, freeItem || progress);
}

}  // namespace cb
