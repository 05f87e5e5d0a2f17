// The purchase mileage: gem packs and event shop products add AnniversaryMileage while the event
// runs; tiers at mileage totals pay their rewards once each, and some a profile frame and icon for
// good. Claims never lower the balance; a new edition takes it and the claims away.
#include <algorithm>

#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/kit/event_records.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

int32_t HalfAnniversaryManager::MileageBalance() const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(ECurrencyType::AnniversaryMileage) : 0;
}

// The record does not change, so nothing of it is saved.
void HalfAnniversaryManager::TryGrantMileage(int32_t amount) {
    if (!_findData || !_findData->active || amount < 1 || IsExpired()) return;
    if (auto wallet = Managers::Find<CurrencyManager>())
        wallet->ModifyCurrency(ECurrencyType::AnniversaryMileage, amount, false, true);
    OnProgressChanged.Emit();
}

ECumulativeRewardState HalfAnniversaryManager::GetTierState(const CumulativeRechargeTier* tier) const {
    if (!tier) return ECumulativeRewardState::Locked;
    if (event_kit::Contains(_saveData->haMileageRewardClaimedIds, tier->Id))
        return ECumulativeRewardState::Claimed;
    return MileageBalance() >= tier->RequiredAmount ? ECumulativeRewardState::Claimable
                                                    : ECumulativeRewardState::Locked;
}

bool HalfAnniversaryManager::HasClaimableMileageReward() const {
    if (!IsEventActive()) return false;
    return std::any_of(Tiers().begin(), Tiers().end(), [this](const CumulativeRechargeTier& tier) {
        return GetTierState(&tier) == ECumulativeRewardState::Claimable;
    });
}

// A reward the wallet refuses is passed over; the tier is claimed all the same.
bool HalfAnniversaryManager::ClaimMileageReward(int32_t tierId, CumulativeClaimResult& result) {
    result = {};
    auto tier = std::find_if(Tiers().begin(), Tiers().end(),
                             [tierId](const CumulativeRechargeTier& t) { return t.Id == tierId; });
    auto wallet = Managers::Find<CurrencyManager>();
    if (tier == Tiers().end() || !_findData || !_findData->active || IsExpired() ||
        GetTierState(&*tier) != ECumulativeRewardState::Claimable || !wallet)
        return false;
    for (const CumulativeRewardEntry& reward : tier->Rewards) {
        CurrencyManager::CurrencyMap obtained;
        std::vector<std::shared_ptr<Chip>> chips;
        std::vector<std::shared_ptr<Equipment>> equipment;
        if (!wallet->ModifyCurrency(reward.Type, reward.Amount, obtained, chips, equipment, false, true))
            continue;
        for (const auto& [type, amount] : obtained) result.Obtained[type] += amount;
        result.GrantedChips.insert(result.GrantedChips.end(), chips.begin(), chips.end());
        result.GrantedEquipments.insert(result.GrantedEquipments.end(), equipment.begin(), equipment.end());
    }
    GrantProfileRewardsAsync(tier->RewardFrameId, tier->RewardProfileId).Forget();
    _saveData->haMileageRewardClaimedIds.push_back(tier->Id);
    NotifyAndSave();
    return true;
}

// The content gate saves its unlocks itself.
engine::Task<> HalfAnniversaryManager::GrantProfileRewardsAsync(int32_t frameId, int32_t iconId) {
    if (frameId <= 0 && iconId <= 0) co_return;
    auto unlocks = Managers::Find<ContentUnlockManager>();
    if (!unlocks) co_return;
    if (frameId >= 1) co_await unlocks->UnlockPermanentProfileFrame(frameId);
    if (iconId >= 1) co_await unlocks->UnlockPermanentProfileIcon(iconId);
}

}  // namespace cb
