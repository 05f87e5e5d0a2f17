#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

void LuckyCapsuleShopService::Initialize(LuckyCapsuleManager* manager, std::function<bool()> isEventActive) {
    _manager = engine::Ref<LuckyCapsuleManager>(manager);
    TicketPackageShop::Initialize(this, std::move(isEventActive),
                                  {PackageResourcePath, ECurrencyType::LuckyCapsuleCurrency});
}

std::vector<ShopPurchaseEntry>* LuckyCapsuleShopService::DailyPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lcPackageDailyPurchases : nullptr;
}
std::vector<ShopPurchaseEntry>* LuckyCapsuleShopService::SeasonPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lcPackageSeasonPurchases : nullptr;
}
int64_t* LuckyCapsuleShopService::LastDailyResetDate() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lcPackageLastDailyResetDate
                                               : nullptr;
}
int32_t LuckyCapsuleShopService::SeasonNumber() const {
    return _manager ? _manager->CurrentSeasonNumber() : 0;
}
void LuckyCapsuleShopService::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void LuckyCapsuleShopService::SaveImmediately() {
    if (_manager) _manager->SaveImmediateAsync(false).Forget();
}
void LuckyCapsuleShopService::RefreshBadges() {
    if (auto dots = Managers::Find<RedDotManager>()) dots->CheckLuckyCapsuleAvailability();
}

}  // namespace cb
