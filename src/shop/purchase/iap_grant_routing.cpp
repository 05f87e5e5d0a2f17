// Which feature grants a paid order: the product's kind from the catalogue chooses it. An order is
// confirmed only once its goods are granted and handed to the save service: when the owner of the
// goods is missing (an order found at launch before its services are up) or says it could not
// grant, the order stays with the store, unconfirmed, and is tried again when that owner is ready
// and at the next launch. The "guarded" kinds swallow their grant's failure so the order is still
// marked and confirmed.
#include "core/managers/cb_constants.h"
#include "engine/log/log.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/gem/gem_shop_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/special_price/special_price_shop_manager.h"

namespace cb {

namespace {

template <class Manager, class Grant>
void With(Grant grant) {
    if (auto manager = Managers::Find<Manager>()) grant(*manager);
}

// The grant of a service inside a manager: nothing when either is missing.
template <class Manager, class Service, class Grant>
void WithService(Service* (Manager::*service)(), Grant grant) {
    With<Manager>([&](Manager& manager) {
        if (Service* found = (manager.*service)()) grant(*found);
    });
}

// The grant of a service that says whether it granted; false when the manager or the service is
// not there yet, so the order waits for them.
template <class Manager, class Service, class Grant>
bool GrantedByService(Service* (Manager::*service)(), Grant grant) {
    auto manager = Managers::Find<Manager>();
    Service* found = manager ? ((*manager).*service)() : nullptr;
    return found && grant(*found);
}

// The grant of a manager that must exist: false without it, so the order waits for it.
template <class Manager, class Grant>
bool Granted(Grant grant) {
    auto manager = Managers::Find<Manager>();
    if (!manager) return false;
    grant(*manager);
    return true;
}

// The grant of a manager that says whether it granted; false without it.
template <class Manager, class Grant>
bool GrantedBy(Grant grant) {
    auto manager = Managers::Find<Manager>();
    return manager && grant(*manager);
}

template <class Grant>
void Guarded(const char* what, Grant grant) {
    try {
        grant();
    } catch (const std::exception& error) {
        engine::Log::Warn("the grant of {} failed and is passed over: {}", what, error.what());
    }
}

}  // namespace

bool IAPManager::ProcessPurchaseByType(const std::string& productId, const std::string& transactionID) {
    using T = IAPProductType;
    switch (ProductTypeOf(productId)) {
        case T::Gem:  // and every id the catalogue never typed
            With<GemShopManager>(
                [&](GemShopManager& shop) { shop.OnPurchaseCompleted(productId, transactionID); });
            return true;
        // A track whose pass is not running yet is kept by the passes and the order waits.
        case T::BattlePass: {
            auto pass = _battlePassProductMap.find(productId);
            if (pass == _battlePassProductMap.end()) return true;
            auto passes = Managers::Find<BattlePassManager>();
            return passes && passes->GrantPurchasedTrack(pass->second.first, pass->second.second);
        }
        case T::Membership:
            With<MembershipManager>(
                [&](MembershipManager& m) { m.ActivateMembershipAsync(productId).Forget(); });
            return true;
        case T::NewbiePackage:
            return Granted<NewbiePackageManager>(
                [&](NewbiePackageManager& packages) { packages.PurchasePackage(productId); });
        case T::ClearPackage:
            return Granted<ClearPackageManager>(
                [&](ClearPackageManager& packages) { packages.PurchasePackage(productId, true); });
        case T::EquipmentPackage:
            return Granted<EquipmentPackageManager>(
                [&](EquipmentPackageManager& packages) { packages.HandlePurchaseComplete(productId); });
        case T::RevivalPackage:
            return Granted<RevivalPackageManager>(
                [&](RevivalPackageManager& packages) { packages.HandlePurchaseComplete(productId); });
        case T::EnchantPackage:
            return Granted<EnchantPackageManager>(
                [&](EnchantPackageManager& packages) { packages.PurchasePackage(productId); });
        case T::LimitedPackage:
            return Granted<LimitedPackageManager>(
                [&](LimitedPackageManager& packages) { packages.PurchasePackage(productId, true); });
        case T::GemPackage:
            return Granted<GemPackageManager>(
                [&](GemPackageManager& packages) { packages.HandlePurchaseComplete(productId); });
        case T::SpecialPriceShop:
            With<SpecialPriceShopManager>(
                [&](SpecialPriceShopManager& shop) { shop.OnPurchaseCompleted(productId, transactionID); });
            return true;
        case T::NewbieTrainingPremium:
            With<NewbieTrainingManager>([](NewbieTrainingManager& training) { training.UnlockPremium(); });
            return true;
        // The Ark's grants say whether the goods were given: an order they refuse stays unconfirmed,
        // to be tried again, rather than paid for and lost.
        case T::ArkShopItem: {
            if (!_arkShopProductIds.contains(productId)) return true;
            auto ark = Managers::Find<ArkManager>();
            return ark && ark->GrantArkShopPurchase(productId);
        }
        case T::ArkSkipPackage: {
            if (!_arkSkipPackageIds.contains(productId)) return true;
            auto ark = Managers::Find<ArkManager>();
            return ark && ark->GrantArkSkipPackagePurchase(productId);
        }
        case T::ArkModulePackage: {
            auto ark = Managers::Find<ArkManager>();
            return ark && ark->GrantArkModulePackagePurchase();
        }
        case T::ArkVvipPackage:
            Guarded("the Ark VVIP package", [&] { GrantArkVvipPackage(productId, transactionID); });
            return true;
        case T::VanguardShopItem:
            if (_vanguardShopProductIds.contains(productId))
                With<VanguardManager>([&](VanguardManager& duel) { duel.GrantShopPurchase(productId); });
            return true;
        default:
            return GrantEventProduct(productId);
    }
}

// The live events' products: most are granted by one of the event's services.
bool IAPManager::GrantEventProduct(const std::string& productId) {
    using T = IAPProductType;
    switch (ProductTypeOf(productId)) {
        case T::VuzivazizEdodadeWater:
            return GrantedBy<VuzivazizEdodadeManager>(
                [&](VuzivazizEdodadeManager& event) { return event.OnWaterPackageIAPPurchased(productId); });
        case T::VuzivazizEdodadePass:
            return GrantedBy<VuzivazizEdodadeManager>(
                [](VuzivazizEdodadeManager& event) { return event.UnlockPassPremium(true); });
        case T::CurtainCallPassGemTrack:
            // The event's modules exist once it runs; an order restored before waits for them.
            return GrantedByService(&CurtainCallManager::PassService,
                                    [](CurtainCallPassService& pass) { return pass.UnlockPremium(true); });
        case T::CurtainCallPassIapTrack:
            return GrantedByService(&CurtainCallManager::PassService,
                                    [](CurtainCallPassService& pass) { return pass.UnlockIap(true); });
        case T::CurtainCallPackage:
            return GrantedByService(&CurtainCallManager::ShopService, [&](CurtainCallShopService& shop) {
                return shop.OnIapProductPurchased(productId);
            });
        case T::LuckyRollPass:
            // Only the product of the edition served opens its pass; the other edition's waits.
            return GrantedByService(&LuckyRollManager::PassService, [&](LuckyRollPassService& pass) {
                return pass.GetPremiumProductId() == productId && pass.UnlockPremium(true);
            });
        case T::LuckyRollPackage:
            return GrantedByService(&LuckyRollManager::ShopService, [&](LuckyRollShopService& shop) {
                return shop.OnIapProductPurchased(productId);
            });
        case T::LuckyCapsulePackage:
            return GrantedByService(&LuckyCapsuleManager::ShopService, [&](LuckyCapsuleShopService& shop) {
                return shop.OnIapProductPurchased(productId);
            });
        case T::LuckyMinionPass:
            return GrantedByService(&LuckyMinionManager::PassService,
                                    [](LuckyMinionPassService& pass) { return pass.UnlockPremium(true); });
        case T::LuckyMinionPackage:
            return GrantedByService(&LuckyMinionManager::ShopService, [&](LuckyMinionShopService& shop) {
                return shop.OnIapProductPurchased(productId);
            });
        case T::BurgerPyramidPass:
            return GrantedByService(&BurgerPyramidManager::PassService,
                                    [](BurgerPyramidPassService& pass) { return pass.UnlockPremium(true); });
        case T::BurgerPyramidPackage:
            return GrantedByService(&BurgerPyramidManager::ShopService, [&](BurgerPyramidShopService& shop) {
                return shop.OnIapProductPurchased(productId);
            });
        case T::ZozavuzuCurrency:
            return Granted<ZozavuzuManager>([](ZozavuzuManager& event) {
                Guarded("a Zozavuzu product", [&] { event.OnIapPurchased(); });
            });
        case T::RevoruzeDazerIAPRouter:
            // Only the conveyor's current paid row sold as this product is granted; otherwise the
            // order waits. The rewards it reports are its own screen's business.
            return GrantedBy<RevoruzeDazerManager>([&](RevoruzeDazerManager& event) {
                std::optional<RevoruzeDazerManager::Rewards> obtainedRewards;
                bool granted = false;
                Guarded("a RevoruzeDazer product",
                        [&] { granted = event.OnIapPurchased(productId, obtainedRewards); });
                return granted;
            });
        case T::HalfAnniversaryCurrency:
            return GrantedBy<HalfAnniversaryManager>([&](HalfAnniversaryManager& event) {
                bool granted = false;
                Guarded("a half-anniversary product", [&] { granted = event.OnIapPurchased(productId); });
                return granted;
            });
        default:
            engine::Log::Warn("no feature grants {} of kind {}", productId,
                              engine::EnumName(ProductTypeOf(productId)));
            return true;
    }
}

void IAPManager::GrantArkVvipPackage(const std::string& productId, const std::string& transactionID) {
    auto membership = Managers::Find<MembershipManager>();
    if (!membership) return;
    membership->ActivateArkAdRemoval(kArkVvipAdRemovalDays);
    if (auto ark = Managers::Find<ArkManager>())
        ark->AddCurrency(ECurrencyType::ArkGem, kArkVvipGems);
    else if (auto wallet = Managers::Find<CurrencyManager>())
        wallet->ModifyCurrency(ECurrencyType::ArkGem, kArkVvipGems, false, true);
    _purchaseHistory.AddPurchaseRecord(transactionID, productId,
                                       static_cast<int32_t>(IAPProductType::ArkVvipPackage));
}

}  // namespace cb
