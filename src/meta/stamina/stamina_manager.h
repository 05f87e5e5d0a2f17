// Stamina: recovery by the minute on server time, purchases and supply bundles.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"

namespace cb {

class StaminaManager : public BaseManager {
public:
    // Seconds until the next stamina point, whenever the count changes.
    engine::Signal<int32_t> OnStaminaRecoveryCountdownChanged;
    engine::Signal<> OnStaminaRecovered;
    // UNBUILT("stamina"): nothing recovers yet, so no countdown runs.
    int32_t currentStaminaRecoveryCountdown = 0;
};

}  // namespace cb
