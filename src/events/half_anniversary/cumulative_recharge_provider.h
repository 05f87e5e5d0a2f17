// A purchase mileage track as the screens, badges and the gem shop see it: tiers at mileage totals
// that become claimable once the balance reaches them, each paying a few rewards and maybe a
// profile frame and icon.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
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

class Chip;
class Equipment;

// What a claim put into the wallet, after tokens turned into items, and the items they made.
struct CumulativeClaimResult {
    engine::OrderedMap<ECurrencyType, int32_t> Obtained;
    std::vector<std::shared_ptr<Chip>> GrantedChips;
    std::vector<std::shared_ptr<Equipment>> GrantedEquipments;
};

class ICumulativeRechargeProvider {
public:
    virtual ~ICumulativeRechargeProvider() = default;
    // Raised whenever the balance, the tiers' states or the track's running changed.
    virtual engine::Signal<>& ProgressChanged() = 0;
    virtual bool IsActive() const = 0;
    virtual int32_t Balance() const = 0;
    virtual ECurrencyType BalanceCurrency() const = 0;
    // In ascending order of the mileage they need.
    virtual const std::vector<CumulativeRechargeTier>& Tiers() const = 0;
    virtual ECumulativeRewardState GetState(const CumulativeRechargeTier& tier) const = 0;
    // Grants a claimable tier; `result` is always a new one, empty when the claim failed.
    virtual bool Claim(int32_t tierId, CumulativeClaimResult& result) = 0;
};

}  // namespace cb
