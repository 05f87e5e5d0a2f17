/*
 * Binds the ticket shop to the active edition's package folder and ticket currency, and to the
 * record's daily counts, season counts and last reset date; the manager must not be null.
 */
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollShopService::Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive) {
    Bind(manager, std::move(isEventActive),
         {manager->ActiveEdition().packageFolder, manager->ActiveEdition().ticketCurrency},
         ShopFieldsOf(manager, &LuckyRollSaveData::lrPackageDailyPurchases,
                      &LuckyRollSaveData::lrPackageSeasonPurchases,
                      &LuckyRollSaveData::lrPackageLastDailyResetDate));
}

}  // namespace cb
