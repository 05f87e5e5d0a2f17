/*
 * Answers what a spin of the pyramid wins and pays it out in the same call. The slot rows are
 * loaded once and cached, and each draw filters them by the manager's current floor, picks one row
 * by a fixed order of precedence and copies it into the result. The currency manager is credited
 * before the result is returned, so a caller only has to present it. Initialize must come first:
 * without a manager a draw uses floor 1, and without a currency manager nothing is granted.
 */
#include "events/burger_pyramid/burger_pyramid_roulette_service.h"

#include <algorithm>
#include <cstdint>

#include "core/assets/row_asset.h"
#include "engine/app/random.h"
#include "engine/values/stable_sort.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// The lambda runs while the program's globals are set up, which registers both row types ahead of
// any table load made later from game code.
const bool kRegistered = [] {
    RegisterRowAsset<BurgerPyramidTableSO>("burger pyramid slot row");
    RegisterRowAsset<BurgerPyramidProgressDataSO>("burger pyramid progress row");
    return true;
}();

// Kits and boxes become other things; the grant reports what.
bool ReportsWhatItBecame(ECurrencyType type) {
    return type == ECurrencyType::RandomKit || type == ECurrencyType::RandomEquipmentKit ||
           IsSkinBoxType(type);
}

}  // namespace

// Success stays false and the reward fields stay at None and 0, so ErrorReason is all a failed
// result carries.
BurgerPyramidSpinResult BurgerPyramidSpinResult::Failed(std::string reason) {
    BurgerPyramidSpinResult result;
    result.ErrorReason = std::move(reason);
    return result;
}

BurgerPyramidSpinResult BurgerPyramidSpinResult::FromItem(const BurgerPyramidTableSO& row) {
    BurgerPyramidSpinResult result;
    result.Success = true;
    // Two separate marks: IsTarget follows the row's target flag and IsTargetItem its skin-box
    // flag, so a target paying plain currency has the first set and the second clear.
    result.IsTarget = row.isTarget;
    result.IsTargetItem = row.isSkinBox;
    result.IsSkinBox = row.isSkinBox;
    result.IsAnnounce = row.isAnnounce;
    result.RewardType = row.rewardType;
    result.RewardAmount = row.rewardAmount;
    result.RewardBoxId = row.rewardBoxId;
    result.SkinBoxName = row.skinBoxName;
    // The whole row is copied because SpinCurrentFloor draws from a local list that is gone once
    // it returns.
    result.Item = row;
    return result;
}

void BurgerPyramidRouletteService::Initialize(BurgerPyramidManager* manager,
                                              engine::Ref<CurrencyManager> currencyManager) {
    _manager = engine::Ref<BurgerPyramidManager>(manager);
    _currencyManager = std::move(currencyManager);
    EnsureTable();
}

void BurgerPyramidRouletteService::Dispose() {
    _manager = {};
    _currencyManager = {};
    // Dropping the slot rows makes the next EnsureTable load them again; the progress rows stay
    // cached.
    _tableData.reset();
}

void BurgerPyramidRouletteService::UseRowsForTest(std::vector<BurgerPyramidTableSO> slots,
                                                  std::vector<BurgerPyramidProgressDataSO> progress) {
    // Filling both optionals keeps the lazy loaders away from the assets. The progress rows keep
    // the order given here, since sorting happens only on a load.
    _tableData = std::move(slots);
    _progressData = std::move(progress);
}

void BurgerPyramidRouletteService::EnsureTable() {
    // The test is for "not loaded", not "empty": an empty list set by UseRowsForTest counts as
    // loaded.
    if (!_tableData) _tableData = event_kit::LoadTableRows<BurgerPyramidTableSO>(TableDataResourcePath);
}

std::vector<BurgerPyramidTableSO> BurgerPyramidRouletteService::GetFloorItems(int32_t floor) {
    EnsureTable();
    // Matching rows are copied, so the sort below leaves the cached table in its own order, on
    // which the tie-breaks of GetTargetItem and GetPityThresholdsPerFloor rest.
    std::vector<BurgerPyramidTableSO> rows;
    for (const BurgerPyramidTableSO& row : *_tableData)
        if (row.floorType == floor) rows.push_back(row);
    engine::StableSort(rows, [](const BurgerPyramidTableSO& a, const BurgerPyramidTableSO& b) {
        return a.slotIndex < b.slotIndex;
    });
    return rows;
}

// One integer below the total weight, then the first row whose running sum passes it.
const BurgerPyramidTableSO& BurgerPyramidRouletteService::SelectByWeight(
    const std::vector<BurgerPyramidTableSO>& rows) {
    // Summed in 64 bits so that large weights cannot overflow, with a negative weight counted as
    // 0.
    int64_t total = 0;
    for (const BurgerPyramidTableSO& row : rows) total += std::max(0, row.weight);
    // Below takes a 32-bit bound, hence the cap. With no positive weight, nothing is drawn from
    // the shared random sequence.
    const int64_t r =
        total > 0
            ? engine::Random::Global().Below(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)))
            : 0;
    int64_t sum = 0;
    // With weights 10, 0 and 30, r runs from 0 to 39: 9 takes the first row, while 10 passes over
    // the second, whose sum is still 10, and takes the third. The strict comparison is what keeps
    // a zero-weight row from being drawn here.
    for (const BurgerPyramidTableSO& row : rows) {
        sum += std::max(0, row.weight);
        if (r < sum) return row;
    }
    // Reached when the weights add up to 0, since 0 < 0 fails for each row. The list must not be
    // empty, and the returned reference lives only as long as the caller's list.
    return rows.back();
}

BurgerPyramidSpinResult BurgerPyramidRouletteService::SpinCurrentFloor(bool forcePromotion) {
    const int32_t floor = _manager ? _manager->GetCurrentFloor() : 1;
    const std::vector<BurgerPyramidTableSO> rows = GetFloorItems(floor);
    if (rows.empty()) return BurgerPyramidSpinResult::Failed(kNoItemsForFloor);
    // A floor holding nothing but a skin box has nothing to draw. It returns ahead of the grant,
    // so ObtainedRewards stays unset and a forced slot stays pending.
    if (rows.size() == 1 && rows.front().isSkinBox) return BurgerPyramidSpinResult::FromItem(rows.front());
    const BurgerPyramidTableSO* row = nullptr;
    // Pity outranks the forced slot, and both outrank the weights; a floor without a target row
    // falls through to the next choice.
    if (forcePromotion) {
        auto target = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.isTarget; });
        if (target != rows.end()) row = &*target;
    }
    if (!row && _forcedSlotIndex) {
        auto forced = std::find_if(rows.begin(), rows.end(),
                                   [&](const auto& r) { return r.slotIndex == *_forcedSlotIndex; });
        if (forced != rows.end()) row = &*forced;
    }
    // Cleared whether or not it was used, so a slot this floor lacks cannot surface in a later
    // draw.
    _forcedSlotIndex.reset();
    if (!row) row = &SelectByWeight(rows);
    BurgerPyramidSpinResult result = BurgerPyramidSpinResult::FromItem(*row);
    // A row without a payable reward is still a successful spin.
    if (row->rewardType == ECurrencyType::None || row->rewardAmount <= 0 || !_currencyManager) return result;
    if (ReportsWhatItBecame(row->rewardType)) {
        // Only this branch fills ObtainedRewards; for a plain currency it stays unset, and
        // RewardType and RewardAmount already say what was paid.
        BurgerPyramidObtained obtained;
        _currencyManager->ModifyCurrency(row->rewardType, row->rewardAmount, obtained, false, true);
        result.ObtainedRewards = std::move(obtained);
    } else {
        _currencyManager->ModifyCurrency(row->rewardType, row->rewardAmount, false, true);
    }
    return result;
}

std::optional<BurgerPyramidTableSO> BurgerPyramidRouletteService::GetTargetItem() {
    EnsureTable();
    const BurgerPyramidTableSO* best = nullptr;
    // The strict comparison keeps the earliest row among equals: with targets on floors 2, 4 and
    // 4, the first of floor 4 wins.
    for (const BurgerPyramidTableSO& row : *_tableData)
        if (row.isTarget && (!best || row.floorType > best->floorType)) best = &row;
    if (!best)
        for (const BurgerPyramidTableSO& row : *_tableData)
            if (row.isSkinBox) {
                best = &row;
                break;
            }
    if (!best) return std::nullopt;
    return *best;
}

ECurrencyType BurgerPyramidRouletteService::GetTargetRewardType() {
    auto target = GetTargetItem();
    return target ? target->rewardType : ECurrencyType::None;
}

std::optional<std::vector<int32_t>> BurgerPyramidRouletteService::GetPityThresholdsPerFloor(
    int32_t maxFloor) {
    EnsureTable();
    if (_tableData->empty() || maxFloor < 1) return std::nullopt;
    // Floor n sits at position n - 1. For maxFloor 3, with targets on floors 1 and 3 whose
    // nextFloor is 10 and 30, the list is 10, 0, 30.
    std::vector<int32_t> thresholds(static_cast<size_t>(maxFloor), 0);
    for (int32_t floor = 1; floor <= maxFloor; ++floor)
        for (const BurgerPyramidTableSO& row : *_tableData)
            if (row.floorType == floor && row.isTarget) {
                thresholds[static_cast<size_t>(floor - 1)] = row.nextFloor;
                break;
            }
    return thresholds;
}

std::vector<BurgerPyramidProgressDataSO> BurgerPyramidRouletteService::GetAllProgressRewardData() {
    if (!_progressData) {
        _progressData = event_kit::LoadTableRows<BurgerPyramidProgressDataSO>(ProgressDataResourcePath);
        // Sorted once, on loading, so later calls return the cached order.
        engine::StableSort(*_progressData, [](const auto& a, const auto& b) { return a.index < b.index; });
    }
    return *_progressData;
}

std::optional<BurgerPyramidProgressDataSO> BurgerPyramidRouletteService::GetProgressRewardDataByIndex(
    int32_t index) {
    // Each lookup walks a fresh copy of the list, and the match is returned by value, so it does
    // not depend on that copy.
    for (const BurgerPyramidProgressDataSO& row : GetAllProgressRewardData())
        if (row.index == index) return row;
    return std::nullopt;
}

}  // namespace cb
