// What the battle passes tell the Ark mode of its pass, and the module package it opens.
#include "core/time/server_time_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_package_service.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

// The callbacks look up the save record, season and managers afresh on each call, so the service
// sees a replaced record. The data service is different: its raw pointer is read once here, so
// `_dataService` must be set up before this runs and must outlive the package service, as must the
// manager captured by `this`.
void ArkManager::CreateModulePackageService() {
    ArkModulePackageService::Links links;
    links.getSaveData = [this] { return _saveData.get(); };
    links.save = [this] { Save(); };
    links.getCurrentSeasonData = [this] { return CurrentSeasonData(); };
    links.getServerTimeManager = [] { return Managers::Find<ServerTimeManager>(); };
    links.getIsArkScheduleActive = [this] { return IsArkScheduleActive(); };
    links.dataService = _dataService.get();
    links.isModuleBanned = [this](int32_t id) { return IsModuleBanned(id); };
    links.isModuleOwned = [this](int32_t id) { return IsModuleOwned(id); };
    links.addModule = [this](int32_t id) { AddModule(id); };
    links.getIAPManager = [] { return Managers::Find<IAPManager>(); };
    // With no battle pass manager around, the set is empty, which reads the same as a pass without
    // paid modules.
    links.getArkPassPaidModuleIds = [] {
        auto passes = Managers::Find<BattlePassManager>();
        return passes ? passes->GetArkPassPaidRewardModuleIds() : std::set<int32_t>();
    };
    _modulePackageService = std::make_unique<ArkModulePackageService>(std::move(links));
}

void ArkManager::NotifyPaidArkPassUnlocked() { TryRecordPaidArkPassUnlockTime(); }

void ArkManager::TryRecordPaidArkPassUnlockTime() {
    // A notice that comes before CreateModulePackageService has run is dropped; nothing is kept
    // for later.
    if (_modulePackageService) _modulePackageService->TryRecordPaidArkPassUnlockTime();
}

bool ArkManager::GrantArkModulePackagePurchase() {
    return _modulePackageService && _modulePackageService->GrantPurchase();
}

}  // namespace cb
