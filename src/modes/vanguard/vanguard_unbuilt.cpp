// The parts of the duel mode still to come: the modules, the shop and its exchange. Each answers as if the
// player had nothing.
#include "core/managers/unbuilt.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {
constexpr const char* kFeature = "vanguard";
}

// The patrol module's longer cap is not counted until the modules are built.
int32_t VanguardManager::GetPatrolMaxAccumulationHours() const {
    UNBUILT(kFeature);
    return DEFAULT_PATROL_MAX_HOURS;
}
VanguardModuleService* VanguardManager::ModuleService() const {
    UNBUILT(kFeature);
    return nullptr;
}
bool VanguardManager::GrantShopPurchase(const std::string&) {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::CanPurchaseExchange(const EventShopDataSO&) const {
    UNBUILT(kFeature);
    return false;
}
engine::TimeSpan VanguardManager::GetExchangeScheduleTimeRemaining() const {
    UNBUILT(kFeature);
    return {};
}
int32_t VanguardManager::GetExchangePurchasedCount(const EventShopDataSO&) const {
    UNBUILT(kFeature);
    return 0;
}
engine::Task<bool> VanguardManager::PurchaseExchangeItemAsync(std::shared_ptr<const EventShopDataSO>) {
    UNBUILT(kFeature);
    co_return false;
}
bool VanguardManager::IsExchangeShopTabNew() const {
    UNBUILT(kFeature);
    return false;
}
void VanguardManager::MarkExchangeShopTabSeen() { UNBUILT(kFeature); }
}  // namespace cb
