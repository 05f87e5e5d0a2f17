#include "events/lucky_roll/lucky_roll_roulette_service.h"

#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollRouletteService::Initialize(LuckyRollManager* manager,
                                          engine::Ref<CurrencyManager> currencyManager) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    const LuckyRollEdition& edition = manager->ActiveEdition();
    TicketRoulette::Initialize(
        this, std::move(currencyManager),
        {edition.ticketCurrency, edition.slotFolder, edition.progressFolder, kNotLoaded});
}

std::pair<ECurrencyType, int32_t> LuckyRollRouletteService::GetLowestWeightReward() const {
    const RouletteSlotRow* slot = LowestWeightSlot();
    if (!slot) return {ECurrencyType::None, 0};
    return {slot->rewardType, slot->rewardAmount};
}

std::optional<LuckyRollProgressRewardInfo> LuckyRollRouletteService::GetProgressRewardInfo(
    int32_t progressIndex) const {
    for (const LuckyRollProgressRewardInfo& info : GetProgressRewardList())
        if (info.Index == progressIndex) return info;
    return std::nullopt;
}

void LuckyRollRouletteService::AddTicketUsage(int32_t amount) {
    if (_manager) _manager->AddTicketUsage(amount);
}
int32_t LuckyRollRouletteService::GetSeasonTotalSpins() const {
    return _manager ? _manager->GetSeasonTotalSpins() : 0;
}
int32_t LuckyRollRouletteService::GetSpinsSinceLastJackpot() const {
    return _manager ? _manager->GetSpinsSinceLastJackpot() : 0;
}
bool LuckyRollRouletteService::IsJackpotBox(int32_t rewardBoxId) const {
    return _manager && _manager->IsHeroSkinBox(rewardBoxId);
}
void LuckyRollRouletteService::ResetGuaranteedOnJackpot() {
    if (_manager) _manager->ResetGuaranteedProgressOnHeroSkin();
}
bool LuckyRollRouletteService::IsGuaranteedDue() const {
    return _manager && _manager->CanClaimGuaranteedReward();
}
bool LuckyRollRouletteService::IsProgressRewardClaimed(int32_t index) const {
    return _manager && _manager->IsProgressRewardClaimed(index);
}
void LuckyRollRouletteService::RecordProgressRewardClaim(int32_t index) {
    if (_manager) _manager->ClaimProgressReward(index);
}
void LuckyRollRouletteService::RecordJackpot(const RouletteSpinResult& result) {
    if (_manager) _manager->RecordSpinResultAsync(result).Forget();
}
void LuckyRollRouletteService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}

}  // namespace cb
