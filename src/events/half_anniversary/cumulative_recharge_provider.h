// A purchase mileage track as the screens and badges see it: tiers at mileage totals that become
// claimable once the balance reaches them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(ECumulativeRewardState, int32_t, Locked = 0, Claimable = 1, Claimed = 2)

struct CumulativeRechargeTier {
    int32_t Id = 0;
};

class ICumulativeRechargeProvider {
public:
    virtual ~ICumulativeRechargeProvider() = default;
    // In ascending order of the mileage they need.
    virtual const std::vector<CumulativeRechargeTier>& Tiers() const = 0;
    virtual ECumulativeRewardState GetState(const CumulativeRechargeTier& tier) const = 0;
};

}  // namespace cb
