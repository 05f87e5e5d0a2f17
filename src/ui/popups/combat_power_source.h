// The player's current base attack power, which the combat-power toast counts towards. The damage
// calculation service installs its reader when it starts; without it there is no power to read and
// the toast shows its starting value without counting.
#pragma once
#include <functional>
#include <optional>

namespace cb {

class CombatPowerSource {
public:
    static std::optional<float> BaseAttackPower();
    static void SetReader(std::function<float()> reader);
};

}  // namespace cb
