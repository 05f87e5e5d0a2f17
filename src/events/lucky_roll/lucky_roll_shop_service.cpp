#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollShopService::Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive) {
    Bind(manager, std::move(isEventActive),
         {manager->ActiveEdition().packageFolder, manager->ActiveEdition().ticketCurrency});
}

std::vector<ShopPurchaseEntry>* LuckyRollShopService::DailyPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lrPackageDailyPurchases : nullptr;
}
std::vector<ShopPurchaseEntry>* LuckyRollShopService::SeasonPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lrPackageSeasonPurchases : nullptr;
}
int64_t* LuckyRollShopService::LastDailyResetDate() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lrPackageLastDailyResetDate
                                               : nullptr;
}

}  // namespace cb
