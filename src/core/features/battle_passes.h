// What the foundation asks of the battle passes: experience for a pass that the wallet or the
// player's level earns, and the unlock tickets that a reward grants. The passes' manager
// implements it; look it up with `Managers::FindAs<BattlePasses>()`.
#pragma once
#include <cstdint>
#include <string>

namespace cb {

class BattlePasses {
public:
    virtual void AddBattlePassXP(const std::string& passTypeId, int32_t amount) = 0;
    virtual bool RedeemUnlockTicket(int32_t count) = 0;

protected:
    ~BattlePasses() = default;
};

}  // namespace cb
