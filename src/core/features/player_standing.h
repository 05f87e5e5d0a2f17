// What the player's profile shows of the rest of the game: the attack power that combat works
// out and the number of purchases made. The damage calculator and the store's manager each
// implement their half; look them up with `Managers::FindAs<AttackPower>()` and
// `Managers::FindAs<PurchaseCount>()`.
#pragma once
#include <cstdint>

namespace cb {

class AttackPower {
public:
    virtual float BaseAttackPower() = 0;

protected:
    ~AttackPower() = default;
};

class PurchaseCount {
public:
    virtual int32_t GetTotalPurchaseCount() const = 0;

protected:
    ~PurchaseCount() = default;
};

}  // namespace cb
