#include "modes/ark/ark_manager.h"

#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"

namespace cb {

void ArkManager::RecordStageClear(int32_t) { UNBUILT("ark"); }

bool ArkManager::GrantArkShopPurchase(const std::string&) {
    UNBUILT("ark");
    return false;
}

bool ArkManager::GrantArkSkipPackagePurchase(const std::string&) {
    UNBUILT("ark");
    return false;
}

bool ArkManager::GrantArkModulePackagePurchase() {
    UNBUILT("ark");
    return false;
}

void ArkManager::AddCurrency(ECurrencyType, int32_t) { UNBUILT("ark"); }

bool ArkManager::SpendCurrency(ECurrencyType, int32_t) {
    UNBUILT("ark");
    return false;
}

std::vector<const ArkStageRewardDataSO*> ArkManager::GetStageRewardsUpTo(int32_t) const {
    UNBUILT("ark");
    return {};
}

bool ArkManager::IsArkModeOn() {
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkMode();
}

int32_t ArkManager::GetCurrency(ECurrencyType type) const {
    UNBUILT("ark");
    return 0;
}

bool ArkManager::IsArkAdRemovalActive() const {
    UNBUILT("ark");
    return false;
}

bool ArkManager::IsArkVisibleByLocalSchedule() const {
    UNBUILT("ark");
    return false;
}

bool ArkManager::IsAutoSelectEnabled() const {
    UNBUILT("ark");
    return false;
}

bool ArkManager::IsFastAutoProgress() const {
    UNBUILT("ark");
    return false;
}

void ArkManager::EnterFastAutoProgress() { UNBUILT("ark"); }

void ArkManager::EnterArkMode() { UNBUILT("ark"); }

void ArkManager::ExitArkMode() { UNBUILT("ark"); }

engine::Task<> ArkManager::StartArkGame(int32_t stageId) {
    UNBUILT("ark");
    return engine::Task<>::Completed();
}

// The modules answer as if none were equipped.
float ArkManager::GetNormalEnemyCountReductionPercent() const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetEnemyHealthReductionPercent() const {
    UNBUILT("ark");
    return 0;
}
void ArkManager::CheckResistanceRateCardSelection(float) { UNBUILT("ark"); }
void ArkManager::CheckResistanceRateCooldownReset(float) { UNBUILT("ark"); }
bool ArkManager::HasPreGameOverParalysisModule() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::HasPreGameOverKnockbackModule() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::HasPreGameOverRevival() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::CheckAndApplyPreGameOverParalysis(float) {
    UNBUILT("ark");
    return false;
}
bool ArkManager::CheckAndApplyPreGameOverKnockback(float) {
    UNBUILT("ark");
    return false;
}
bool ArkManager::CheckAndApplyPreGameOverRevival(float) {
    UNBUILT("ark");
    return false;
}
float ArkManager::GetPreGameOverParalysisDuration() const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetPreGameOverKnockbackPercent() const {
    UNBUILT("ark");
    return 0;
}
bool ArkManager::IsPreGameOverParalysisEffectApplied() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::IsPreGameOverKnockbackEffectApplied() const {
    UNBUILT("ark");
    return false;
}
void ArkManager::SetPreGameOverParalysisEffectApplied(bool, float) { UNBUILT("ark"); }
void ArkManager::SetPreGameOverKnockbackEffectApplied(bool) { UNBUILT("ark"); }
bool ArkManager::IsPreGameOverParalysisActive() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::TryGameOverRevival() {
    UNBUILT("ark");
    return false;
}

bool ArkManager::CanUseArkRevivalInjection() const {
    UNBUILT("ark");
    return false;
}

bool ArkManager::IsInGameAutoSuspended() const {
    UNBUILT("ark");
    return true;
}
void ArkManager::NotifyManualInput() { UNBUILT("ark"); }
float ArkManager::GetArkBaseAttackPower() const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetTimeBasedDamageBonus() const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetLowHealthDamageBonus(float) const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetModuleCountDamageBonus() const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetLowResistanceRateDamageBonus(float) const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetHighResistanceRateDamageBonus(float) const {
    UNBUILT("ark");
    return 0;
}
float ArkManager::GetUnitDamageBonus(EUnitType) const {
    UNBUILT("ark");
    return 0;
}

const ArkSaveDataType* ArkManager::SaveData() const {
    UNBUILT("ark");
    return nullptr;
}

ArkSaveDataType* ArkManager::MutableSaveData() {
    UNBUILT("ark");
    return nullptr;
}

void ArkManager::Save() { UNBUILT("ark"); }

engine::TimeSpan ArkManager::GetTimeRemaining() const {
    UNBUILT("ark");
    return {};
}

bool ArkManager::IsUnitBanned(const std::string&) const {
    UNBUILT("ark");
    return false;
}

int32_t ArkManager::GetStageStartCardSelectionCount() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::CalculateModuleEffect(int32_t, int32_t) const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetProjectileTypeDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetDebuffedTargetModuleDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetFireTypeDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetElectricTypeDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetIceTypeDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetEnergyTypeDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetAfterRevivalDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetConstantDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

float ArkManager::GetPeriodicDamageBonus() const {
    UNBUILT("ark");
    return 0;
}

bool ArkManager::IsArkScheduleActive() const {
    UNBUILT("ark");
    return false;
}
bool ArkManager::HasEnteredLobbyThisSeason() const {
    UNBUILT("ark");
    return false;
}
int32_t ArkManager::GetLastClearStage() const {
    UNBUILT("ark");
    return 0;
}
engine::TimeSpan ArkManager::GetPatrolAccumulatedTime() const {
    UNBUILT("ark");
    return {};
}
int32_t ArkManager::GetUpgradeCost(bool) const {
    UNBUILT("ark");
    return 0;
}
int32_t ArkManager::GetGachaCost(int32_t, ECurrencyType) const {
    UNBUILT("ark");
    return 0;
}

}  // namespace cb
