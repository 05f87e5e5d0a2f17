// Each unit's critical chance and critical multiplier. The hero's come from its own row and the
// hero upgrades; every other unit's from its row, the collection-wide level bonus and the
// progression bonuses.
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/unit_links.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "modes/ark/ark_manager.h"

namespace cb {

namespace {

constexpr CriticalInfo kHeroWithoutResources{0.05f, 1.5f};
constexpr float kHeroDefaultCriticalMultiplier = 1.5f;
constexpr EUnitType kLevelBonusUnits[] = {EUnitType::Archon,  EUnitType::Carrier,  EUnitType::Dragoon,
                                          EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                          EUnitType::Turret,  EUnitType::Vessel,   EUnitType::Ninja,
                                          EUnitType::Thor,    EUnitType::AirMan};

bool IsArkMode() {
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkMode();
}

float SumOf(ChipEffectManager* chips, EChipEffectType type) {
    if (!chips) return 0;
    float sum = 0;
    for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
        if (effect.effectType == type) sum = sum + effect.effectValue / 100;
    return sum;
}

}  // namespace

CriticalInfo DamageCalculationManager::GetUnitCriticalInfo(EUnitType unitType,
                                                           float additionalCritChanceBonus,
                                                           bool isSteampackActive, bool isOpponent) {
    OpponentSetScope side(Chips(), isOpponent);
    const float extra = additionalCritChanceBonus / 100;
    if (unitType == EUnitType::Marine) {
        const CriticalInfo hero = GetMarineEnhancedCriticalInfo(isSteampackActive);
        float chance = extra + hero.chance;
        chance = chance + GetChipCriticalRateBonus();
        chance = chance + GetMinionCritChanceBonus() / 100;
        float multiplier = hero.multiplier + GetChipCriticalDamageBonus();
        multiplier = multiplier + GetBunkerUpgradeCriticalDamageBonus();
        return {chance, multiplier};
    }
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return {0, 1};
    CriticalInfo base{0, 1};
    if (UnitRow row = UnitRow::LoadFixed(resources.Get(), unitType)) {
        const UnitRowInfo info = row.Info();
        base = {info.critPercentage, info.critDamage};
    }
    float chance = extra + base.chance;
    chance = chance + GetChipCriticalRateBonus();
    if (BaseEnemyController::IsEnergyTypeUnit(unitType)) chance = chance + GetMinionCritChanceBonus() / 100;
    chance = ApplyHordeDungeonGlobalCriticalRateBuff(chance);
    float multiplier = base.multiplier + GetUnitCriticalMultiplierBonus(unitType);
    multiplier = multiplier + GetChipCriticalDamageBonus();
    multiplier = multiplier + GetUnitSkinGlobalCriticalDamageBonus();
    multiplier = multiplier + GetBunkerUpgradeCriticalDamageBonus();
    return {chance, multiplier};
}

float DamageCalculationManager::GetUnitCriticalMultiplierBonus(EUnitType) {
    if (IsArkMode() || VanguardStagePlayService::IsVanguardMode()) return 0;
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!upgrades) return 0;
    float sum = 0;
    for (EUnitType unit : kLevelBonusUnits) sum = sum + CalculateUnitLevelBonus(upgrades->GetUnitLevel(unit));
    return sum;
}

float DamageCalculationManager::GetCriticalMultiplierBonusIncrement(EUnitType unitType) {
    if (unitType == EUnitType::Marine) return 0;
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!upgrades) return 0;
    const int32_t level = upgrades->GetUnitLevel(unitType);
    return level <= 0 ? 0 : CalculateLevelIncrement(level);
}

float DamageCalculationManager::CalculateLevelIncrement(int32_t currentLevel) {
    if (currentLevel < 1) return 0;
    if (currentLevel <= 5) return 0.01f;
    if (currentLevel <= 10) return 0.02f;
    if (currentLevel <= 15) return 0.03f;
    if (currentLevel <= 20) return 0.04f;
    if (currentLevel <= 25) return 0.05f;
    return 0;
}

float DamageCalculationManager::CalculateUnitLevelBonus(int32_t level) {
    float sum = 0;
    for (int32_t i = 1; i < level && i <= 25; ++i) sum = sum + CalculateLevelIncrement(i);
    return sum;
}

float DamageCalculationManager::GetChipCriticalRateBonus() {
    if (IsArkMode()) return 0;
    return SumOf(Chips(), EChipEffectType::CriticalRatePercent);
}

float DamageCalculationManager::GetChipCriticalDamageBonus() {
    if (IsArkMode()) return 0;
    return SumOf(Chips(), EChipEffectType::CriticalDamagePercent);
}

float DamageCalculationManager::GetUnitSkinGlobalCriticalDamageBonus() {
    if (IsArkMode() || VanguardStagePlayService::IsVanguardMode()) return 0;
    auto skins = Managers::Find<UnitSkinManager>();
    return skins ? skins->GetGlobalCriticalDamageBonus() / 100 : 0;
}

float DamageCalculationManager::GetBunkerUpgradeCriticalDamageBonus() {
    if (VanguardStagePlayService::IsVanguardMode()) return 0;
    return static_cast<float>(UnitLinks::BunkerUpgradeCriticalDamageIncrease()) / 100;
}

CriticalInfo DamageCalculationManager::GetMarineBaseCriticalInfo() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return kHeroWithoutResources;
    UnitRow row = UnitRow::LoadFixed(resources.Get(), EUnitType::Marine);
    if (!row) return {0, kHeroDefaultCriticalMultiplier};
    const UnitRowInfo info = row.Info();
    return {info.critPercentage, info.critDamage};
}

CriticalInfo DamageCalculationManager::GetMarineEnhancedCriticalInfo(bool isSteampackActive) {
    CriticalInfo info = GetMarineBaseCriticalInfo();
    auto heroes = Managers::Find<HeroUpgradeManager>();
    if (!heroes) return info;
    float rate = heroes->GetParameterTotalBonus(EHeroUpgradeParameter::CriticalRate);
    if (isSteampackActive)
        rate = rate + heroes->GetParameterTotalBonus(EHeroUpgradeParameter::SteampackCritRate);
    info.chance = info.chance + rate / 100;
    info.multiplier =
        info.multiplier + heroes->GetParameterTotalBonus(EHeroUpgradeParameter::CriticalDamage) / 100;
    return info;
}

}  // namespace cb
