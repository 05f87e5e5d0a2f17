/*
 * Turns the season's points into milestone rewards. LoadRewardData lays the rows out by index and
 * builds running totals; GetMaxReachedIndex compares the points with them, and ClaimReached grants
 * and flags what is due. Both public claim methods share that loop and differ in how they pay and
 * list rewards. Points come from the mini game service and flags from the owner's record, so
 * neither is kept here. Index 0 is only the starting place: claims begin at 1.
 */
#include "events/curtain_call/curtain_call_progress_service.h"

#include <algorithm>
#include <functional>

#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/values/stable_sort.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<CurtainCallProgressDataSO>("CurtainCall progress milestone");
    return true;
}();

}  // namespace

void CurtainCallProgressService::OnInitialize() {
    // Owner() is used unchecked here, so the module must be attached to its manager before it is
    // initialized.
    _miniGameService = engine::Ref<CurtainCallMiniGameService>(Owner()->MiniGameService());
    LoadRewardData(event_kit::LoadTableRows<CurtainCallProgressDataSO>(REWARDDATA_PATH));
}

void CurtainCallProgressService::OnCleanup() { _miniGameService = {}; }

void CurtainCallProgressService::UseRowsForTest(std::vector<CurtainCallProgressDataSO> rows) {
    LoadRewardData(std::move(rows));
}

// Rows stand at their index; a missing index is an empty place that repeats the threshold before.
void CurtainCallProgressService::LoadRewardData(std::vector<CurtainCallProgressDataSO> rows) {
    // An empty table leaves the present rows and totals untouched, and with them the default
    // repeat values.
    if (rows.empty()) return;
    // Puts the highest index last, where the repeat values are read. The sort is stable, so of two
    // rows with the same index the later one in the table wins.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.index < b.index; });
    _rewardDatas.clear();
    for (const CurtainCallProgressDataSO& row : rows) {
        if (row.index < 0) continue;
        // Growing the vector fills skipped indexes with empty optionals, which can't be claimed.
        if (static_cast<size_t>(row.index) >= _rewardDatas.size()) _rewardDatas.resize(row.index + 1);
        _rewardDatas[row.index] = row;
    }
    if (_rewardDatas.empty()) return;
    // The last row sets the repetition: its own step is also the distance between repeats.
    _repeatableInterval = rows.back().reqStage;
    repeatableRewardIndex = rows.back().index;
    accumulatedReqStages.clear();
    int32_t sum = 0;
    for (size_t i = 0; i < _rewardDatas.size(); ++i) {
        // The step at index 0 is not counted. Steps of 100, 200 and 400 at indexes 1, 2 and 4 give
        // totals of 0, 100, 300, 300 and 700.
        if (i > 0 && _rewardDatas[i]) sum += _rewardDatas[i]->reqStage;
        accumulatedReqStages.push_back(sum);
    }
}

// Points at the record's own list, so writing through it changes the record; null when there is
// none.
std::vector<bool>* CurtainCallProgressService::Flags() const {
    CurtainCallManager* owner = Owner();
    auto record = owner ? owner->CurrentRecord() : nullptr;
    return record ? &record->ccProgressRewardAccepted : nullptr;
}

int32_t CurtainCallProgressService::CurProgress() const {
    return _miniGameService ? _miniGameService->GetCurrentPoint() : 0;
}

int32_t CurtainCallProgressService::GetAccumulatedReqStage(int32_t index) const {
    if (index < 0 || accumulatedReqStages.empty()) return 0;
    if (static_cast<size_t>(index) < accumulatedReqStages.size()) return accumulatedReqStages[index];
    // Past the table each index adds one interval: with a last total of 700 at index 4 and an
    // interval of 400, index 6 needs 1500.
    return accumulatedReqStages.back() + _repeatableInterval * (index - repeatableRewardIndex);
}

std::optional<CurtainCallProgressDataSO> CurtainCallProgressService::GetRewardDataForIndex(
    int32_t index) const {
    if (index < 0) return std::nullopt;
    // Repeats beyond the last milestone pay the last row again.
    index = std::min(index, repeatableRewardIndex);
    if (static_cast<size_t>(index) >= _rewardDatas.size()) return std::nullopt;
    return _rewardDatas[index];
}

// The list may be shorter than the milestones reached; an index past its end counts as unclaimed.
bool CurtainCallProgressService::HasRewardedByIndex(int32_t index) const {
    const std::vector<bool>* flags = Flags();
    return flags && index >= 0 && static_cast<size_t>(index) < flags->size() && (*flags)[index];
}

bool CurtainCallProgressService::CanClaimRewardByIndex(int32_t index) const {
    return index >= 0 && GetRewardDataForIndex(index) && !HasRewardedByIndex(index) &&
           CurProgress() >= GetAccumulatedReqStage(index);
}

int32_t CurtainCallProgressService::GetMaxReachedIndex() const {
    const int32_t points = CurProgress();
    int32_t reached = 0;
    // Searched from the top, so of several places with equal totals the highest is taken.
    for (int32_t i = static_cast<int32_t>(accumulatedReqStages.size()) - 1; i >= 0; --i)
        if (accumulatedReqStages[i] <= points) {
            reached = i;
            break;
        }
    // Repeats count only once the last milestone is reached, and the zero test prevents a division
    // by zero.
    if (reached < repeatableRewardIndex || _repeatableInterval == 0) return reached;
    // With 1600 points, a last total of 700 at index 4 and an interval of 400, the whole part of
    // 900 / 400 is 2, which gives index 6.
    return repeatableRewardIndex +
           (points - GetAccumulatedReqStage(repeatableRewardIndex)) / _repeatableInterval;
}

void CurtainCallProgressService::MarkClaimed(int32_t index) {
    std::vector<bool>* flags = Flags();
    if (!flags) return;
    // Flags between the old end and this index start as false, so skipped milestones stay
    // unclaimed.
    if (flags->size() <= static_cast<size_t>(index)) flags->resize(index + 1, false);
    (*flags)[index] = true;
}

// Every milestone reached and not claimed, in order, is granted and marked claimed; a refused
// grant still counts it claimed, as drawn.
bool CurtainCallProgressService::ClaimReached(
    const std::function<void(const CurtainCallProgressDataSO&)>& grant) {
    const int32_t reached = GetMaxReachedIndex();
    bool any = false;
    for (int32_t index = 1; index <= reached; ++index) {
        if (!CanClaimRewardByIndex(index)) continue;
        std::optional<CurtainCallProgressDataSO> row = GetRewardDataForIndex(index);
        if (!row) continue;
        grant(*row);
        MarkClaimed(index);
        any = true;
    }
    // One save of the record covers all flags set in the loop.
    if (any) Owner()->RequestSave();
    return any;
}

// What the wallet obtained is listed: kits, chips and equipment for a token.
bool CurtainCallProgressService::ProcessAutoRewardClaim(
    Rewards& claimedRewards, std::vector<std::shared_ptr<Chip>>& allGrantedChips,
    std::vector<std::shared_ptr<Equipment>>& allGrantedEquipments) {
    claimedRewards = {};
    allGrantedChips.clear();
    allGrantedEquipments.clear();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    const bool any = ClaimReached([&](const CurtainCallProgressDataSO& row) {
        CurrencyManager::CurrencyMap obtained;
        std::vector<std::shared_ptr<Chip>> chips;
        std::vector<std::shared_ptr<Equipment>> equipment;
        wallet->ModifyCurrency(row.currencyType, row.amount, obtained, chips, equipment, false, false);
        // An empty map means that the wallet reported no breakdown, so the row's own type and
        // amount are listed.
        if (obtained.empty())
            claimedRewards[row.currencyType] += row.amount;
        else
            for (const auto& [type, amount] : obtained) claimedRewards[type] += amount;
        allGrantedChips.insert(allGrantedChips.end(), chips.begin(), chips.end());
        allGrantedEquipments.insert(allGrantedEquipments.end(), equipment.begin(), equipment.end());
    });
    // The grants above ask for no save, so the wallet is stored once here.
    if (any) wallet->SaveCurrencyDataAsync().Forget();
    return any;
}

// The settlement's form: rows as they stand, the wallet saving each grant itself.
bool CurtainCallProgressService::ClaimRewardsIfCan(Rewards& rewards) {
    rewards = {};
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    return ClaimReached([&](const CurtainCallProgressDataSO& row) {
        wallet->ModifyCurrency(row.currencyType, row.amount, false, true);
        rewards[row.currencyType] += row.amount;
    });
}

// Prefers the first reward that can be claimed now, then the first unclaimed one up to the next
// milestone, then the row last reached.
std::optional<CurtainCallProgressDataSO> CurtainCallProgressService::GetDisplayRewardForUI() const {
    const int32_t reached = GetMaxReachedIndex();
    for (int32_t index = 1; index <= reached; ++index)
        if (CanClaimRewardByIndex(index)) return GetRewardDataForIndex(index);
    for (int32_t index = 1; index <= reached + 1; ++index)
        if (!HasRewardedByIndex(index)) return GetRewardDataForIndex(index);
    if (auto row = GetRewardDataForIndex(std::max(reached, 1))) return row;
    if (_rewardDatas.size() > 1) return _rewardDatas[1];
    return std::nullopt;
}

// Goes by the flags alone; with everything reached already claimed, it names the milestone after.
int32_t CurtainCallProgressService::GetNextClaimableIndex() const {
    const int32_t reached = GetMaxReachedIndex();
    for (int32_t index = 1; index <= reached; ++index)
        if (!HasRewardedByIndex(index)) return index;
    return reached + 1;
}

// Gives both ends of the progress bar. With totals of 0, 100 and 300, 150 points and milestone 1
// claimed, the next is 2, so before is 100 and the target 300.
int32_t CurtainCallProgressService::GetTargetProgressForUI(int32_t& before) const {
    const int32_t next = GetNextClaimableIndex();
    before = next > 1 ? GetAccumulatedReqStage(next - 1) : 0;
    return GetAccumulatedReqStage(next);
}

}  // namespace cb
