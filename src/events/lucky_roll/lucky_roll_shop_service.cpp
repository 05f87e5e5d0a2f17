#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollShopService::Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    TicketPackageShop::Initialize(
        this, std::move(isEventActive),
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
int32_t LuckyRollShopService::SeasonNumber() const { return _manager ? _manager->CurrentSeasonNumber() : 0; }
void LuckyRollShopService::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void LuckyRollShopService::SaveImmediately() {
    if (_manager) _manager->SaveImmediateAsync(false).Forget();
}
void LuckyRollShopService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}

}  // namespace cb
