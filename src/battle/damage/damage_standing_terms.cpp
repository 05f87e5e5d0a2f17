// The standing terms of a unit's hit: worked out with the calculator's getters, and kept from hit
// to hit while what they were read from stands.
#include <bit>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"

namespace cb {

const StandingHitTerms& DamageCalculationManager::StandingTermsFor(EUnitType unitType, bool isSteampackActive,
                                                                   StandingHitTerms& scratch) {
    // The equipment's stamp is compared first, as the flat attack's read compared it.
    const KeptBonuses& kept = KeptWithEquipment();
    const int32_t unit = engine::ToUnderlying(unitType);
    // The modes and the horde's buffs make the attack and the factors depend on the moment; the
    // hero's level bonus is read from its upgrades at every hit.
    const bool keepable = unit >= 0 && unit < kKeptUnitTypes && unitType != EUnitType::Marine && !ArkMode() &&
                          !DuelMode() && !ActiveHordeBuffs();
    if (!keepable) {
        scratch = WorkOutStandingTerms(unitType, isSteampackActive);
        return scratch;
    }
    // Only the hero's terms read the steampack, so the unit and side say which terms a hit takes.
    const ChipEffectManager* chips = Chips();
    StandingHitTerms& terms =
        _standingTerms[static_cast<size_t>(unit * 2 + (chips && chips->OpponentFieldActive))];
    const RowFigures row = RowFiguresOf(unitType);
    const uint64_t generation = kept.Generation();
    if (terms.generation == generation && terms.row == row) return terms;
    terms = WorkOutStandingTerms(unitType, isSteampackActive);
    terms.generation = generation;
    terms.row = row;
    return terms;
}

// The standing terms through the getters that every hit used to ask. None of them draws a random
// number or changes what another reads, so asking them ahead of the moment's terms leaves every
// figure as it was.
StandingHitTerms DamageCalculationManager::WorkOutStandingTerms(EUnitType unitType, bool isSteampackActive) {
    StandingHitTerms terms;
    terms.flatAttack = FlatAttackFor(unitType);
    terms.upgradeMultiplier = GetUnitUpgradeMultiplierFromCache(unitType);
    terms.proximity = ProximityPercent();
    terms.chips = ChipTermsFor(unitType, GetPrimaryDamageParameter(unitType), false);
    terms.minionUnitDamage = GetMinionUnitDamageBonusPercent();
    terms.relicUnitDamage = GetRelicUnitDamageBonus(unitType);
    terms.equipment = EquipmentEffectTermsFor(unitType);
    if (unitType == EUnitType::Marine)
        if (HeroUpgradeManager* heroes = Held<HeroUpgradeManager>()) {
            terms.heroDamage = HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::Damage) / 100;
            if (isSteampackActive)
                terms.heroSteampackDamage =
                    HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::SteampackDamage) / 100;
        }
    const ChipEffectManager* chips = Chips();
    terms.critical =
        StandingCriticalInfo(unitType, 0, isSteampackActive, chips && chips->OpponentFieldActive);
    terms.skin = SkinFinalFactorsFor(unitType);
    return terms;
}

RowFigures DamageCalculationManager::RowFiguresOf(EUnitType unitType) {
    RowFigures figures;
    figures.resources = Held<ResourceManager>() != nullptr;
    if (const UnitRowInfo* row = FixedRowInfo(unitType)) {
        figures.present = true;
        figures.race = row->race;
        figures.critPercentage = std::bit_cast<uint32_t>(row->critPercentage);
        figures.critDamage = std::bit_cast<uint32_t>(row->critDamage);
    }
    return figures;
}

}  // namespace cb
