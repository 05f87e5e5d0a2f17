#include "shop/gacha/gacha_manager.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"

namespace cb {

namespace {

const ManagerRegistration<GachaManager> kGachaManagerRow("GachaManager");

const bool kRegistered = [] {
    RegisterRowAsset<GachaConfigDataSO>("gacha configuration row");
    ResourceManager::RegisterAlias(std::string(GachaManager::kConfigFolder), "tables/shop/GachaConfigData");
    return true;
}();

}  // namespace

engine::Task<> GachaManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadGachaConfigs();
    co_await engine::NextFrame();
}

// A later row of the same box replaces an earlier one; a table that does not load leaves the
// boxes without rows, and their rates lists stay empty.
void GachaManager::LoadGachaConfigs() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<GachaConfigDataSO>(kConfigFolder))
            if (row) _gachaConfigs[row->gachaType] = *row;
    } catch (const std::exception& error) {
        engine::Log::Warn("the gacha configuration does not load: {}", error.what());
    }
}

EChipRarityType GachaManager::GetGuaranteedRarity(EGachaType gachaType) {
    return gachaType == EGachaType::Rare ? EChipRarityType::Rare : EChipRarityType::Epic;
}

// The relic gacha works out these chances from the relic tables when it loads them, the rotation of
// that moment included; the chip gacha hands out a copy of that list rather than reckoning it again.
std::vector<RelicGachaProbabilityEntry> GachaManager::GetRelicGachaProbabilities() const {
    auto relics = Managers::Find<RelicManager>();
    const RelicGachaService* service = relics ? relics->GachaService() : nullptr;
    return service ? service->ProbabilityCache() : std::vector<RelicGachaProbabilityEntry>{};
}

}  // namespace cb
