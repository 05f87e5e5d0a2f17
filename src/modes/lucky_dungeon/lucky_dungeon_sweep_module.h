// The lucky dungeon's sweep: a stage cleared at once for sweep tickets and stamina. It pays what a
// full clear would (the stage's gains, its extra rewards at level 20, its gear and chip drops) and
// opens the stage's special box, without a battle.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/popups/special_box_reward_payload.h"

namespace cb {

class Chip;
class CurrencyManager;
class Equipment;
class LuckyDungeonManager;
struct StageDataSO;

enum class ESweepFailReason : int32_t {
    None = 0,
    NotEnoughTicket = 1,
    NotEnoughStamina = 2,
    NoStageData = 3,
    Error = 4
};

// What a sweep did; the caller owns it.
struct LuckyDungeonSweepResult {
    bool success = false;
    ESweepFailReason failReason = ESweepFailReason::None;
    engine::OrderedMap<ECurrencyType, int32_t> acquiredItems;
    std::vector<std::shared_ptr<Chip>> generatedChips;
    std::vector<std::shared_ptr<Equipment>> generatedEquipments;
    ECurrencyType specialBoxType = ECurrencyType::None;
    SpecialBoxRewardPayload specialBoxPayload;
};

// An engine object: a sweep is a task, which its module's lifetime pins.
class LuckyDungeonSweepModule : public engine::Object {
public:
    // The level whose extra rewards a sweep pays, as for a cleared battle that reached it.
    static constexpr int32_t SWEEP_REWARD_LEVEL = 20;

    explicit LuckyDungeonSweepModule(engine::Ref<LuckyDungeonManager> owner) : _owner(std::move(owner)) {}

    // Never throws: a refusal or failure comes back in the result.
    engine::Task<LuckyDungeonSweepResult> SweepAsync(int32_t stageId);

private:
    // The costs, tested without spending; false with the reason set when they are not held.
    bool CanPay(int32_t tickets, LuckyDungeonSweepResult& result) const;
    void GrantClearRewards(const StageDataSO& stage, const std::map<ECurrencyType, int32_t>& extra,
                           LuckyDungeonSweepResult& result);
    void GrantWithGeneratedItems(ECurrencyType currency, int32_t amount, LuckyDungeonSweepResult& result);
    void GrantDrop(ECurrencyType currency, int32_t maxCount, LuckyDungeonSweepResult& result);
    void OpenStageBox(int32_t stageId, LuckyDungeonSweepResult& result);
    // The equipment and the chips when the sweep made any, the wallet, then the mode's record.
    engine::Task<> SaveAsync(bool equipmentMade, bool chipsMade);

    engine::Ref<LuckyDungeonManager> _owner;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
