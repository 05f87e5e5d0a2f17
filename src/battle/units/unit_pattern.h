// What Thor, the Carrier, the Archon and the Dragoon do alike around their own attacks: the test
// for the horde dungeon and the buffs it lends at set-up, the clocks of the units that keep their
// own cooldown, the chip extra attacks after an attack, upgrade parameters that fall back to the
// unit's row, and the look-up of a partner unit on the caller's own side.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/mode/horde_buff_effect.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb::unit_pattern {

// True in a horde dungeon stage (4000 to 4999) whose buff system is set up.
bool IsHordeDungeonContext();

// The value of a horde buff, a whole-number percent, when the dungeon's context holds and the buff
// of that id is active today; none otherwise.
std::optional<int32_t> ActiveHordeBuffPercent(int32_t buffId, HordeBuffEffectType effectType);

// An upgrade row's parameter for the unit's lobby level, read as a float. The row's own value
// stays when the unit has no upgrade service, no row for its level, or no such parameter, or when
// the parameter's text is no number: a missing parameter must not turn a radius or a count into 0.
float UpgradeParameterOr(EUnitType unitType, const std::string& name, float rowValue);
// The reading rule of one parameter text: a finite number, or else the row's value.
float ParameterOr(const std::optional<std::string>& text, float rowValue);
// The text of a parameter that the upgrade row of the unit's lobby level lists, or none: the row's
// own lookup answers "0" for a parameter it lacks.
std::optional<std::string> ListedUpgradeParameter(EUnitType unitType, const std::string& name);

// The cooldown clocks of units that keep their own. An elapsed clock stamps the moment the
// cooldown began (the Carrier's last return, the Archon's last shot); a deadline clock holds the
// moment the next attack is allowed (the Dragoon). Each ignores values of 0 or less; while the
// unit is not cooling, a reduction waits as the pending reduction for the next attack.
void ReduceElapsedClock(float& clock, float& pendingReduction, float cooldown, float seconds);
void AccelerateElapsedClock(float& clock, float cooldown, float acceleration, float percent);
void ReduceDeadlineClock(float& nextFireTime, float& pendingReduction, float seconds);
void AccelerateDeadlineClock(float& nextFireTime, float percent);

// One walk of the chip extra attacks: the chip effect type, the wait after an effect fires and the
// wait after each extra attack performed.
struct ChipExtraAttackPass {
    EChipEffectType effectType = EChipEffectType::AdditionalAttackOnAttack;
    int32_t waitAfterFireMs = 500;
    int32_t spacingMs = 0;
};

// The chip effects of a pass for the unit's type on its side, in list order; empty without the
// chip service.
std::vector<AppliedChipEffect> ChipEffectsOf(const UnitController& unit, EChipEffectType effectType);

// A chance in percent fires when a float drawn from [0, 100] is at most the chance.
inline bool RollPercent(float chancePercent) {
    return engine::Random::Global().Range(0.0f, 100.0f) <= chancePercent;
}

// The count of extra attacks of an effect: its sub value truncated toward zero, never below 0.
int32_t ExtraAttackCount(const AppliedChipEffect& effect);

inline bool IsGoneOrDead(const UnitController* unit) { return !unit || !unit->IsAlive(); }

// Rolls each effect of one pass in list order and, for each that fires, performs its count of
// extra attacks with the unit's `PerformChipExtraAttack` (true when it found a target and
// attacked). Waits run in game time without cancellation; the task reports false when the unit
// was gone or dead after a wait, which ends every later pass too.
template <class Unit>
engine::Task<bool> RunExtraAttackWalk(engine::Ref<Unit> unit, std::vector<AppliedChipEffect> effects,
                                      ChipExtraAttackPass pass) {
    for (const AppliedChipEffect& effect : effects) {
        const int32_t count = ExtraAttackCount(effect);
        if (!RollPercent(effect.effectValue)) continue;
        co_await engine::DelayMs(pass.waitAfterFireMs);
        if (IsGoneOrDead(unit.Get())) co_return false;
        for (int32_t i = 0; i < count; ++i) {
            if (!unit->PerformChipExtraAttack() || pass.spacingMs <= 0) continue;
            co_await engine::DelayMs(pass.spacingMs);
            if (IsGoneOrDead(unit.Get())) co_return false;
        }
    }
    co_return true;
}

// The passes one after the other, each over the unit's chip effects of its type.
template <class Unit>
engine::Task<> RunChipExtraAttacks(engine::Ref<Unit> unit, std::vector<ChipExtraAttackPass> passes) {
    for (const ChipExtraAttackPass& pass : passes) {
        if (IsGoneOrDead(unit.Get())) co_return;
        std::vector<AppliedChipEffect> effects = ChipEffectsOf(*unit, pass.effectType);
        if (!co_await RunExtraAttackWalk(unit, std::move(effects), pass)) co_return;
    }
}

// The placed unit of a partner's type on the caller's side, or none.
template <class Partner>
Partner* PartnerOnSide(bool isOpponent) {
    auto spawns = Managers::Find<UnitSpawnManager>();
    return spawns ? spawns->GetUnitOfType<Partner>(isOpponent) : nullptr;
}

}  // namespace cb::unit_pattern
