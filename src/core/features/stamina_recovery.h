// What the wallet tells the stamina: a spend took it below its limit, so its recovery starts.
// The stamina's manager implements it; look it up with `Managers::FindAs<StaminaRecovery>()`.
#pragma once

namespace cb {

class StaminaRecovery {
public:
    virtual void OnStaminaConsumed() = 0;

protected:
    ~StaminaRecovery() = default;
};

}  // namespace cb
