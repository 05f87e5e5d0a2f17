// Each unit's critical chance and critical multiplier. The hero's come from its own row and the
// hero upgrades; every other unit's from its row, the collection-wide level bonus and the
// progression bonuses.
#include <algorithm>
#include <array>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/unit_links.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

// The chance and multiplier the hero gets with no resource service at all. A missing row with the
// service present is a different case: GetMarineBaseCriticalInfo then gives the same multiplier
// but a chance of 0.
constexpr CriticalInfo kHeroWithoutResources{0.05f, 1.5f};
constexpr float kHeroDefaultCriticalMultiplier = 1.5f;
constexpr int32_t kLastIncrementLevel = 25;  // levels past it add nothing
// The units whose levels feed the collection-wide multiplier bonus. A unit left out here still
// receives the bonus but adds nothing to it.
constexpr EUnitType kLevelBonusUnits[] = {EUnitType::Archon,  EUnitType::Carrier,  EUnitType::Dragoon,
                                          EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                          EUnitType::Turret,  EUnitType::Vessel,   EUnitType::Ninja,
                                          EUnitType::Thor,    EUnitType::AirMan};

// Adds up one type of chip effect as a fraction: effects of 5 and 10 percent give 0.15. Which
// side's chips are listed depends on the service's side flag, so the caller must have set it. No
// chip service gives 0.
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
    // Must open before the standing part is worked out, because the chip sums read there follow
    // this flag.
    OpponentSetScope side(Chips(), isOpponent);
    return WithMomentCritical(
        unitType, StandingCriticalInfo(unitType, additionalCritChanceBonus, isSteampackActive, isOpponent));
}

// Every term but the minions' timed critical bonus and the horde's rate, which are added after
// the chips' rate; their order is the sums' order.
StandingCritical DamageCalculationManager::StandingCriticalInfo(EUnitType unitType,
                                                                float additionalCritChanceBonus,
                                                                bool isSteampackActive, bool isOpponent) {
    KeptBonuses& kept = Kept();
    // The two sides' chip sums are kept under separate figures, or one side would be given the
    // other's bonus. Without a chip service both sums are 0, so the player's own figure serves.
    const bool opponentSide = isOpponent && Chips();
    const auto chipRate = [&] {
        return kept.Get(opponentSide ? KeptFigure::ChipCriticalRateOpponent : KeptFigure::ChipCriticalRate,
                        [this] { return GetChipCriticalRateBonus(); });
    };
    const auto chipDamage = [&] {
        return kept.Get(
            opponentSide ? KeptFigure::ChipCriticalDamageOpponent : KeptFigure::ChipCriticalDamage,
            [this] { return GetChipCriticalDamageBonus(); });
    };
    const auto bunkerDamage = [&] {
        return kept.Get(KeptFigure::BunkerUpgradeCriticalDamage,
                        [this] { return GetBunkerUpgradeCriticalDamageBonus(); });
    };
    // The caller's bonus comes in percent, while chances are fractions: 5 becomes 0.05.
    const float extra = additionalCritChanceBonus / 100;
    // The hero takes neither the collection's level bonus nor the unit skins' global bonus; its
    // upgrades are already inside the enhanced figures.
    if (unitType == EUnitType::Marine) {
        const CriticalInfo hero = GetMarineEnhancedCriticalInfo(isSteampackActive);
        float chance = extra + hero.chance;
        chance = chance + chipRate();
        float multiplier = hero.multiplier + chipDamage();
        multiplier = multiplier + bunkerDamage();
        return {{chance, multiplier}, false};
    }
    // Marked complete, so WithMomentCritical hands it back untouched: chance 0 and multiplier 1,
    // with no timed or horde bonus on top.
    if (!Held<ResourceManager>()) return {{0, 1}, true};
    // A unit without a row starts from these neutral figures and still collects every bonus below.
    CriticalInfo base{0, 1};
    if (const UnitRowInfo* row = FixedRowInfo(unitType)) base = {row->critPercentage, row->critDamage};
    float chance = extra + base.chance;
    chance = chance + chipRate();
    // One kept figure serves all units, which holds only because GetUnitCriticalMultiplierBonus
    // ignores its argument. Were it to depend on the unit, the first unit asked would set the
    // value for the rest.
    float multiplier = base.multiplier + kept.Get(KeptFigure::UnitLevelCriticalDamage,
                                                  [&] { return GetUnitCriticalMultiplierBonus(unitType); });
    multiplier = multiplier + chipDamage();
    multiplier = multiplier + kept.Get(KeptFigure::UnitSkinGlobalCriticalDamage,
                                       [this] { return GetUnitSkinGlobalCriticalDamageBonus(); });
    multiplier = multiplier + bunkerDamage();
    return {{chance, multiplier}, false};
}

CriticalInfo DamageCalculationManager::WithMomentCritical(EUnitType unitType,
                                                          const StandingCritical& standing) {
    if (standing.complete) return standing.info;
    float chance = standing.info.chance;
    // The hero gets the minions' bonus unconditionally and returns before the horde's rate; other
    // units get that bonus only if they are of the energy type, and then pass through the horde's
    // rate.
    if (unitType == EUnitType::Marine)
        return {chance + GetMinionCritChanceBonus() / 100, standing.info.multiplier};
    if (BaseEnemyController::IsEnergyTypeUnit(unitType)) chance = chance + GetMinionCritChanceBonus() / 100;
    return {ApplyHordeDungeonGlobalCriticalRateBuff(chance), standing.info.multiplier};
}

// Sums the level bonuses of the whole list, so raising one unit strengthens every unit but the
// hero. With one unit at level 6, another at 11 and the rest at 1, the result is 0.05 + 0.15 =
// 0.20.
float DamageCalculationManager::GetUnitCriticalMultiplierBonus(EUnitType) {
    if (SpecialMode()) return 0;
    UnitUpgradeManager* upgrades = Held<UnitUpgradeManager>();
    if (!upgrades) return 0;
    float sum = 0;
    for (EUnitType unit : kLevelBonusUnits) sum = sum + CalculateUnitLevelBonus(upgrades->GetUnitLevel(unit));
    return sum;
}

// What the unit's next level would add to the shared bonus: at level 5 it is 0.01, the difference
// between the bonuses of levels 6 and 5. Unlike the bonus itself, it does not look at the mode.
float DamageCalculationManager::GetCriticalMultiplierBonusIncrement(EUnitType unitType) {
    if (unitType == EUnitType::Marine) return 0;
    UnitUpgradeManager* upgrades = Held<UnitUpgradeManager>();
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
    // The running sums of the increments, added in the same order as walking the levels one by one.
    static const std::array<float, kLastIncrementLevel + 1> sums = [] {
        std::array<float, kLastIncrementLevel + 1> table{};
        // Entry i holds the bonus of level i + 1, since a unit at level 1 has gained no increment
        // yet; entry 0 stays 0.
        for (int32_t i = 1; i <= kLastIncrementLevel; ++i)
            table[i] = table[i - 1] + CalculateLevelIncrement(i);
        return table;
    }();
    // The clamp keeps the index inside the table: levels of 1 and below give 0, and level 26 and
    // above give the full 0.05 + 0.10 + 0.15 + 0.20 + 0.25 = 0.75.
    return sums[static_cast<size_t>(std::clamp(level - 1, 0, kLastIncrementLevel))];
}

float DamageCalculationManager::GetChipCriticalRateBonus() {
    // Only the seasonal mode switches the chips' critical bonuses off; in a duel they count, for
    // the side whose flag is set.
    if (ArkMode()) return 0;
    return SumOf(Chips(), EChipEffectType::CriticalRatePercent);
}

float DamageCalculationManager::GetChipCriticalDamageBonus() {
    if (ArkMode()) return 0;
    return SumOf(Chips(), EChipEffectType::CriticalDamagePercent);
}

float DamageCalculationManager::GetUnitSkinGlobalCriticalDamageBonus() {
    if (SpecialMode()) return 0;
    UnitSkinManager* skins = Held<UnitSkinManager>();
    return skins ? skins->GetGlobalCriticalDamageBonus() / 100 : 0;
}

float DamageCalculationManager::GetBunkerUpgradeCriticalDamageBonus() {
    // Dropped in duels only; the seasonal mode keeps this bonus, unlike the level and skin
    // bonuses.
    if (DuelMode()) return 0;
    return static_cast<float>(UnitLinks::BunkerUpgradeCriticalDamageIncrease()) / 100;
}

CriticalInfo DamageCalculationManager::GetMarineBaseCriticalInfo() {
    if (!Held<ResourceManager>()) return kHeroWithoutResources;
    const UnitRowInfo* row = FixedRowInfo(EUnitType::Marine);
    if (!row) return {0, kHeroDefaultCriticalMultiplier};
    return {row->critPercentage, row->critDamage};
}

CriticalInfo DamageCalculationManager::GetMarineEnhancedCriticalInfo(bool isSteampackActive) {
    CriticalInfo info = GetMarineBaseCriticalInfo();
    HeroUpgradeManager* heroes = Held<HeroUpgradeManager>();
    if (!heroes) return info;
    float rate = HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::CriticalRate);
    // The steampack's rate joins in percent before the one division: a base chance of 0.05 with
    // rates of 10 and 5 gives 0.20. The result therefore differs by steampack state and must not
    // be kept without it.
    if (isSteampackActive) rate = rate + HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::SteampackCritRate);
    info.chance = info.chance + rate / 100;
    info.multiplier =
        info.multiplier + HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::CriticalDamage) / 100;
    return info;
}

}  // namespace cb
