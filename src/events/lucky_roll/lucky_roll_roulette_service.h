// The LuckyRoll roulette, for the edition its manager serves when it is made: the kit's ticket
// roulette with the edition's tables and ticket, and the guaranteed reward's slot.
#pragma once
#include <cstdint>
#include <utility>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

class LuckyRollManager;

using LuckyRollTableSO = RouletteSlotRow;
using LuckyRollProgressRewardDataSO = RouletteProgressRow;
using LuckyRollSpinResult = RouletteSpinResult;
using LuckyRollProgressRewardInfo = RouletteProgressRewardInfo;

class LuckyRollRouletteService : public EventRouletteService<LuckyRollManager> {
public:
    static constexpr const char* RouletteDataResourcePath = "ScriptableObjects/LuckyRollTable";
    static constexpr const char* RouletteDataResourcePath2 = "ScriptableObjects/LuckyRoll2Table";
    static constexpr const char* ProgressRewardDataResourcePath =
        "ScriptableObjects/LuckyRollProgressRewardData";
    static constexpr const char* ProgressRewardDataResourcePath2 =
        "ScriptableObjects/LuckyRoll2ProgressRewardData";
    static constexpr const char* kNotLoaded = "Roulette data not loaded";

    void Initialize(LuckyRollManager* manager, engine::Ref<CurrencyManager> currencyManager);
    // The reward of the first lowest-weight slot, which the guaranteed claim grants; (None, 0)
    // without rows.
    std::pair<ECurrencyType, int32_t> GetLowestWeightReward() const;
    // The season counters live in the manager's record.
    void ResetForNewSeason() {}

private:
    bool IsJackpotBox(int32_t rewardBoxId) const override;
    void ResetGuaranteedOnJackpot() override;
};

}  // namespace cb
