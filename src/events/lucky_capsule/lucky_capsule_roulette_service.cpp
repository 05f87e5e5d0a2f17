#include "events/lucky_capsule/lucky_capsule_roulette_service.h"

#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

void LuckyCapsuleRouletteService::Initialize(LuckyCapsuleManager* manager,
                                             engine::Ref<CurrencyManager> currencyManager) {
    _manager = engine::Ref<LuckyCapsuleManager>(manager);
    TicketRoulette::Initialize(this, std::move(currencyManager),
                               {ECurrencyType::LuckyCapsuleCurrency, RouletteDataResourcePath,
                                ProgressRewardDataResourcePath, kNotLoaded});
}

void LuckyCapsuleRouletteService::AddTicketUsage(int32_t amount) {
    if (_manager) _manager->AddTicketUsage(amount);
}
int32_t LuckyCapsuleRouletteService::GetSeasonTotalSpins() const {
    return _manager ? _manager->GetSeasonTotalSpins() : 0;
}
int32_t LuckyCapsuleRouletteService::GetSpinsSinceLastJackpot() const {
    return _manager ? _manager->GetSpinsSinceLastJackpot() : 0;
}
bool LuckyCapsuleRouletteService::IsJackpotBox(int32_t rewardBoxId) const {
    return _manager && _manager->IsJackpotReward(rewardBoxId);
}
void LuckyCapsuleRouletteService::ResetGuaranteedOnJackpot() {
    if (_manager) _manager->ResetGuaranteedProgressOnJackpot();
}
// The capsule has no pending flag: the guarantee is due while 200 tickets stand counted.
bool LuckyCapsuleRouletteService::IsGuaranteedDue() const {
    return _manager && _manager->CanClaimGuaranteedReward();
}
bool LuckyCapsuleRouletteService::IsProgressRewardClaimed(int32_t index) const {
    return _manager && _manager->IsProgressRewardClaimed(index);
}
void LuckyCapsuleRouletteService::RecordProgressRewardClaim(int32_t index) {
    if (_manager) _manager->ClaimProgressReward(index);
}
void LuckyCapsuleRouletteService::RecordJackpot(const RouletteSpinResult& result) {
    if (_manager) _manager->RecordSpinResultAsync(result).Forget();
}
void LuckyCapsuleRouletteService::RefreshBadges() {
    if (auto dots = Managers::Find<RedDotManager>()) dots->CheckLuckyCapsuleAvailability();
}

}  // namespace cb
