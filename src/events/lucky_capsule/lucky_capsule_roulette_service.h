// The LuckyCapsule roulette: the kit's ticket roulette with the capsule's one set of tables and
// its ticket.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

// A forward declaration is enough here: the manager is named only as a template argument and
// behind a pointer. The .cpp includes its full header before it calls into it.
class LuckyCapsuleManager;

using LuckyCapsuleTableSO = RouletteSlotRow;
using LuckyCapsuleProgressRewardDataSO = RouletteProgressRow;
using LuckyCapsuleSpinResult = RouletteSpinResult;
using LuckyCapsuleProgressRewardInfo = RouletteProgressRewardInfo;

class LuckyCapsuleRouletteService : public EventRouletteService<LuckyCapsuleManager> {
public:
    static constexpr const char* RouletteDataResourcePath = "ScriptableObjects/LuckyCapsuleTable";
    static constexpr const char* ProgressRewardDataResourcePath =
        "ScriptableObjects/LuckyCapsuleProgressRewardData";
    static constexpr const char* kNotLoaded = "Data not loaded";

    void Initialize(LuckyCapsuleManager* manager, engine::Ref<CurrencyManager> currencyManager);

private:
    // Both overrides are private, so a call reaches them through the base's virtual functions and
    // not through this class's own interface.
    bool IsJackpotBox(int32_t rewardBoxId) const override;
    void ResetGuaranteedOnJackpot() override;
};

}  // namespace cb
