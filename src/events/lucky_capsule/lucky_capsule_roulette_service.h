// The LuckyCapsule roulette: the kit's ticket roulette with the capsule's one set of tables and
// its ticket.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "events/kit/ticket_roulette.h"

namespace cb {

class LuckyCapsuleManager;

using LuckyCapsuleTableSO = RouletteSlotRow;
using LuckyCapsuleProgressRewardDataSO = RouletteProgressRow;
using LuckyCapsuleSpinResult = RouletteSpinResult;
using LuckyCapsuleProgressRewardInfo = RouletteProgressRewardInfo;

class LuckyCapsuleRouletteService : public TicketRoulette, private TicketRouletteHost {
public:
    static constexpr const char* RouletteDataResourcePath = "ScriptableObjects/LuckyCapsuleTable";
    static constexpr const char* ProgressRewardDataResourcePath =
        "ScriptableObjects/LuckyCapsuleProgressRewardData";
    static constexpr const char* kNotLoaded = "Data not loaded";

    void Initialize(LuckyCapsuleManager* manager, engine::Ref<CurrencyManager> currencyManager);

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

    engine::Ref<LuckyCapsuleManager> _manager;
};

}  // namespace cb
