// A purchase mileage track as the screens, badges and the gem shop see it: tiers at mileage totals
// that become claimable once the balance reaches them, each paying a few rewards and maybe a
// profile frame and icon.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

CB_ENUM(ECumulativeRewardState, int32_t, Locked = 0, Claimable = 1, Claimed = 2)

struct CumulativeRewardEntry {
    ECurrencyType Type = ECurrencyType::None;
    int32_t Amount = 0;
};

struct CumulativeRechargeTier {
    int32_t Id = 0;
    int32_t RequiredAmount = 0;
    std::vector<CumulativeRewardEntry> Rewards;
    int32_t RewardFrameId = 0;    // 0: none
    int32_t RewardProfileId = 0;  // 0: none
};

class ICumulativeRechargeProvider {
public:
    virtual ~ICumulativeRechargeProvider() = default;
    // In ascending order of the mileage they need.
    virtual const std::vector<CumulativeRechargeTier>& Tiers() const = 0;
    virtual ECumulativeRewardState GetState(const CumulativeRechargeTier& tier) const = 0;
};

}  // namespace cb
