// The half-anniversary event: its server record, kill rewards and lobby button.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "events/half_anniversary/cumulative_recharge_provider.h"
#include "events/showcase/event_showcase_provider.h"
#include "player/tables/currency_tables.h"

namespace cb {

// A product of the event's shop; one bought in the store has the store's product id.
struct HalfAnniversaryShopDataData {
    std::string iapProductId;
    FIELDS(iapProductId)
};

// One reward of the server-wide kill count.
struct HalfAnniversaryDataData {
    int32_t id = 0;
};

class HalfAnniversaryManager : public BaseManager,
                               public ICumulativeRechargeProvider,
                               public IEventShowcaseProvider {
public:
    enum class ERewardState : int32_t { Locked = 0, Claimable = 1, Claimed = 2 };

    bool IsEventActive() const override {
        UNBUILT("half anniversary");
        return false;
    }
    // The showcase of the season, shown once: its flag in the event's record.
    bool HasSeenShowcaseForCurrentSeason() const override {
        UNBUILT("half anniversary");
        return true;
    }
    EAcquisitionRouteType ShowcaseRouteType() const override {
        return EAcquisitionRouteType::HalfAnniversary;
    }
    void MarkShowcaseSeen() override { UNBUILT("half anniversary"); }
    // Credits mileage points that a gem pack carries; false when the event took none.
    bool TryGrantMileage(int32_t /*amount*/) {
        UNBUILT("half anniversary");
        return false;
    }
    // The event's server data is present and active, not expired, and its stage is cleared.
    bool IsLobbyButtonVisible() const {
        UNBUILT("half anniversary");
        return false;
    }
    // Fetches the event's data from the server; completes with success.
    engine::Task<bool> RefreshFromServerAsync() {
        UNBUILT("half anniversary");
        co_return false;
    }
    // Grants the event shop product that the store sold.
    void OnIapPurchased(const std::string& /*productId*/) { UNBUILT("half anniversary"); }

    // The kill rewards in row order, and where each stands.
    const std::vector<HalfAnniversaryDataData>& KillRewards() const {
        UNBUILT("half anniversary");
        static const std::vector<HalfAnniversaryDataData> kNone;
        return kNone;
    }
    ERewardState GetKillRewardState(const HalfAnniversaryDataData& /*row*/) const {
        UNBUILT("half anniversary");
        return ERewardState::Locked;
    }
    // The event runs and a shop product is free to take.
    bool HasClaimableFreeShopProduct() const {
        UNBUILT("half anniversary");
        return false;
    }
    const std::vector<CumulativeRechargeTier>& Tiers() const override {
        UNBUILT("half anniversary");
        static const std::vector<CumulativeRechargeTier> kNone;
        return kNone;
    }
    ECumulativeRewardState GetState(const CumulativeRechargeTier& /*tier*/) const override {
        UNBUILT("half anniversary");
        return ECumulativeRewardState::Locked;
    }
    engine::Signal<> OnProgressChanged;
};

}  // namespace cb
