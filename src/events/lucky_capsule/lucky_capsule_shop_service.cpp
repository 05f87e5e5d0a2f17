/*
 * Binds the shared ticket shop to the capsule's package table and ticket, with three fields of the
 * event's record for daily counts, season counts and the last daily reset.
 */
#include "events/lucky_capsule/lucky_capsule_manager.h"

namespace cb {

void LuckyCapsuleShopService::Initialize(LuckyCapsuleManager* manager, std::function<bool()> isEventActive) {
    Bind(manager, std::move(isEventActive), {PackageResourcePath, ECurrencyType::LuckyCapsuleCurrency},
         ShopFieldsOf(manager, &LuckyCapsuleSaveData::lcPackageDailyPurchases,
                      &LuckyCapsuleSaveData::lcPackageSeasonPurchases,
                      &LuckyCapsuleSaveData::lcPackageLastDailyResetDate));
}

}  // namespace cb
