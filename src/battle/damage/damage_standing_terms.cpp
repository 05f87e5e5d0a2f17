// The standing terms of a unit's hit and of a blast: worked out with the calculator's getters, and
// kept from hit to hit while what they were read from stands.
#include <bit>
#include <optional>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/damage/probe_pick.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "engine/app/time.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"

namespace cb {

bool DamageCalculationManager::TermsKeepable() const {
    // The modes and the horde's buffs make the attack and the factors depend on the moment.
    return !ArkMode() && !DuelMode() && !ActiveHordeBuffs();
}

bool DamageCalculationManager::OpponentSide() {
    const ChipEffectManager* chips = Chips();
    return chips && chips->OpponentFieldActive;
}

template <class Terms, class WorkOut>
Terms& DamageCalculationManager::KeepTerms(Terms& terms, EUnitType unitType, WorkOut&& workOut) {
    const uint64_t generation = _kept.Generation();
    const KeptTermsStamp& stamp = terms.stamp;
    // A row found stands with the kept figures, which hold the version of the resource service's
    // cache it came from; a missing one may be found by a later load that moves nothing.
    if (stamp.generation == generation && stamp.row.present) return terms;
    const RowFigures row = RowFiguresOf(unitType);
    if (stamp.generation == generation && stamp.row == row) return terms;
    terms = workOut();
    terms.stamp = {generation, row};
    return terms;
}

StandingHitTerms* DamageCalculationManager::KeptTermsPlace(EUnitType unitType, bool isSteampackActive) {
    const int32_t unit = engine::ToUnderlying(unitType);
    if (unit < 0 || unit >= kKeptUnitTypes) return nullptr;
    // Only the hero's terms read the steampack: its hits keep terms with it and without it, every
    // other unit's the unit and side alone. The hero's level bonus and upgrade totals stand with
    // its upgrades' version and the modes, as the kept figures do.
    const size_t side = OpponentSide();
    return unitType == EUnitType::Marine ? &_heroStandingTerms[side * 2 + isSteampackActive]
                                         : &_standingTerms[static_cast<size_t>(unit) * 2 + side];
}

StandingHitTerms& DamageCalculationManager::StandingTermsFor(EUnitType unitType, bool isSteampackActive,
                                                             std::optional<StandingHitTerms>& scratch) {
    KeptWithEquipment();  // the equipment's stamp is compared first, as the flat attack's read compared it
    StandingHitTerms* terms = TermsKeepable() ? KeptTermsPlace(unitType, isSteampackActive) : nullptr;
    if (!terms) return scratch.emplace(WorkOutStandingTerms(unitType, isSteampackActive));
    return KeepTerms(*terms, unitType, [&] { return WorkOutStandingTerms(unitType, isSteampackActive); });
}

// A volley's hits come one after another in one frame, where only a hit's consequences can move
// anything: what they move (a kill, a heal, a buff's start, a chip or a manager that comes) moves a
// version, the registry, the kept figures' generation or the timed buffs' version, and then the
// next hit works the terms out again. Kept terms of this generation were worked out outside the
// seasonal, duel and horde modes, which a change would have moved.
const StandingHitTerms& DamageCalculationManager::HitTermsFor(EUnitType unitType, bool isSteampackActive,
                                                              std::optional<StandingHitTerms>& scratch) {
    if (_openVolleys > 0 && !probe_pick::g_old) {
        if (!EquipmentChecked()) KeptWithEquipment();  // first: a change of the worn items moves the generation
        const MomentHitTerms::Stamp now = MomentNow();
        if (StandingHitTerms* kept = KeptTermsPlace(unitType, isSteampackActive);
            kept && kept->moment.stamp == now && kept->stamp.generation == now.generation &&
            kept->stamp.row.present)
            return *kept;
    }
    StandingHitTerms& terms = StandingTermsFor(unitType, isSteampackActive, scratch);
    terms.moment = WorkOutMomentTerms(unitType, terms);
    // Taken after the work, which may end a timed buff; outside a volley none is kept.
    terms.moment.stamp = _openVolleys > 0 ? MomentNow() : MomentHitTerms::Stamp{};
    return terms;
}

MomentHitTerms::Stamp DamageCalculationManager::MomentNow() const {
    return {_volley, engine::Time::GameTime(), _timedBuffs, _kept.Generation()};
}

// In the order the hit's formula used to ask them; none draws a random number, and what the timed
// buffs' end changes (the cooldowns, the hero's visual) is read by no other term.
MomentHitTerms DamageCalculationManager::WorkOutMomentTerms(EUnitType unitType, const StandingHitTerms& standing) {
    MomentHitTerms moment;
    moment.attackMultiplier = GetUnitAttackMultiplier(unitType);
    moment.energy = BaseEnemyController::IsEnergyTypeUnit(unitType);
    if (moment.energy) moment.minionBuff = GetMinionDamageBuffPercent() / 100;
    moment.fire = BaseEnemyController::IsFireTypeUnit(unitType);
    if (moment.fire) moment.flameBuff = GetFlameDamageBuffPercent() / 100;
    moment.critical = WithMomentCritical(unitType, standing.critical);
    moment.guild = GuildBonus();
    return moment;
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
    terms.critical = StandingCriticalInfo(unitType, 0, isSteampackActive, OpponentSide());
    terms.skin = SkinFinalFactorsFor(unitType);
    return terms;
}

// A missile's blast or a splash strikes every enemy it reaches with the same terms.
const StandingSplashTerms& DamageCalculationManager::SplashTermsFor(EUnitType unitType,
                                                                    bool excludeRandomEffects,
                                                                    StandingSplashTerms& scratch) {
    KeptWithEquipment();
    if (!TermsKeepable()) {
        scratch = WorkOutSplashTerms(unitType, excludeRandomEffects);
        return scratch;
    }
    size_t slot = unitType == EUnitType::Marauder ? 1 : 0;
    slot = slot * 2 + OpponentSide();
    slot = slot * 2 + excludeRandomEffects;
    return KeepTerms(_splashTerms[slot], unitType,
                     [&] { return WorkOutSplashTerms(unitType, excludeRandomEffects); });
}

// As the blast's formula asks them; without a splash the blast strikes nothing and asks no more.
StandingSplashTerms DamageCalculationManager::WorkOutSplashTerms(EUnitType unitType,
                                                                 bool excludeRandomEffects) {
    StandingSplashTerms terms;
    if (!Held<ResourceManager>()) return terms;
    const UnitRowInfo* row = FixedRowInfo(unitType);
    terms.splash = row ? row->splashDamage : 0;
    if (!(terms.splash > 0)) return terms;
    terms.flatAttack = FlatAttackFor(unitType);
    terms.proximity = ProximityPercent();
    terms.chips = ChipTermsFor(unitType, kSplashDamage, excludeRandomEffects);
    terms.equipment = EquipmentEffectTermsFor(unitType);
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
