/*
 * Holds one replaceable reader and calls it on every query, so the power is never cached here.
 */
#include "ui/popups/combat_power_source.h"

namespace cb {
namespace {
std::function<float()> s_reader;
}

std::optional<float> CombatPowerSource::BaseAttackPower() {
    if (!s_reader) return std::nullopt;
    return s_reader();
}

void CombatPowerSource::SetReader(std::function<float()> reader) { s_reader = std::move(reader); }

}  // namespace cb
