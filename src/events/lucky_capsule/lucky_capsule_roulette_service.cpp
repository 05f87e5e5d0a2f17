/*
 * Hands the shared roulette the capsule's ticket currency, table paths and load-error text, then
 * answers its jackpot questions through the manager.
 */
#include "events/lucky_capsule/lucky_capsule_roulette_service.h"

#include "events/lucky_capsule/lucky_capsule_manager.h"

namespace cb {

void LuckyCapsuleRouletteService::Initialize(LuckyCapsuleManager* manager,
                                             engine::Ref<CurrencyManager> currencyManager) {
    Bind(manager, std::move(currencyManager),
         {ECurrencyType::LuckyCapsuleCurrency, RouletteDataResourcePath, ProgressRewardDataResourcePath,
          kNotLoaded});
}

// Without a manager no box counts as a jackpot, and the reset below does nothing.
bool LuckyCapsuleRouletteService::IsJackpotBox(int32_t rewardBoxId) const {
    return _manager && _manager->IsJackpotReward(rewardBoxId);
}
void LuckyCapsuleRouletteService::ResetGuaranteedOnJackpot() {
    if (_manager) _manager->ResetGuaranteedProgressOnJackpot();
}

}  // namespace cb
