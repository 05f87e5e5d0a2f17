// The progression that the calculator turns into flat attack (the player's attack power, the
// unit's equipment and relic race attack) and into percentage bonuses (the chip walk, unit skins,
// relics, equipment effects, the seasonal modules).
#include <optional>

#include "battle/cards/card_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_links.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

// Limits the level-dependent part of each single effect, not the sum over several effects.
constexpr float kPerLevelChipAttackCap = 60;

// Adds main values only, not sub values; a list without the kind gives 0.
float SumValues(const std::vector<AppliedChipEffect>& effects, EChipEffectType type) {
    float sum = 0;
    for (const AppliedChipEffect& effect : effects)
        if (effect.effectType == type) sum = sum + effect.effectValue;
    return sum;
}

// A race without a chip kind of its own gives an empty result, which later equals no effect type,
// so no race chip counts for it.
std::optional<EChipEffectType> RaceChipType(EUnitRaceType race) {
    switch (race) {
        case EUnitRaceType::Human:
            return EChipEffectType::HumanRaceDamagePercent;
        case EUnitRaceType::Alien:
            return EChipEffectType::AlienRaceDamagePercent;
        case EUnitRaceType::Ancient:
            return EChipEffectType::AncientRaceDamagePercent;
        case EUnitRaceType::Machine:
            return EChipEffectType::MachineRaceDamagePercent;
        case EUnitRaceType::Nature:
            return EChipEffectType::NatureRaceDamagePercent;
        default:
            return std::nullopt;
    }
}

// The one chip damage kind of each unit: its value counts for that unit's hits only.
std::optional<EUnitType> UnitOfDamageChip(EChipEffectType type) {
    switch (type) {
        case EChipEffectType::MarineDamagePercent:
        case EChipEffectType::HeroDamageTypeNatureWithDamage:
            return EUnitType::Marine;
        case EChipEffectType::NinjaDamagePercent:
        case EChipEffectType::NinjaDamageAndParalyze:
            return EUnitType::Ninja;
        case EChipEffectType::DragoonDamagePercent:
            return EUnitType::Dragoon;
        case EChipEffectType::MarauderDamagePercent:
            return EUnitType::Marauder;
        case EChipEffectType::ArchonDamagePercent:
            return EUnitType::Archon;
        case EChipEffectType::ThorDamagePercent:
            return EUnitType::Thor;
        case EChipEffectType::DrFrostDamagePercent:
            return EUnitType::DrFrost;
        case EChipEffectType::VesselDamagePercent:
            return EUnitType::Vessel;
        case EChipEffectType::AirManDamagePercent:
            return EUnitType::AirMan;
        case EChipEffectType::TemplerDamagePercent:
            return EUnitType::Templer;
        case EChipEffectType::CarrierDamagePercent:
            return EUnitType::Carrier;
        default:
            return std::nullopt;
    }
}

// What a chip walk's effects read of the hit: the attacker, the damage parameter and whether the
// random effects count. It is the same for every such hit.
struct ChipWalkContext {
    std::optional<EChipEffectType> raceChip;
    // Unlike splashParameter, this also holds when the hit names no parameter but the unit's
    // primary one is the splash damage.
    bool splash = false;
    std::optional<EUnitType> unit;
    bool turret = false;
    bool splashParameter = false;  // the hit names the splash damage
    bool directParameter = false;  // the hit names the direct damage, or nothing
    bool excludeRandomEffects = false;
};

// For a hit that names nothing, from a unit whose primary parameter is the splash damage, splash
// and directParameter are both true while splashParameter is false. Splash chips then count, and
// for a turret the impact chips count but the explosion chips do not.
ChipWalkContext MakeChipWalkContext(std::optional<EUnitType> unitType, EUnitRaceType race,
                                    const std::string& damageParameter, bool excludeRandomEffects) {
    using Calc = DamageCalculationManager;
    ChipWalkContext context;
    context.raceChip = RaceChipType(race);
    context.splashParameter = damageParameter == Calc::kSplashDamage;
    context.splash = damageParameter.empty() && unitType
                         ? Calc::GetPrimaryDamageParameter(*unitType) == Calc::kSplashDamage
                         : context.splashParameter;
    context.unit = unitType;
    context.turret = unitType == EUnitType::Turret;
    context.directParameter = damageParameter.empty() || damageParameter == Calc::kDamage;
    context.excludeRandomEffects = excludeRandomEffects;
    return context;
}

// The percentage one chip effect adds to every hit that the context describes, or none for an
// effect that depends on the battle's moment (the bunker's health, the cards, a random draw, the
// enemies, the units on the field, the clock).
std::optional<float> FixedChipPercent(const AppliedChipEffect& effect, const ChipWalkContext& context) {
    // A result of 0 and an empty result mean different things to ChipWalkFor: 0 drops the effect
    // from the kept walk, while empty keeps it as a term that is asked again at each sum. An
    // effect that reads battle state must therefore return empty, or its figure would be frozen
    // into the walk.
    switch (effect.effectType) {
        case EChipEffectType::ExplosionDamagePercent:
        case EChipEffectType::TurretRangeDamageAndArea:
            return context.turret && context.splashParameter ? effect.effectValue : 0;
        case EChipEffectType::ImpactDamagePercent:
        case EChipEffectType::TurretBasicDamagePercent:
            return context.turret && context.directParameter ? effect.effectValue : 0;
        case EChipEffectType::TurretDamagePercent:
            return context.turret ? effect.effectValue : 0;
        case EChipEffectType::TurretMissileCountAndDamage:
            // This kind carries its damage percentage in the sub value, as do the two hero kinds
            // further down.
            return context.turret ? effect.subEffectValue : 0;
        case EChipEffectType::AllDamagePercent:
            return effect.effectValue;
        case EChipEffectType::AllDamageRandomRange:
            // With random effects excluded the answer is a fixed 0, so the walk differs from the
            // one that includes them; that is why ChipWalkFor gives the flag its own slots.
            if (context.excludeRandomEffects) return 0;
            return std::nullopt;
        case EChipEffectType::BunkerCriticalDamageBoost:
        case EChipEffectType::AllDamagePercentWithCardBonus:
        case EChipEffectType::EliteBossDamageBoost:
        case EChipEffectType::DeployedUnitDamageBoost:
        case EChipEffectType::EarlyGameDamageBoost:
        case EChipEffectType::AttackingEnemyCountDamageBoost:
            return std::nullopt;
        case EChipEffectType::HumanRaceDamagePercent:
        case EChipEffectType::AlienRaceDamagePercent:
        case EChipEffectType::AncientRaceDamagePercent:
        case EChipEffectType::MachineRaceDamagePercent:
        case EChipEffectType::NatureRaceDamagePercent:
            return context.raceChip == effect.effectType ? effect.effectValue : 0;
        case EChipEffectType::HeroProjectileCountAndDamage:
        case EChipEffectType::HeroPenetrationAndDamage:
            return context.unit == EUnitType::Marine ? effect.subEffectValue : 0;
        case EChipEffectType::AllSplashDamagePercent:
            return context.splash ? effect.effectValue : 0;
        default: {
            const std::optional<EUnitType> owner = UnitOfDamageChip(effect.effectType);
            // The test that there is an owner matters: a hit without a unit and an effect kind
            // without an owner are both empty and would compare equal, and the effect would count.
            return owner && context.unit == owner ? effect.effectValue : 0;
        }
    }
}

// Which of the kept walks a call reads: the unit's own parameter, "damage", "splashDamage" or
// another name.
size_t ChipWalkParameter(const std::string& damageParameter) {
    if (damageParameter.empty()) return 0;
    if (damageParameter == DamageCalculationManager::kDamage) return 1;
    if (damageParameter == DamageCalculationManager::kSplashDamage) return 2;
    // Other names can share one slot because the context treats them alike: neither splash nor
    // direct, whatever the text.
    return 3;
}

}  // namespace

// The first source that applies decides: the Ark mode's own figure, then the duel mode's field
// attack if it gives one, then the sum of the player's progression. The horde dungeon's buff is
// applied to that sum as a whole, and the two early returns skip it.
float DamageCalculationManager::BaseAttackPower() {
    if (ArkMode()) return BattleModes::Of(GameModeType::Ark).BaseAttackPower();
    if (DuelMode())
        if (BattleMode& duel = BattleModes::Of(GameModeType::Vanguard); duel.IsPresent()) {
            ChipEffectManager* chips = Chips();
            if (std::optional<float> attack = duel.FieldAttackPower(chips && chips->OpponentFieldActive))
                return *attack;
        }
    KeptBonuses& kept = Kept();
    ChipEffectManager* chips = Chips();
    const bool opponentSide = chips && chips->OpponentFieldActive;
    // Each side has its own key, because the chip lists read inside depend on whose field is
    // active. The percentage scales only the chips' own attack: 100 flat, 50 by level and 20
    // percent give 180, leaving the base and equipment attack untouched.
    const float chip =
        kept.Get(opponentSide ? KeptFigure::ChipAttackOpponent : KeptFigure::ChipAttack, [this] {
            float chip = ChipAttackBonus() + ChipAttackBonusPerPlayerLevel();
            if (const float percent = ChipAttackBonusPercent(); percent > 0)
                chip = chip * (1 + percent / 100);
            return chip;
        });
    const float relic = kept.Get(KeptFigure::RelicAttack, [] {
        auto relics = Managers::Find<RelicManager>();
        return relics ? static_cast<float>(relics->GetTotalRelicAtkBonus()) : 0.0f;
    });
    // In a duel the frames, the bunker upgrades and the bunker skins count as 0 here, while
    // equipment, chips, minions and relics are still added.
    const bool duel = DuelMode();
    const float frame = duel ? 0.0f : KeptFrameTotal(KeptFigure::FrameAttack);
    float sum = _baseAttackPower;
    sum = sum + EquipmentAttackBonus();
    sum = sum + chip;
    sum = sum + (duel ? 0.0f : kept.Get(KeptFigure::BunkerUpgradeAttack, [] {
              return static_cast<float>(UnitLinks::BunkerUpgradeAttackIncrease());
          }));
    sum = sum + (duel ? 0.0f : kept.Get(KeptFigure::BunkerSkinAttack, [] {
              return UnitLinks::BunkerSkinAttackIncrease();
          }));
    if (MinionManager* minions = Held<MinionManager>())
        sum = sum + kept.Get(KeptFigure::MinionAttack,
                             [minions] { return static_cast<float>(minions->GetTotalPassiveAtk()); });
    sum = sum + relic;
    sum = sum + frame;
    return ApplyHordeDungeonAttackPowerBuff(sum);
}

float DamageCalculationManager::ChipAttackBonus() {
    ChipEffectManager* chips = Chips();
    if (!chips || ArkMode()) return 0;
    return SumValues(chips->GlobalChipEffects(), EChipEffectType::AttackPowerFlat);
}

float DamageCalculationManager::ChipAttackBonusPercent() {
    ChipEffectManager* chips = Chips();
    if (!chips || ArkMode()) return 0;
    return SumValues(chips->GlobalChipEffects(), EChipEffectType::AttackPowerPercent);
}

// Each effect gives its main value plus its sub value times the player's level, the second part
// capped. With a main value of 5, a sub value of 2 and level 40, the 80 is cut to 60 and the
// effect gives 65; a second such effect would make it 130.
float DamageCalculationManager::ChipAttackBonusPerPlayerLevel() {
    ChipEffectManager* chips = Chips();
    auto player = Managers::Find<PlayerDataManager>();
    if (!chips || !player || ArkMode() || DuelMode()) return 0;
    float sum = 0;
    for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
        if (effect.effectType == EChipEffectType::AttackPowerPerPlayerLevel)
            sum = sum + (effect.effectValue +
                         std::min(effect.subEffectValue * static_cast<float>(player->CurrentLevel),
                                  kPerLevelChipAttackCap));
    return sum;
}

float DamageCalculationManager::EquipmentAttackBonus() {
    EquipmentManager* equipment = Held<EquipmentManager>();
    if (!equipment || ArkMode()) return 0;
    return KeptWithEquipment().Get(KeptFigure::EquipmentAttack,
                                   [&] { return equipment->GetTotalEquipmentAttackPower(); });
}

float DamageCalculationManager::GetEquipmentUnitSpecificAttackBonus(EUnitType unitType) {
    EquipmentManager* equipment = Held<EquipmentManager>();
    if (!equipment || ArkMode()) return 0;
    // The race comes from the unit's row, which the equipment's stamp does not cover.
    const int32_t race = engine::ToUnderlying(equipment->GetUnitRaceType(unitType));
    const int32_t unit = engine::ToUnderlying(unitType);
    // Flattens unit and race into one index. Both ranges are checked because a race equal to
    // kKeptRaces would otherwise land on the next unit's first slot; -1 marks a pair outside the
    // table.
    const int32_t slot =
        unit >= 0 && unit < kKeptUnitTypes && race >= 0 && race < kKeptRaces ? unit * kKeptRaces + race : -1;
    return KeptWithEquipment().Get(KeptFigure::EquipmentUnitAttack, slot, kKeptUnitTypes * kKeptRaces,
                                   [&] { return equipment->GetUnitSpecificAttackBonus(unitType); });
}

float DamageCalculationManager::GetRelicTypeAttackBonus(EUnitType unitType) {
    RelicManager* relics = Held<RelicManager>();
    if (!relics || ArkMode()) return 0;
    const EUnitRaceType race = GetUnitRaceType(unitType);
    // Leaves before the lookup, so a unit without a race takes no relic bonus. The figure depends
    // on the race alone, so units of one race share a slot.
    if (race == EUnitRaceType::None) return 0;
    return Kept().Get(KeptFigure::RelicTypeAttack, engine::ToUnderlying(race), kKeptRaces,
                      [&] { return relics->GetTypeDamageBonus(race); });
}

float DamageCalculationManager::GetChipPercentageDamageModifiers(std::optional<EUnitType> unitType,
                                                                 std::string damageParameter,
                                                                 bool excludeRandomEffects) {
    return GetChipPercentageDamageModifiersFast(unitType, std::move(damageParameter), excludeRandomEffects);
}

// What the battle's moment gives the effects that depend on it, asked at the first effect that
// needs each and once a call: most chips need none of it.
struct DamageCalculationManager::ChipSituation {
    // The outer level says whether the bunker was asked, the inner one whether it had an answer.
    // With a single level, a missing bunker would be asked again for each effect.
    std::optional<std::optional<float>> bunkerHealthPercent;  // none inside without a bunker
    std::optional<bool> eliteOrBossAlive;
    std::optional<int> attackingEnemies;
    std::optional<int> otherDeployedUnits;
    std::optional<std::optional<float>> elapsedMinutes;  // none inside without the statistics
    std::optional<int> acquiredCards;
};

// Returns a percentage, which SumChipTerms divides by 100. Each case fills its part of the
// situation at first use, so several effects of one kind within a sum see the same battle state.
float DamageCalculationManager::SituationalChipPercent(const ChipWalkTerm& term,
                                                       ChipSituation& situation) const {
    switch (term.type) {
        case EChipEffectType::BunkerCriticalDamageBoost: {
            if (!situation.bunkerHealthPercent) situation.bunkerHealthPercent = BunkerHealthPercent();
            const std::optional<float> health = *situation.bunkerHealthPercent;
            // The threshold itself does not count: with a value of 30, a bunker at exactly 30
            // percent adds nothing and one at 29.9 adds the sub value.
            return health && *health < term.value ? term.subValue : 0;
        }
        case EChipEffectType::AllDamagePercentWithCardBonus:
            if (!situation.acquiredCards)
                situation.acquiredCards = UnitLinks::AcquiredCardCount(Held<CardManager>());
            // A value of 10 and a sub value of 2 with 4 cards give 18 percent; without cards the
            // base 10 still counts.
            return term.value + term.subValue * static_cast<float>(*situation.acquiredCards);
        case EChipEffectType::AllDamageRandomRange:
            // Drawn anew for each such term and each sum, so two sums over the same terms can
            // differ.
            return engine::Random::Global().Range(term.value, term.subValue);
        case EChipEffectType::EliteBossDamageBoost:
            if (!situation.eliteOrBossAlive) {
                EnemyManager* enemies = Held<EnemyManager>();
                situation.eliteOrBossAlive = enemies && enemies->HasEliteOrBossAlive();
            }
            return *situation.eliteOrBossAlive ? term.value : 0;
        case EChipEffectType::DeployedUnitDamageBoost: {
            if (!situation.otherDeployedUnits) {
                UnitSpawnManager* slots = Held<UnitSpawnManager>();
                // Takes one off for the attacker itself. An empty field gives -1, which the test
                // below turns into no bonus; 4 units and a value of 3 give 9 percent.
                situation.otherDeployedUnits = slots ? slots->SpawnedUnitCount() - 1 : 0;
            }
            const int others = *situation.otherDeployedUnits;
            return others >= 1 ? term.value * static_cast<float>(others) : 0;
        }
        case EChipEffectType::EarlyGameDamageBoost: {
            if (!situation.elapsedMinutes) {
                GameStatisticsManager* statistics = Held<GameStatisticsManager>();
                situation.elapsedMinutes =
                    statistics ? std::optional<float>(statistics->GetGameElapsedTime() / 60) : std::nullopt;
            }
            const std::optional<float> minutes = *situation.elapsedMinutes;
            // The limit is inclusive: with a value of 3, a battle at exactly 180 seconds still
            // gets the bonus.
            return minutes && *minutes <= term.value ? term.subValue : 0;
        }
        case EChipEffectType::AttackingEnemyCountDamageBoost:
            if (!situation.attackingEnemies) {
                EnemyManager* enemies = Held<EnemyManager>();
                situation.attackingEnemies = enemies ? enemies->GetAttackingEnemyCount() : 0;
            }
            // Grows with each attacking enemy and has no cap here: a value of 2 and 5 enemies give
            // 10 percent.
            return *situation.attackingEnemies >= 1
                       ? term.value * static_cast<float>(*situation.attackingEnemies)
                       : 0;
        default:
            return 0;
    }
}

std::optional<float> DamageCalculationManager::BunkerHealthPercent() const {
    // A missing ratio must stay empty. As 0 it would fall under a positive threshold and switch
    // the low-health boost on.
    const std::optional<float> ratio = UnitLinks::CurrentBunkerHealthRatio(Held<BaseSystemManager>());
    if (!ratio) return std::nullopt;
    return *ratio * 100;
}

// Returns the chip list boiled down for one kind of hit: a starting sum plus the terms still to be
// added. A walk is reused while its generation and race match, and is otherwise rebuilt in place,
// so a returned reference shows new content after a rebuild of the same slot.
const KeptChipWalk& DamageCalculationManager::ChipWalkFor(
    std::optional<EUnitType> unitType, EUnitRaceType race, const std::string& damageParameter,
    bool excludeRandomEffects, const std::vector<AppliedChipEffect>& effects, bool opponentSide) {
    // A hit without a unit takes the index just past the last kept unit, so the table needs one
    // more row than there are unit types.
    const int32_t unit = unitType ? engine::ToUnderlying(*unitType) : kKeptUnitTypes;
    KeptChipWalk* walk = &_unkeptChipWalk;  // for a unit outside the kept ones, worked out each time
    if (unit >= 0 && unit <= kKeptUnitTypes) {
        // Packs unit, parameter, side and random flag into one index. If kChipWalkParameters is 4,
        // unit 2 with the splash damage on the opponent's side and random effects counted gives
        // ((2 * 4 + 2) * 2 + 1) * 2 + 0 = 42.
        size_t slot = static_cast<size_t>(unit);
        slot = slot * kChipWalkParameters + ChipWalkParameter(damageParameter);
        slot = slot * 2 + (opponentSide ? 1 : 0);
        slot = slot * 2 + (excludeRandomEffects ? 1 : 0);
        walk = &_chipWalks[slot];
    }
    const uint64_t generation = Kept().Generation();
    if (walk != &_unkeptChipWalk && walk->generation == generation && walk->race == race) return *walk;
    // The lists, the modes, the sides and the rows it was worked out of stand while the kept
    // figures do (their sources hold the chip lists' changes), and the race says the row's part.
    const ChipWalkContext context =
        MakeChipWalkContext(unitType, race, damageParameter, excludeRandomEffects);
    walk->generation = generation;
    walk->race = race;
    walk->start = 0;
    walk->terms.clear();
    for (const AppliedChipEffect& effect : effects) {
        const std::optional<float> percent = FixedChipPercent(effect, context);
        if (!percent) {
            // Situational terms keep their raw chip values, while fixed terms below hold a
            // fraction already divided by 100; the flag tells SumChipTerms which it has.
            walk->terms.push_back({effect.effectType, false, effect.effectValue, effect.subEffectValue});
            continue;
        }
        const float fraction = *percent / 100;
        // Adding a zero leaves the sum's bits as they are: the sum starts at +0 and never becomes -0.
        if (fraction == 0) continue;
        // Fixed effects fold into the start only until the first situational term. Fixed 10, fixed
        // 5, situational, fixed 20 becomes a start of 0.15 and two terms, the last holding 0.2.
        // Later ones stay separate so that the additions run in list order, since regrouping
        // floating-point sums can change their last bits.
        if (walk->terms.empty())
            walk->start = walk->start + fraction;
        else
            walk->terms.push_back({effect.effectType, true, fraction, 0});
    }
    return *walk;
}

float DamageCalculationManager::GetChipPercentageDamageModifiersFast(std::optional<EUnitType> unitType,
                                                                     std::string damageParameter,
                                                                     bool excludeRandomEffects) {
    return SumChipTerms(ChipTermsFor(unitType, damageParameter, excludeRandomEffects));
}

// Gathers the part of the chip bonus that can be worked out ahead of the sum. The result points
// into the kept walks, so it should be summed before another call rebuilds that slot; units
// outside the kept ones all share a single walk.
ChipTerms DamageCalculationManager::ChipTermsFor(std::optional<EUnitType> unitType,
                                                 const std::string& damageParameter,
                                                 bool excludeRandomEffects) {
    // Empty terms carry no walk, and SumChipTerms then returns 0 without adding the two member
    // bonuses either.
    if (ArkMode()) return {};
    ChipEffectManager* chips = Chips();
    if (!chips) return {};
    // A hit without a unit reads the global effects, gets no race and takes no skin bonuses.
    const std::vector<AppliedChipEffect>& effects =
        unitType ? chips->GetAppliedEffects(*unitType) : chips->GlobalChipEffects();
    const EUnitRaceType race = unitType ? GetUnitRaceType(*unitType) : EUnitRaceType::None;
    ChipTerms terms;
    terms.walk = &ChipWalkFor(unitType, race, damageParameter, excludeRandomEffects, effects,
                              chips->OpponentFieldActive);
    if (unitType) {
        KeptBonuses& kept = Kept();
        terms.ofUnit = true;
        terms.skinRace = kept.Get(KeptFigure::UnitSkinRaceDamage, engine::ToUnderlying(race), kKeptRaces,
                                  [&] { return GetUnitSkinRaceDamageBonus(race); });
        terms.skinSkill = kept.Get(KeptFigure::UnitSkinSkillDamage, engine::ToUnderlying(*unitType),
                                   kKeptUnitTypes, [&] { return GetUnitSkinSkillDamageBonus(*unitType); });
    }
    return terms;
}

// Adds the fractions in a fixed order: the start, the terms as listed, the skins, then the two
// member percentages. The situation lives for this one call, so the battle state is read afresh
// for each sum.
float DamageCalculationManager::SumChipTerms(const ChipTerms& terms) {
    if (!terms.walk) return 0;
    float sum = terms.walk->start;
    ChipSituation situation;
    for (const ChipWalkTerm& term : terms.walk->terms)
        sum = sum + (term.fixed ? term.value : SituationalChipPercent(term, situation) / 100);
    if (terms.ofUnit) {
        sum = sum + terms.skinRace;
        sum = sum + terms.skinSkill;
    }
    // These two are read at the sum and are not part of the kept walk, so a change shows in the
    // next sum at once. Hits without a unit get them too.
    if (ChipAttackBonusMinutePercent > 0) sum = sum + ChipAttackBonusMinutePercent / 100;
    if (ChipAliveABonusAttackPercent > 0) sum = sum + ChipAliveABonusAttackPercent / 100;
    return sum;
}

float DamageCalculationManager::GetUnitSkinRaceDamageBonus(EUnitRaceType raceType) {
    if (ArkMode() || DuelMode() || raceType == EUnitRaceType::None) return 0;
    UnitSkinManager* skins = Held<UnitSkinManager>();
    if (!skins) return 0;
    // Has no starting value; the default case returns, so it is set on each path that reaches the
    // use below.
    ERaceDamageType kind;
    switch (raceType) {
        case EUnitRaceType::Human:
            kind = ERaceDamageType::HumanDamage;
            break;
        case EUnitRaceType::Machine:
            kind = ERaceDamageType::MachineDamage;
            break;
        case EUnitRaceType::Nature:
            kind = ERaceDamageType::NatureDamage;
            break;
        case EUnitRaceType::Alien:
            kind = ERaceDamageType::AlienDamage;
            break;
        case EUnitRaceType::Ancient:
            kind = ERaceDamageType::AncientDamage;
            break;
        default:
            return 0;
    }
    // The skin manager's figure is a percentage, and 15 becomes 0.15 to match the chip fractions
    // it is added to.
    return skins->GetRaceDamageBonus(kind) / 100;
}

float DamageCalculationManager::GetUnitSkinSkillDamageBonus(EUnitType unitType) {
    if (ArkMode() || DuelMode()) return 0;
    UnitSkinManager* skins = Held<UnitSkinManager>();
    return skins ? skins->GetSkillUnitDamageBonus(unitType) / 100 : 0;
}

float DamageCalculationManager::GetRelicUnitDamageBonus(EUnitType unitType) {
    if (ArkMode()) return 0;
    RelicManager* relics = Held<RelicManager>();
    if (!relics) return 0;
    // Passed on as the relic manager gives it, with no division by 100 here, unlike the skin
    // bonuses.
    return Kept().Get(KeptFigure::RelicUnitDamage, engine::ToUnderlying(unitType), kKeptUnitTypes,
                      [&] { return relics->GetUnitDamageBonus(unitType); });
}

float DamageCalculationManager::GetEquipmentUnitEffectDamageBonus(EUnitType unitType) {
    return EquipmentEffectBonus(EquipmentEffectTermsFor(unitType), unitType);
}

// Gathers the equipment values without asking whether their conditions hold; EquipmentEffectBonus
// asks that at each use. The terms can thus outlast a change of stage or of the units on the
// field.
EquipmentEffectTerms DamageCalculationManager::EquipmentEffectTermsFor(EUnitType unitType) {
    EquipmentManager* equipment = Held<EquipmentManager>();
    if (!equipment) return {};
    KeptBonuses& kept = KeptWithEquipment();
    EquipmentEffectTerms terms;
    terms.worn = true;
    terms.stage = kept.Get(KeptFigure::EquipmentStageDamage, [&] {
        return equipment->GetEquippedEffectValue(EEquipmentEffectType::NormalEliteStageDamage);
    });
    terms.race = GetUnitRaceType(unitType);
    if (terms.race != EUnitRaceType::None)
        terms.family =
            kept.Get(KeptFigure::EquipmentFamilyDamage, engine::ToUnderlying(terms.race), kKeptRaces,
                     [&] { return equipment->GetUnitFamilyTwoDeployDamage(terms.race); });
    return terms;
}

// Counts each value only while its condition holds and returns a fraction: a stage value of 20 in
// a normal or elite stage and a family value of 10 for a targeted unit give 0.3. Without an
// equipment manager the terms are marked as not worn and the result is 0.
float DamageCalculationManager::EquipmentEffectBonus(const EquipmentEffectTerms& terms,
                                                     EUnitType unitType) const {
    if (!terms.worn) return 0;
    float result = 0;
    if (terms.stage > 0 && IsCurrentStageNormalOrElite()) result = terms.stage / 100;
    // A family bonus of zero adds nothing to the sum's bits, so its condition is not asked then.
    if (terms.race != EUnitRaceType::None && terms.family != 0)
        if (UnitSpawnManager* slots = Held<UnitSpawnManager>();
            slots && slots->HasAnyFamilyTwoDeployLatched() &&
            slots->IsFamilyEffectTarget(terms.race, unitType))
            result = result + terms.family / 100;
    return result;
}

float DamageCalculationManager::GetArkModulePercentageDamageBonus(EUnitType unitType) {
    // The reverse of the other bonuses' test: this one counts in the Ark mode alone, where the
    // chip, skin and relic bonuses above give 0.
    if (!ArkMode()) return 0;
    return BattleModes::Of(GameModeType::Ark).PercentageDamageBonus(unitType);
}

bool DamageCalculationManager::IsCurrentStageNormalOrElite() const {
    StageManager* stages = Held<StageManager>();
    // Without a current stage the answer is no, so the equipment's stage value is left out.
    if (!stages || !stages->CurrentStageData) return false;
    return stage_ids::IsNormalOrElite(stages->CurrentStageData->stageID);
}

}  // namespace cb
