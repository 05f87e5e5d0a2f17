// The LuckyRoll roulette, for the edition its manager serves when it is made: the kit's ticket
// roulette with the edition's tables and ticket, and the guaranteed reward's slot.
#pragma once
#include <cstdint>
#include <utility>

#include "engine/object/ref.h"
#include "events/kit/ticket_roulette.h"

namespace cb {

class LuckyRollManager;

using LuckyRollTableSO = RouletteSlotRow;
using LuckyRollProgressRewardDataSO = RouletteProgressRow;
using LuckyRollSpinResult = RouletteSpinResult;
using LuckyRollProgressRewardInfo = RouletteProgressRewardInfo;

class LuckyRollRouletteService : public TicketRoulette, private TicketRouletteHost {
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
    // The progress track's row of that index, or none.
    std::optional<LuckyRollProgressRewardInfo> GetProgressRewardInfo(int32_t progressIndex) const;
    // The season counters live in the manager's record.
    void ResetForNewSeason() {}

private:
    void AddTicketUsage(int32_t amount) override;
    int32_t GetSeasonTotalSpins() const override;
    int32_t GetSpinsSinceLastJackpot() const override;
    bool IsJackpotBox(int32_t rewardBoxId) const override;
    void ResetGuaranteedOnJackpot() override;
    bool IsGuaranteedDue() const override;
    bool IsProgressRewardClaimed(int32_t index) const override;
    void RecordProgressRewardClaim(int32_t index) override;
    void RecordJackpot(const RouletteSpinResult& result) override;
    void RefreshBadges() override;

    engine::Ref<LuckyRollManager> _manager;
};

}  // namespace cb
