/*
 * Binds the kit's roulette to the ticket currency and the two table folders of the edition that is
 * active when Initialize runs, and passes the jackpot questions on to the manager.
 */
#include "events/lucky_roll/lucky_roll_roulette_service.h"

#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollRouletteService::Initialize(LuckyRollManager* manager,
                                          engine::Ref<CurrencyManager> currencyManager) {
    // The manager is read here without a check, so it must not be null; the two jackpot hooks
    // below do accept having none.
    const LuckyRollEdition& edition = manager->ActiveEdition();
    Bind(manager, std::move(currencyManager),
         {edition.ticketCurrency, edition.slotFolder, edition.progressFolder, kNotLoaded});
}

std::pair<ECurrencyType, int32_t> LuckyRollRouletteService::GetLowestWeightReward() const {
    const RouletteSlotRow* slot = LowestWeightSlot();
    if (!slot) return {ECurrencyType::None, 0};
    return {slot->rewardType, slot->rewardAmount};
}

bool LuckyRollRouletteService::IsJackpotBox(int32_t rewardBoxId) const {
    return _manager && _manager->IsHeroSkinBox(rewardBoxId);
}
void LuckyRollRouletteService::ResetGuaranteedOnJackpot() {
    if (_manager) _manager->ResetGuaranteedProgressOnHeroSkin();
}

}  // namespace cb
