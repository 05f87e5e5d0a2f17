// The shared settings of the units' skin skills, packed as one row: the damage factors of the
// Carrier's V4 pulses and of the Archon's scissor laser.
#pragma once
#include <string_view>

#include "engine/records/fields.h"

namespace cb {

struct SkinSkillEffectConfigSO {
    static constexpr std::string_view kPath = "SOs/SO/SkinSystem/SkinSkillEffectConfig";

    float V4PulseDamageMultiplier = 1;
    float ScissorLaserDamageMultiplier = 0.25f;
    FIELDS(V4PulseDamageMultiplier, ScissorLaserDamageMultiplier)
};

}  // namespace cb
