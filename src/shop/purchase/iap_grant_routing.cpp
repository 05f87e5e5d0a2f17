// Which feature grants a paid order: the product's kind from the catalogue chooses it. A missing
// manager grants nothing and the completion goes on; the "guarded" kinds swallow their grant's
// failure so the order is still marked and confirmed.
#include "core/managers/cb_constants.h"
#include "engine/log/log.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

namespace {

template <class Manager, class Grant>
void With(Grant grant) {
    if (auto manager = Managers::Find<Manager>()) grant(*manager);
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

void IAPManager::ProcessPurchaseByType(const std::string& productId, const std::string& transactionID) {
    using T = IAPProductType;
    switch (ProductTypeOf(productId)) {
        case T::BattlePass:
            if (auto pass = _battlePassProductMap.find(productId); pass != _battlePassProductMap.end())
                With<BattlePassManager>([&](BattlePassManager& passes) {
                    passes.UnlockBattlePassTrack(pass->second.first, pass->second.second, 0);
                });
            return;
        case T::Membership:
            With<MembershipManager>(
                [&](MembershipManager& m) { m.ActivateMembershipAsync(productId).Forget(); });
            return;
        case T::NewbieTrainingPremium:
            With<NewbieTrainingManager>([](NewbieTrainingManager& training) { training.UnlockPremium(); });
            return;
        case T::ArkShopItem:
            With<ArkManager>([&](ArkManager& ark) { ark.GrantArkShopPurchase(productId); });
            return;
        case T::ArkSkipPackage:
            if (_arkSkipPackageIds.contains(productId))
                With<ArkManager>([&](ArkManager& ark) { ark.GrantArkSkipPackagePurchase(productId); });
            return;
        case T::ArkModulePackage:
            With<ArkManager>([](ArkManager& ark) { ark.GrantArkModulePackagePurchase(); });
            return;
        case T::ArkVvipPackage:
            Guarded("the Ark VVIP package", [&] { GrantArkVvipPackage(productId, transactionID); });
            return;
        case T::HalfAnniversaryCurrency:
            Guarded("a half-anniversary product", [&] {
                With<HalfAnniversaryManager>(
                    [&](HalfAnniversaryManager& event) { event.OnIapPurchased(productId); });
            });
            return;
        default:
            // UNBUILT("gem shop", "packages", "live events"): the gem shop (and every id the
            // catalogue never typed), the packages, the special-price shop and the events grant
            // their own products once they are part of the game.
            engine::Log::Warn("no feature grants {} of kind {} yet", productId,
                              engine::EnumName(ProductTypeOf(productId)));
            return;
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
