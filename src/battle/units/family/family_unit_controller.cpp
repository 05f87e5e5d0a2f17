/*
 * Answers a unit's questions about upgrades, horde buffs, chips and skins afresh at each call, and
 * turns a missing chip or skin manager into a neutral answer: 0, false or an empty list. The chip
 * reads go through GetChipEffectManager and pass the unit's type and side. After an attack,
 * TryTriggerAdditionalAttacks gathers the matching chip effects and lets RunAdditionalAttacks run
 * on as a detached coroutine. That routine takes its timing, targets, attack and cancel token from
 * virtual hooks, and asks StillFighting again after its waits.
 */
#include "battle/units/family/family_unit_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"

namespace cb {

bool FamilyUnitController::IsHordeDungeonContext() const { return unit_pattern::IsHordeDungeonContext(); }

bool FamilyUnitController::IsRelicStepRank(const RelicSkillDataData& row) {
    return row.rank == 0 || row.rank == 5 || row.rank == 10;
}

// An absent parameter keeps the data row's value: it must not read as a radius, a duration or a
// count of 0. The shared reading gives a missing one back as the NaN handed in.
std::optional<float> FamilyUnitController::ReadUpgradeParameter(std::string_view name) const {
    const float value = unit_pattern::UpgradeParameterOr(UnitType(), std::string(name),
                                                         std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(value)) return std::nullopt;
    return value;
}

// None means that the buff does not apply, which a caller must tell apart from an active buff of 0
// percent. The context test is virtual, so a unit that overrides it also decides here.
std::optional<int32_t> FamilyUnitController::HordeBuffValue(HordeBuffEffectType effectType) const {
    if (!IsHordeDungeonContext()) return std::nullopt;
    return unit_pattern::ActiveHordeBuffPercent(horde_buffs::IdOf(effectType), effectType);
}

// Changes BaseCooldown in place, so a second call would shrink the shrunken value: with a factor
// of 0.8, 10 becomes 8 and then 6.4. Call it once for each time BaseCooldown is set from its
// source.
void FamilyUnitController::ApplyHordeCooldownBuff(HordeBuffEffectType raceBuff) {
    if (std::optional<int32_t> percent = HordeBuffValue(raceBuff))
        BaseCooldown = BaseCooldown * horde_buffs::CooldownFactor(*percent);
}

ChipEffectManager* FamilyUnitController::GetChipEffectManager() const {
    return Managers::Find<ChipEffectManager>().Get();
}

float FamilyUnitController::ChipEffectTotal(EChipEffectType type) const {
    ChipEffectManager* chips = GetChipEffectManager();
    return chips ? chips->GetTotalEffectValue(UnitType(), type, IsOpponent) : 0;
}

float FamilyUnitController::ChipSubEffectTotal(EChipEffectType type) const {
    ChipEffectManager* chips = GetChipEffectManager();
    return chips ? chips->GetTotalSubEffectValue(UnitType(), type, IsOpponent) : 0;
}

bool FamilyUnitController::HasChipEffect(EChipEffectType type) const {
    ChipEffectManager* chips = GetChipEffectManager();
    return chips && chips->HasEffect(UnitType(), type, IsOpponent);
}

std::vector<AppliedChipEffect> FamilyUnitController::ChipEffectsOfType(EChipEffectType type) const {
    ChipEffectManager* chips = GetChipEffectManager();
    return chips ? chips->GetEffectsOfType(UnitType(), type, IsOpponent) : std::vector<AppliedChipEffect>{};
}

std::vector<EquippedSkinSkill> FamilyUnitController::SkinSkills(ESkinSkillCategoryType category) const {
    auto skins = Managers::Find<SkinManager>();
    return skins ? skins->GetEquippedSkillsByCategoryForUnit(UnitType(), category)
                 : std::vector<EquippedSkinSkill>{};
}

// Looks at the front entry alone: when that one has no skill the answer is 0, even if a later
// entry has one.
int32_t FamilyUnitController::FirstSkinValue(const std::vector<EquippedSkinSkill>& skills) {
    if (skills.empty() || !skills.front().skill) return 0;
    return engine::SaturatingCast(skills.front().skill->GetEffectValue());
}

// Adds as floats and converts once at the end, so 1.5 and 1.5 give 3; converting each entry first
// would give 2.
int32_t FamilyUnitController::SumSkinValues(const std::vector<EquippedSkinSkill>& skills) {
    float sum = 0;
    for (const EquippedSkinSkill& entry : skills)
        if (entry.skill) sum += entry.skill->GetEffectValue();
    return engine::SaturatingCast(sum);
}

// The search starts from 0, so a list with only negative values answers 0, as an empty one does.
int32_t FamilyUnitController::LargestSkinValue(const std::vector<EquippedSkinSkill>& skills) {
    float largest = 0;
    for (const EquippedSkinSkill& entry : skills)
        if (entry.skill) largest = std::max(largest, entry.skill->GetEffectValue());
    return engine::SaturatingCast(largest);
}

// The level comes from the equipped record, so an entry without a skill counts here, unlike in the
// value sums.
int32_t FamilyUnitController::LargestSkinLevel(const std::vector<EquippedSkinSkill>& skills) {
    int32_t largest = 0;
    for (const EquippedSkinSkill& entry : skills) largest = std::max(largest, entry.equipped.skillLevel);
    return largest;
}

void FamilyUnitController::SetAnimationState(std::string_view state) {
    const std::span<const std::string_view> states = AnimationStates();
    if (std::find(states.begin(), states.end(), state) == states.end()) return;
    engine::Animator* animator = GetNode()->GetComponentInChildren<engine::Animator>(true);
    if (!animator) return;
    try {
        animator->SetTrigger(state);
    } catch (const std::exception&) {
        // A look without the trigger keeps playing what it plays.
    }
}

bool FamilyUnitController::EnterUltraEnergyMode() {
    if (IsUltraEnergyMode) return false;
    UnitController::ActivateUltraEnergyMode();
    // The flag is read again because the base step decides whether the mode goes on; answering
    // true regardless could grant the bonus without the mode.
    return IsUltraEnergyMode;
}

void FamilyUnitController::TryTriggerAdditionalAttacks() {
    if (!GetChipEffectManager()) return;
    std::vector<AppliedChipEffect> effects = ChipEffectsOfType(EChipEffectType::AdditionalAttackOnAttack);
    if (effects.empty()) return;
    RunAdditionalAttacks(std::move(effects)).Forget();
}

// Each applied effect rolls on its own; a firing one waits, then makes its attempts one after
// another. The unit may be destroyed or fall at any wait, which ends the whole routine.
engine::Task<> FamilyUnitController::RunAdditionalAttacks(std::vector<AppliedChipEffect> effects) {
    // Timing and token are taken once, so all effects of this run share them.
    const AdditionalAttackTiming timing = GetAdditionalAttackTiming();
    const engine::CancelToken token = AdditionalAttackToken();
    try {
        for (const AppliedChipEffect& effect : effects) {
            // The list may come from a caller that did not filter it, as this routine is public.
            if (effect.effectType != EChipEffectType::AdditionalAttackOnAttack) continue;
            const int32_t attempts = unit_pattern::ExtraAttackCount(effect);
            // A failed roll skips the start delay too, so it does not hold up the next effect.
            if (!unit_pattern::RollPercent(effect.effectValue)) continue;
            co_await engine::DelayMs(timing.startDelayMs, token);
            if (!StillFighting()) co_return;
            for (int32_t attempt = 0; attempt < attempts; ++attempt) {
                // The target is picked anew for each attempt, since the last one may have died. An
                // attempt without a live target is still used up.
                EnemyRef target = PickAdditionalAttackTarget();
                const bool attacked = target && target->IsAlive();
                if (attacked) co_await MakeAdditionalAttack(target);
                if (!StillFighting()) co_return;
                const bool last = attempt + 1 == attempts;
                // With the default timing and 3 attempts, the waits are 500 ms, then 300 ms after
                // the first and the second attempt, and none after the third. AfterHit pauses
                // after the last attempt as well, but skips the pause when nothing was attacked.
                const bool pause = timing.pause == EAdditionalPause::AfterHit
                                       ? attacked
                                       : timing.pause == EAdditionalPause::BetweenAttempts && !last;
                if (!pause) continue;
                co_await engine::DelayMs(timing.pauseMs, token);
                if (!StillFighting()) co_return;
            }
        }
    } catch (const engine::TaskCanceled&) {
        // The unit's attack ended; its extra attacks end with it.
    }
}

}  // namespace cb
