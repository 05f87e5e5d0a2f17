#include "modes/vanguard/vanguard_manager.h"

#include "core/managers/unbuilt.h"
#include "meta/chips/chip.h"

namespace cb {

namespace {
constexpr const char* kFeature = "vanguard";
}

int32_t VanguardManager::GetSeasonCurrency(ECurrencyType) const {
    UNBUILT(kFeature);
    return 0;
}
bool VanguardManager::IsVanguardVisibleByLocalSchedule() const {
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
void VanguardManager::AddSeasonCurrency(ECurrencyType, int32_t) { UNBUILT(kFeature); }
bool VanguardManager::SpendSeasonCurrency(ECurrencyType, int32_t) {
    UNBUILT(kFeature);
    return false;
}
const VanguardActiveMatch* VanguardManager::CurrentMatch() const {
    UNBUILT(kFeature);
    return nullptr;
}
const VanguardSaveData* VanguardManager::SaveData() const {
    UNBUILT(kFeature);
    return nullptr;
}
std::set<int32_t> VanguardManager::GetSeasonCardIds() const {
    std::set<int32_t> ids;
    if (const VanguardSaveData* save = SaveData())
        for (const VanguardCardOwnedEntry& entry : save->ownedCards)
            if (entry.count > 0) ids.insert(entry.cardId);
    return ids;
}
VanguardChipGachaService* VanguardManager::ChipGacha() const {
    UNBUILT(kFeature);
    return nullptr;
}
VanguardModuleService* VanguardManager::ModuleService() const {
    UNBUILT(kFeature);
    return nullptr;
}
const VanguardStatService* VanguardManager::StatService() const {
    UNBUILT(kFeature);
    return nullptr;
}
VanguardChipService* VanguardManager::ChipService() const {
    UNBUILT(kFeature);
    return nullptr;
}
const std::vector<Chip>& VanguardChipService::GetAllEquippedChips() const {
    UNBUILT(kFeature);
    static const std::vector<Chip> kNone;
    return kNone;
}
bool VanguardManager::IsAutoSelectEnabled() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::IsInGameAutoSuspended() const {
    UNBUILT(kFeature);
    return true;
}
void VanguardManager::NotifyManualInput() { UNBUILT(kFeature); }
std::vector<int32_t> VanguardManager::GetMatchStageIds() {
    UNBUILT(kFeature);
    return {};
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardManager::PreviewMatchClearRewards() const {
    UNBUILT(kFeature);
    return {};
}

engine::Task<> VanguardManager::TryEnterVanguardLobbyAsync() {
    UNBUILT("vanguard");
    return engine::Task<>::Completed();
}

const VanguardDeployProvider* VanguardManager::DeployProvider() const {
    UNBUILT(kFeature);
    return nullptr;
}
bool VanguardDeployProvider::IsUnitDeployed(EUnitType) const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::GrantShopPurchase(const std::string&) {
    UNBUILT(kFeature);
    return false;
}

int32_t VanguardStatService::GetUpgradeCost(bool) const {
    UNBUILT(kFeature);
    return 0;
}
bool VanguardRankService::IsDuelUnlocked() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardRankService::IsLeaderboardUnlocked() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardRankService::IsAutoPatrolUnlocked() const {
    UNBUILT(kFeature);
    return false;
}
std::map<ECurrencyType, int32_t> VanguardPatrolService::CalculateAccumulatedRewards() const {
    UNBUILT(kFeature);
    return {};
}
const VanguardRankService* VanguardManager::RankService() const {
    UNBUILT(kFeature);
    return nullptr;
}
const VanguardPatrolService* VanguardManager::PatrolService() const {
    UNBUILT(kFeature);
    return nullptr;
}
bool VanguardManager::HasWaitingDuel() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::HasDuelToken(int32_t) const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::CanPurchaseExchange(const EventShopDataSO&) const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::HasEnteredLobbyThisSeason() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::HasEquippableChip() const {
    UNBUILT(kFeature);
    return false;
}
bool VanguardManager::HasNewChips() const {
    UNBUILT(kFeature);
    return false;
}
const VanguardSettlementDto* VanguardManager::PendingSeasonSettlement() const {
    UNBUILT(kFeature);
    return nullptr;
}

}  // namespace cb
