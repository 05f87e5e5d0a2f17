// The Zozavuzu jackpot roulette, a small live event with a daily gem.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"

namespace cb {

class ZozavuzuManager : public BaseManager {
public:
    // Brings the event into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t /*seasonNumber*/) {
        UNBUILT("Zozavuzu event");
        return engine::Task<>::Completed();
    }
    // The event is active and the wallet can pay one spin.
    bool CanSpin() const {
        UNBUILT("Zozavuzu event");
        return false;
    }
    // No claim recorded yet, or the last one before today on the server clock.
    bool CanClaimDailyGem() const {
        UNBUILT("Zozavuzu event");
        return false;
    }
    // The grant of a paid spin bought in the store.
    void OnIapPurchased() { UNBUILT("Zozavuzu event"); }
};

}  // namespace cb
