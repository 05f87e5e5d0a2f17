// The BurgerPyramid floor table and its draw: the slots of each of the five floors, a weighted
// pick (or the floor's target when its pity forces it) granted at once, the floors' pity
// thresholds and the event's target reward. The floors, counters and claims are the manager's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class BurgerPyramidManager;
class CurrencyManager;

// One slot of a pyramid floor.
struct BurgerPyramidTableSO {
    int32_t index = 0;
    int32_t floorType = 0;
    int32_t slotIndex = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    bool isSkinBox = false;
    bool isTarget = false;    // on floors 1 to 4 it lifts a floor; the highest is the event's target
    bool isAnnounce = false;  // a notable win for the shared list
    int32_t rewardBoxId = 0;
    std::string skinBoxName;  // a text key
    int32_t nextFloor = 0;    // on a floor's target row: that floor's pity threshold
    int32_t rewardAmount = 0;
    int32_t weight = 0;
    FIELDS(index, floorType, slotIndex, rewardType, isSkinBox, isTarget, isAnnounce, rewardBoxId, skinBoxName,
           nextFloor, rewardAmount, weight)
};

struct BurgerPyramidProgressDataSO {
    int32_t index = 0;
    int32_t requiredTickets = 0;  // spins of the season
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    bool loop = false;
    FIELDS(index, requiredTickets, rewardType, rewardAmount, loop)
};

using BurgerPyramidObtained = engine::OrderedMap<ECurrencyType, int32_t>;

struct BurgerPyramidSpinResult {
    bool Success = false;
    std::string ErrorReason;
    bool IsTarget = false;
    bool IsTargetItem = false;  // the slot is a skin box
    bool IsSkinBox = false;
    bool IsAnnounce = false;
    ECurrencyType RewardType = ECurrencyType::None;
    int32_t RewardAmount = 0;
    int32_t RewardBoxId = 0;
    std::string SkinBoxName;
    BurgerPyramidTableSO Item;
    std::optional<BurgerPyramidObtained> TargetItemObtained;  // what the global guarantee granted
    std::optional<BurgerPyramidObtained> ObtainedRewards;     // what a kit or box slot became

    static BurgerPyramidSpinResult Failed(std::string reason);
    static BurgerPyramidSpinResult FromItem(const BurgerPyramidTableSO& row);
};

class BurgerPyramidRouletteService {
public:
    static constexpr const char* TableDataResourcePath = "ScriptableObjects/BurgerPyramidTable";
    static constexpr const char* ProgressDataResourcePath = "ScriptableObjects/BurgerPyramidProgressData";
    static constexpr const char* kNoItemsForFloor = "no_items_for_floor";

    void Initialize(BurgerPyramidManager* manager, engine::Ref<CurrencyManager> currencyManager);
    void Dispose();
    void ResetForNewSeason() {}

    // The slots of one floor (1 to 5) by slot order.
    std::vector<BurgerPyramidTableSO> GetFloorItems(int32_t floor);
    // One draw on the current floor with its grant; `forcePromotion` takes the floor's target.
    BurgerPyramidSpinResult SpinCurrentFloor(bool forcePromotion);
    static const BurgerPyramidTableSO& SelectByWeight(const std::vector<BurgerPyramidTableSO>& rows);
    // The target of the highest floor, else the first skin box; none without either.
    std::optional<BurgerPyramidTableSO> GetTargetItem();
    ECurrencyType GetTargetRewardType();
    // Each floor's first target's `nextFloor`, 0 for a floor without one; none without rows.
    std::optional<std::vector<int32_t>> GetPityThresholdsPerFloor(int32_t maxFloor);
    std::optional<BurgerPyramidProgressDataSO> GetProgressRewardDataByIndex(int32_t index);
    std::vector<BurgerPyramidProgressDataSO> GetAllProgressRewardData();

    void UseRowsForTest(std::vector<BurgerPyramidTableSO> slots,
                        std::vector<BurgerPyramidProgressDataSO> progress);
    // The next draw lands on that slot of the floor drawn on, when the floor has it.
    void ForceNextDrawForTest(int32_t slotIndex) { _forcedSlotIndex = slotIndex; }

private:
    void EnsureTable();

    engine::Ref<BurgerPyramidManager> _manager;
    engine::Ref<CurrencyManager> _currencyManager;
    std::optional<std::vector<BurgerPyramidTableSO>> _tableData;
    std::optional<std::vector<BurgerPyramidProgressDataSO>> _progressData;
    std::optional<int32_t> _forcedSlotIndex;
};

}  // namespace cb
