// Watering: each unit of water poured is one step of a 100-step cycle and one pass XP. Steps 25, 50
// and 75 pay once a cycle; step 100 pays golden fruit and leaves the cycle full until the screen's
// play-out ends (or the next start), so the player sees the tree at 100 before it starts again.
#include <algorithm>

#include "core/events/event_payloads.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

int32_t VuzivazizEdodadeManager::WaterAmount() const {
    return _currencyManager ? std::max(0, _currencyManager->GetCurrency(WaterCurrencyType)) : 0;
}

int32_t VuzivazizEdodadeManager::GetMaxWaterUsableNow() const {
    const int32_t room =
        std::clamp(CycleLength - (_saveData ? _saveData->wateredCountInCycle : 0), 0, CycleLength);
    return std::min(room, WaterAmount());
}

bool VuzivazizEdodadeManager::TryWater(int32_t requested) {
    if (!_isEventInitialized || requested <= 0 || _isPlayingEvolution || !_saveData) return false;
    const int32_t usable = GetMaxWaterUsableNow();
    if (usable < 1) return false;
    const int32_t amount = std::min({requested, usable, WaterAmount(), CycleLength});
    if (amount < 1 || !ConsumeWaterInternal(amount, false)) return false;

    const int32_t prev = _saveData->wateredCountInCycle;
    const int32_t next = std::min(prev + amount, CycleLength);
    _saveData->wateredCountInCycle = next;
    if (_passService) _passService->AddXP(amount, false);

    WREventWateringResult result;
    result.addedWater = amount;
    result.completedCycle = prev + amount >= CycleLength;
    ProcessMilestonesCrossed(prev, next, result);
    if (result.completedCycle) {
        if (GrantCurrency(GoldFruitCurrencyType, GoldFruitPerCycle))
            result.aggregatedRewards[GoldFruitCurrencyType] += GoldFruitPerCycle;
        _pendingCycleReset = true;
        _saveData->pendingCycleReset = true;
    }
    RequestSave();
    if (_currencyManager) _currencyManager->SaveCurrencyDataAsync().Forget();
    if (result.completedCycle || !result.reachedMilestones.empty()) _isPlayingEvolution = true;
    OnWateringProcessed.Emit(result);
    RefreshWRRedDot();
    return true;
}

bool VuzivazizEdodadeManager::ConsumeWater(int32_t amount, bool saveImmediately) {
    return ConsumeWaterInternal(amount, saveImmediately);
}

bool VuzivazizEdodadeManager::ConsumeWaterInternal(int32_t amount, bool saveImmediately) {
    if (amount < 1 || !_currencyManager || WaterAmount() < amount) return false;
    if (!_currencyManager->ModifyCurrency(WaterCurrencyType, -amount, false, saveImmediately)) return false;
    NotifyWaterAmountChanged();
    return true;
}

bool VuzivazizEdodadeManager::GrantWater(int32_t amount, bool saveImmediately) {
    if (amount <= 0 || !_currencyManager) return false;
    if (!_currencyManager->ModifyCurrency(WaterCurrencyType, amount, false, saveImmediately)) return false;
    NotifyWaterAmountChanged();
    return true;
}

void VuzivazizEdodadeManager::NotifyWaterAmountChanged() { OnWaterAmountChanged.Emit(WaterAmount()); }

// The wallet announces every change on the bus too, so a change made here is told twice.
void VuzivazizEdodadeManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.CurrencyType == WaterCurrencyType) NotifyWaterAmountChanged();
}

// A step whose grant fails still counts as reached: it is not paid again this cycle.
void VuzivazizEdodadeManager::ProcessMilestonesCrossed(int32_t prev, int32_t next,
                                                       WREventWateringResult& result) {
    std::vector<bool>& claimed = _saveData->milestoneClaimed;
    if (claimed.size() != VuzivazizEdodadeSaveData::kMilestoneCount)
        claimed.assign(VuzivazizEdodadeSaveData::kMilestoneCount, false);
    for (size_t index = 0; index < std::size(Milestones); ++index) {
        const Milestone& milestone = Milestones[index];
        if (prev >= milestone.step || next < milestone.step || claimed[index]) continue;
        claimed[index] = true;
        GrantCurrencyAndAggregate(milestone.reward, milestone.amount, result.aggregatedRewards);
        result.reachedMilestones.push_back(milestone.step);
    }
}

// Token currencies (kits) arrive as the items the wallet turned them into.
bool VuzivazizEdodadeManager::GrantCurrencyAndAggregate(ECurrencyType type, int32_t amount,
                                                        Rewards& rewards) {
    if (amount < 1 || !_currencyManager) return false;
    CurrencyManager::CurrencyMap granted;
    if (!_currencyManager->ModifyCurrency(type, amount, granted, false, true)) return false;
    for (const auto& [obtained, count] : granted)
        if (count > 0) rewards[obtained] += count;
    return true;
}

bool VuzivazizEdodadeManager::GrantCurrency(ECurrencyType type, int32_t amount) {
    return amount >= 1 && _currencyManager && _currencyManager->ModifyCurrency(type, amount, false, true);
}

void VuzivazizEdodadeManager::ResetCycle() {
    _pendingCycleReset = false;
    if (!_saveData) return;
    _saveData->wateredCountInCycle = 0;
    _saveData->milestoneClaimed.assign(VuzivazizEdodadeSaveData::kMilestoneCount, false);
    _saveData->pendingCycleReset = false;
}

void VuzivazizEdodadeManager::EndEvolutionAndApplyResetIfNeeded() {
    if (_pendingCycleReset) {
        ResetCycle();
        RequestSave();
    }
    _isPlayingEvolution = false;
    RefreshWRRedDot();
}

// A full cycle whose play-out never ended (the app was closed) starts again; it was paid already.
void VuzivazizEdodadeManager::EnsurePendingCycleResetConsistency() {
    if (!_saveData || (!_saveData->pendingCycleReset && _saveData->wateredCountInCycle <= CycleLength - 1))
        return;
    ResetCycle();
    RequestSave();
}

}  // namespace cb
