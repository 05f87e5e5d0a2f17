// The horde dungeon's daily buffs as damage terms: a factor on the attack power, a term of the
// critical chance and terms of each hit's percentage sum; and the critical hits fed back to it.
// Outside the horde dungeon every one of them is neutral.
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_links.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"

namespace cb {

namespace {

// Applied whenever the buff is active: the attack reads only that a value is there, not how large
// it is.
constexpr float kBunkerHealthPercentFactor = 1.5f;
// Lost health is counted in whole quarters of the bunker's full health.
constexpr float kHealthLossSteps = 4;
// A fraction, as the bonuses are: one penalty takes 25 points off the percentage sum.
constexpr float kPenalty = -0.25f;
// The mode comes back as a reference, so it can't tell by itself whether the mode is there;
// callers ask IsPresent or IsModeStage before they use it.
BattleMode& Horde() { return BattleModes::Of(GameModeType::Horde); }

// An empty result means the buff gives nothing now. Values that are present are whole percentages,
// so callers divide by 100 before adding them to a fraction.
std::optional<int32_t> ActiveValue(const BattleMode* horde, HordeBuffEffectType type) {
    return horde->ActiveBuffValue(type);
}

}  // namespace

// The horde part's question whether it runs, asked of the held scene service as the other modes
// are (CurrentModeSources): each hit's check of its sources asks it.
bool DamageCalculationManager::IsHordeDungeonContext() const {
    // A missing scene service counts as outside the dungeon, and the selected stage is looked at
    // only once the mode itself is Horde.
    const SceneManager* scenes = Held<SceneManager>();
    if (!scenes || scenes->CurrentGameMode != GameModeType::Horde ||
        !Horde().IsModeStage(scenes->SelectedStageID))
        return false;
    // Being on the right stage is not enough: until the buff system is initialized the answer
    // stays false and the damage terms stay neutral.
    return Horde().IsBuffSystemInitialized();
}

// A hit asks three times (the attack, the critical chance, the percentages): inside a calculation
// the answer is the one its check of the sources read with the modes, which a volley's hits take
// as its first hit read them.
BattleMode* DamageCalculationManager::ActiveHordeBuffs() const {
    // Both branches leave the Ark out: the kept flag was combined with the same test in
    // CurrentModeSources.
    const bool apply =
        _sourcesChecked ? _kept.Sources().modes.hordeBuffs : !ArkMode() && IsHordeDungeonContext();
    // Presence is asked afresh even when the flag is a kept one, so callers must expect null at
    // each call.
    return apply && Horde().IsPresent() ? &Horde() : nullptr;
}

// The two buffs multiply each other. With both active and a loss bonus of 0.2, an attack of 100
// becomes 100 * 1.5 * 1.2 = 180.
float DamageCalculationManager::ApplyHordeDungeonAttackPowerBuff(float originalAttackPower) {
    BattleMode* horde = ActiveHordeBuffs();
    if (!horde) return originalAttackPower;
    float attack = originalAttackPower;
    // This tests the optional, not the number in it, so a stored value of 0 still brings the
    // factor.
    if (ActiveValue(horde, HordeBuffEffectType::BunkerHealthPercent))
        attack = attack * kBunkerHealthPercentFactor;
    if (auto value = ActiveValue(horde, HordeBuffEffectType::BunkerHealthLossPowerBonus)) {
        const float bonus = CalculateBunkerHealthLossBonus(*value);
        // Only a positive bonus counts, so a negative buff value can't lower the attack.
        if (bonus > 0) attack = attack * (1 + bonus);
    }
    return attack;
}

// Each full quarter of lost bunker health adds the buff's value once.
float DamageCalculationManager::CalculateBunkerHealthLossBonus(int32_t healthLossBuffValue) {
    // Without a bunker there is no health to compare, so the bonus is zero and the ratio is never
    // asked.
    if (!UnitLinks::HasCurrentBunker()) return 0;
    // Flooring drops an unfinished quarter. At a health ratio of 0.45 the loss is 0.55 * 4 = 2.2,
    // so 2 steps, and a buff value of 10 gives 0.1 * 2 = 0.2. A ratio above 1 makes the steps
    // negative, which the next line turns into 0.
    const int steps = static_cast<int>(std::floor((1 - UnitLinks::BunkerHealthRatio()) * kHealthLossSteps));
    return steps > 0 ? static_cast<float>(healthLossBuffValue) / 100 * static_cast<float>(steps) : 0;
}

// The chance is a fraction here and the buff is added, not multiplied: 0.1 with a value of 5
// becomes 0.15. Nothing is clamped at this point.
float DamageCalculationManager::ApplyHordeDungeonGlobalCriticalRateBuff(float baseCriticalChance) {
    BattleMode* horde = ActiveHordeBuffs();
    if (!horde) return baseCriticalChance;
    if (auto value = ActiveValue(horde, HordeBuffEffectType::GlobalCriticalRate))
        return baseCriticalChance + static_cast<float>(*value) / 100;
    return baseCriticalChance;
}

// Lists the buffs that may touch this unit and parameter; the caller then looks up their values.
// The flag beside each type is true for a bonus and false for a penalty, and matters only to the
// types that fall to the caller's default case.
std::vector<std::pair<HordeBuffEffectType, bool>> DamageCalculationManager::GetHordeBuffsForUnitAndParameter(
    EUnitType unitType, const std::string& parameterName) {
    std::vector<std::pair<HordeBuffEffectType, bool>> list;
    const bool direct = parameterName == kDamage;
    const bool splash = parameterName == kSplashDamage;
    if (unitType == EUnitType::Ninja && direct)
        list.emplace_back(HordeBuffEffectType::NinjaBasicDamage, true);
    // One turret buff works both ways: with a value of 30 its splash gains 0.3, while its direct
    // damage, listed below with false, loses 0.25.
    if (unitType == EUnitType::Turret && splash)
        list.emplace_back(HordeBuffEffectType::TurretRangeDamage, true);
    if (unitType == EUnitType::Turret && direct)
        list.emplace_back(HordeBuffEffectType::TurretRangeDamage, false);
    if (unitType == EUnitType::Marine && direct)
        list.emplace_back(HordeBuffEffectType::HeroBasicDamage, true);
    BattleMode& part = Horde();
    BattleMode* horde = part.IsPresent() ? &part : nullptr;
    // These buffs raise a unit's main damage. Splash qualifies only for a unit whose primary
    // parameter is splash, so the side splash of a direct hitter gets none of them.
    if ((direct || (splash && GetPrimaryDamageParameter(unitType) == kSplashDamage)) && horde) {
        if (horde->IsUnitInOverlappingRace(unitType))
            list.emplace_back(HordeBuffEffectType::OverlapTypeBasicDamage, true);
        if (horde->IsUnitInMiddleSlots(unitType))
            list.emplace_back(HordeBuffEffectType::MiddleUnitsBasicDamage, true);
        // The counted buffs are listed only while their count or bonus is above zero, so an entry
        // that would add nothing is left out.
        if (horde->GetOtherUnitsCardSelectionTotal(unitType) > 0)
            list.emplace_back(HordeBuffEffectType::CardSelectionDamageBonus, true);
        if (horde->GetAttackCountDamageBonus(unitType) > 0)
            list.emplace_back(HordeBuffEffectType::AttackCountDamageBonus, true);
        if (horde->GetKillCountDamageBonus() > 0)
            list.emplace_back(HordeBuffEffectType::KillCountDamageBonus, true);
        if (horde->GetLevelUpDamageBonus() > 0 && IsUnitDeployed(unitType))
            list.emplace_back(HordeBuffEffectType::LevelUpDamageBonus, true);
        if (horde->IsHealthMaintainBuffActivated() && IsUnitDeployed(unitType))
            list.emplace_back(HordeBuffEffectType::HealthMaintainDamageBonus, true);
        if (horde->GetCriticalHitDamageBonus(unitType) > 0)
            list.emplace_back(HordeBuffEffectType::CriticalHitDamageBonus, true);
    }
    // The buff that raises the critical chance is paid for in damage: it is listed as a penalty
    // for direct and splash hits of every unit type.
    if ((direct || splash) && horde && horde->ActiveBuffValue(HordeBuffEffectType::GlobalCriticalRate))
        list.emplace_back(HordeBuffEffectType::GlobalCriticalRate, false);
    return list;
}

// The name is taken by value because an empty one is replaced by the unit's primary parameter. The
// result is a fraction that may be negative, and 0 when no horde buffs apply.
float DamageCalculationManager::GetHordeDungeonPercentageDamageModifiers(EUnitType unitType,
                                                                         std::string parameterName) {
    BattleMode* horde = ActiveHordeBuffs();
    if (!horde) return 0;
    if (parameterName.empty()) parameterName = GetPrimaryDamageParameter(unitType);
    float sum = 0;
    for (const auto& [type, bonus] : GetHordeBuffsForUnitAndParameter(unitType, parameterName)) {
        const std::optional<int32_t> value = ActiveValue(horde, type);
        switch (type) {
            // The buff's value is paid once per card counted: a value of 5 with a total of 3 adds
            // 15 / 100 = 0.15.
            case HordeBuffEffectType::CardSelectionDamageBonus:
                if (value)
                    if (const int32_t total = horde->GetOtherUnitsCardSelectionTotal(unitType); total > 0)
                        sum = sum + static_cast<float>(*value * total) / 100;
                break;
            // Here the value only shows that the buff is active; the amount added comes from the
            // mode's own count. The kill and level-up cases work the same way.
            case HordeBuffEffectType::AttackCountDamageBonus:
                if (value)
                    if (const int32_t b = horde->GetAttackCountDamageBonus(unitType); b > 0)
                        sum = sum + static_cast<float>(b) / 100;
                break;
            case HordeBuffEffectType::KillCountDamageBonus:
                if (value)
                    if (const int32_t b = horde->GetKillCountDamageBonus(); b > 0)
                        sum = sum + static_cast<float>(b) / 100;
                break;
            case HordeBuffEffectType::LevelUpDamageBonus:
                if (value && IsUnitDeployed(unitType))
                    if (const int32_t b = horde->GetLevelUpDamageBonus(); b > 0)
                        sum = sum + static_cast<float>(b) / 100;
                break;
            // This case goes by the mode's activation flag and never reads the looked-up value.
            case HordeBuffEffectType::HealthMaintainDamageBonus:
                if (horde->IsHealthMaintainBuffActivated() && IsUnitDeployed(unitType))
                    if (const int32_t b = horde->GetHealthMaintainDamageBonus(); b > 0)
                        sum = sum + static_cast<float>(b) / 100;
                break;
            case HordeBuffEffectType::CriticalHitDamageBonus:
                // The bonus is read before ConsumeCriticalHitStacks is called, and a bonus of zero
                // skips that call. The bonus counts only when the call returns more than zero, so
                // keep this order.
                if (const int32_t b = horde->GetCriticalHitDamageBonus(unitType);
                    b > 0 && horde->ConsumeCriticalHitStacks(unitType) > 0)
                    sum = sum + static_cast<float>(b) / 100;
                break;
            default:
                // A penalty also needs a positive value, although its size doesn't depend on it.
                if (value && *value > 0)
                    sum = sum + (bonus ? static_cast<float>(*value) / 100
                                       : GetHordeBuffPenaltyValue(type, parameterName));
                break;
        }
    }
    return sum;
}

float DamageCalculationManager::GetHordeBuffPenaltyValue(HordeBuffEffectType buffType,
                                                         const std::string& parameterName) {
    // Pairs not named here cost nothing, so a new buff listed with false needs its own line in
    // this method to have an effect.
    if (buffType == HordeBuffEffectType::GlobalCriticalRate &&
        (parameterName == kDamage || parameterName == kSplashDamage))
        return kPenalty;
    if (buffType == HordeBuffEffectType::TurretRangeDamage && parameterName == kDamage) return kPenalty;
    return 0;
}

bool DamageCalculationManager::IsUnitDeployed(EUnitType unitType) const {
    // A missing spawn service reads as not deployed, which withholds the buffs that need the unit
    // on the field.
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots && slots->GetSpawnedUnit(unitType);
}

void DamageCalculationManager::NotifyCriticalHitToHordeDungeon(EUnitType unitType) {
    if (!Managers::Instance()) return;
    auto stages = Managers::Find<StageManager>();
    // The stage here comes from the stage manager's current data, not from the scene's selection
    // that the damage terms go by. Without that data the hit is not reported.
    if (!stages || !stages->CurrentStageData || !Horde().IsModeStage(stages->CurrentStageData->stageID))
        return;
    Horde().OnCriticalHit(unitType);
}

}  // namespace cb
