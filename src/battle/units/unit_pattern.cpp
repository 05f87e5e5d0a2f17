/*
 * Gathers the helpers behind the units' own attacks: horde buffs, upgrade parameters, cooldown
 * clocks and chip effects. The clock functions keep no state; they rewrite the caller's clock in
 * place against the game time from Now().
 */
#include "battle/units/unit_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "battle/flow/field/game_clock.h"
#include "battle/mode/battle_modes.h"
#include "engine/values/numeric.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb::unit_pattern {

bool IsHordeDungeonContext() {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    return horde.IsOn() && horde.IsBuffSystemInitialized();
}

// A buff whose value is 0 still returns 0; none means that the context or the buff is absent.
std::optional<int32_t> ActiveHordeBuffPercent(int32_t buffId, HordeBuffEffectType effectType) {
    if (!IsHordeDungeonContext()) return std::nullopt;
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!horde.IsBuffActive(buffId)) return std::nullopt;
    return horde.GetBuffValueByEffectType(effectType);
}

float UpgradeParameterOr(EUnitType unitType, const std::string& name, float rowValue) {
    return ParameterOr(ListedUpgradeParameter(unitType, name), rowValue);
}

std::optional<std::string> ListedUpgradeParameter(EUnitType unitType, const std::string& name) {
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!upgrades) return std::nullopt;
    const BaseUpgradeDataSO* row = upgrades->GetUpgradeData(unitType, upgrades->GetUnitLevel(unitType));
    if (!row) return std::nullopt;
    const std::map<std::string, std::string> parameters = row->GetAllParameters();
    auto found = parameters.find(name);
    if (found == parameters.end()) return std::nullopt;
    return found->second;
}

// The whole text must be a number: "1.5" reads as 1.5, while "1.5s", "+2" and " 2" keep the row's
// value. The finite check is needed because from_chars accepts "inf" and "nan".
float ParameterOr(const std::optional<std::string>& text, float rowValue) {
    if (!text || text->empty()) return rowValue;
    float value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return rowValue;
    return value;
}

// Moving the stamp back makes more time seem to have passed: with cooldown 10 and 5 elapsed, a
// reduction of 2 leaves 3. A pending reduction replaces an earlier one and does not add to it.
void ReduceElapsedClock(float& clock, float& pendingReduction, float cooldown, float seconds) {
    if (seconds <= 0) return;
    if (cooldown > Now() - clock)
        clock -= seconds;
    else
        pendingReduction = seconds;
}

// Cuts the remaining time by a percentage, then solves for the stamp that gives it. With cooldown
// 10, acceleration 2 and 3 seconds elapsed, 4 remain; 50 percent leaves 2, so the stamp becomes
// now - (10 - 2) / 2, 4 seconds ago.
void AccelerateElapsedClock(float& clock, float cooldown, float acceleration, float percent) {
    if (percent <= 0 || acceleration <= 0) return;
    const float now = Now();
    const float remaining = std::max(0.0f, cooldown - (now - clock) * acceleration);
    if (remaining <= 0) return;
    clock = now - (cooldown - (1 - percent / 100) * remaining) / acceleration;
}

void ReduceDeadlineClock(float& nextFireTime, float& pendingReduction, float seconds) {
    if (seconds <= 0) return;
    if (Now() < nextFireTime)
        nextFireTime -= seconds;
    else
        pendingReduction = seconds;
}

// With 8 seconds left, 25 percent moves the deadline to 6 seconds from now. Once the deadline has
// passed nothing changes, and nothing is left pending.
void AccelerateDeadlineClock(float& nextFireTime, float percent) {
    if (percent <= 0) return;
    const float now = Now();
    const float remaining = std::max(0.0f, nextFireTime - now);
    if (remaining <= 0) return;
    nextFireTime = now + (1 - percent / 100) * remaining;
}

std::vector<AppliedChipEffect> ChipEffectsOf(const UnitController& unit, EChipEffectType effectType) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return {};
    return chips->GetEffectsOfType(unit.UnitType(), effectType, unit.IsOpponent);
}

int32_t ExtraAttackCount(const AppliedChipEffect& effect) {
    return std::max(0, engine::SaturatingCast<int32_t>(effect.subEffectValue));
}

}  // namespace cb::unit_pattern
