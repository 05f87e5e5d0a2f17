// The calculator's life cycle, the unit hit, its final-damage adjustments, the proximity
// multiplier and the deterministic and splash variants.
#include "battle/damage/damage_calculation_manager.h"

#include <cmath>

#include "battle/damage/damage_held_services.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/unit_links.h"
#include "battle/units/unit_row.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/app/random.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "ui/popups/combat_power_source.h"

namespace cb {

namespace {

// Turns a unit's attack, upgrades, chips, equipment, skins and current battle state into the
// damage of one hit or splash. CalculateUnitDamage fetches the unit's standing terms, joins them
// with the caller's figures and the target's position in a DamageCalculationData, and passes that
// to Formula, which rolls the critical and applies the final factors. The base-only and splash
// entry points share the flat attack, proximity and guild helpers but never roll. Each public
// calculation opens a side scope and a OneSourcesCheck before it reads a term, because chip
// figures and the mecha drone factor depend on OpponentFieldActive. Sums that change rarely come
// from a store of kept figures, which Cleanup empties.
const ManagerRegistration<DamageCalculationManager> kRow("DamageCalculationManager");

// The graded bonus falls linearly from its full percent at distance 0 to nothing at this distance.
constexpr float kProximityRange = 14;
// At or within this distance, the bonus also grows with the number of enemies standing equally
// near the bunker.
constexpr float kCloseRange = 2;
// Compared with a squared length, so it stands for about 0.00001 units from the origin.
constexpr float kOriginEpsilonSqr = 1e-10f;

// Asks the modes afresh on each call. GetGuildLevelFinalAtkBonus uses it because it can be called
// outside a calculation; code within a calculation uses the member SpecialMode instead.
bool IsSpecialMode() {
    return BattleModes::IsOn(GameModeType::Ark) || VanguardStagePlayService::IsVanguardMode();
}

// The distance that the proximity bonus measures: planar in the 360-degree view, else vertical.
float ProximityDistance(engine::Vec2 target, engine::Vec2 bunker, bool allAround) {
    // With the bunker at (0, 0) and the target at (3, 4), this gives 5, while the vertical measure
    // below gives 4.
    if (allAround) return (target - bunker).Length();
    return std::fabs(target.y - bunker.y);
}

}  // namespace

// Loads the attack multipliers before filling the upgrade cache, then subscribes and installs the
// power reader. The base initialisation comes last, so it completes only after the tables are
// loaded.
engine::Task<> DamageCalculationManager::InitializeAsync() {
    _chipEffectManager = Managers::Find<ChipEffectManager>();
    co_await LoadUnitAttackMultipliersAsync();
    LoadUpgradeMultiplierCache();
    // Initialising again without a Cleanup between must not add the two handlers a second time.
    if (!_subscribed) {
        _subscribed = true;
        // StageStarted is subscribed in two forms, one with event data and one without, so the
        // drone factors are reset whichever form is raised. Cleanup has to remove both.
        EventManager::Subscribe<StageEventData>(
            GameEventType::StageStarted, this, &DamageCalculationManager::OnStageStartedResetMechaDroneBoost);
        EventManager::Subscribe(GameEventType::StageStarted, this,
                                &DamageCalculationManager::ResetMechaDroneKillFinalDamageBoost);
    }
    // The combat power toast counts towards the power of this moment.
    CombatPowerSource::SetReader([self = engine::Ref<DamageCalculationManager>(this)] {
        // The reader can be called after this manager is gone, so it holds a reference it can test
        // and reports 0 then, instead of using a stale pointer.
        return self ? self->BaseAttackPower() : 0.0f;
    });
    co_await BaseManager::InitializeAsync();
}

// Undoes InitializeAsync and drops what was derived since. The reader goes first, so that no power
// is read from a half-cleared calculator.
void DamageCalculationManager::Cleanup() {
    CombatPowerSource::SetReader({});
    // Disconnects from the chip manager that was actually watched, which need not be the one a new
    // lookup would find. The reference is cleared only after this.
    if (ChipEffectManager* watched = _chipsWatched.Get()) watched->OnChipEffectsChanged.DisconnectOwner(this);
    _chipsWatched = {};
    _kept.Forget();
    // Clearing the stamp and the checked flag together with the kept figures makes the next
    // calculation look at the equipment anew.
    _equipmentStamp.Clear();
    _equipmentChecked = false;
    // Lets a later InitializeAsync subscribe again.
    _subscribed = false;
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &DamageCalculationManager::OnStageStartedResetMechaDroneBoost);
    EventManager::Unsubscribe(GameEventType::StageStarted, this,
                              &DamageCalculationManager::ResetMechaDroneKillFinalDamageBoost);
    BaseManager::Cleanup();
}

// Looks the manager up again and replaces the stored reference. The result can be null, so users
// of the chips test it first.
ChipEffectManager* DamageCalculationManager::FindChips() {
    _chipEffectManager = Managers::Find<ChipEffectManager>();
    return _chipEffectManager.Get();
}

// The random hit. Side scope, source check, terms, data, formula: the order matters, since the
// terms are fetched for the side that the scope has selected.
DamageResult DamageCalculationManager::CalculateUnitDamage(EUnitType unitType, float percentageModifiers,
                                                           float additionalDamage,
                                                           engine::Vec2 targetPosition,
                                                           bool isSteampackActive, bool isOpponent,
                                                           float finalDamageMultiplier) {
    // A named local, so the chosen side holds until the return, through the terms, the proximity
    // and the drone factor in Formula.
    OpponentSetScope side(Chips(), isOpponent);
    const OneSourcesCheck once(*this);
    // Declared before the reference below because that reference may point into it; it has to live
    // as long as the terms are used.
    std::optional<StandingHitTerms> scratch;  // made only for terms that are not kept
    const StandingHitTerms& terms = HitTermsFor(unitType, isSteampackActive, scratch);
    const DamageCalculationData data = CreateAdvancedDamageCalculationData(
        terms, unitType, percentageModifiers, additionalDamage, targetPosition);
    DamageResult result = Formula(data, terms.skin, terms.moment.guild);
    // Scales the base and final damage after the roll, leaving the critical flag and the
    // calculation data as they were. With a multiplier of 0.5, a result of 200 base and 300 final
    // becomes 100 and 150.
    if (finalDamageMultiplier != 1.0f)
        result = DamageResult(result.baseDamage * finalDamageMultiplier,
                              result.finalDamage * finalDamageMultiplier, result.isCritical,
                              result.calculationData);
    return result;
}

// The standing terms summed with what the moment gives, term by term in the formula's order.
DamageCalculationData DamageCalculationManager::CreateAdvancedDamageCalculationData(
    const StandingHitTerms& standing, EUnitType unitType, float percentageModifiers, float additionalDamage,
    engine::Vec2 targetPosition) {
    const MomentHitTerms& moment = standing.moment;
    DamageCalculationData data(unitType, standing.flatAttack, moment.attackMultiplier);
    data.upgradeMultiplier = standing.upgradeMultiplier;
    data.distanceMultiplier = ProximityMultiplier(targetPosition, standing.proximity);

    // The additions keep a fixed order because float sums depend on it: regrouping them can change
    // the last bits of the damage.
    float sum = SumChipTerms(standing.chips);
    sum = sum + percentageModifiers;
    // Without the horde's buffs their percentages are none (the parameter's name is not made).
    sum = sum + (ActiveHordeBuffs()
                     ? GetHordeDungeonPercentageDamageModifiers(unitType, GetPrimaryDamageParameter(unitType))
                     : 0.0f);
    // The bunker skill bonus is a percentage, so 25 adds 0.25. The same division applies to
    // minionUnitDamage below, while the energy, fire and relic terms are added as fractions.
    if (unitType == EUnitType::Marine) sum = sum + UnitLinks::BunkerSkillHeroDamageBonus() / 100;
    sum = sum + GetArkModulePercentageDamageBonus(unitType);
    sum = sum + standing.minionUnitDamage / 100;
    if (moment.energy) sum = sum + moment.minionBuff;
    if (moment.fire) sum = sum + moment.flameBuff;
    sum = sum + standing.relicUnitDamage;
    sum = sum + EquipmentEffectBonus(standing.equipment, unitType);
    data.percentageModifiers = sum;

    data.additionalDamage = additionalDamage;
    data.heroUpgradeDamageBonus = standing.heroDamage;
    data.steampackDamageBonus = standing.heroSteampackDamage;
    data.criticalChance = moment.critical.chance;
    data.criticalMultiplier = moment.critical.multiplier;
    return data;
}

// For data the caller has already built. Skin factors and guild bonus are fetched here rather than
// taken from standing terms, and no side scope is opened, so the side active at the call applies.
DamageResult DamageCalculationManager::CalculateDamageWithAdvancedFormula(const DamageCalculationData& data) {
    return Formula(data, SkinFinalFactorsFor(data.unitType), GuildBonus());
}

// Computes base damage, critical and final damage from finished data. Each call draws one number
// from the global random source, whatever the critical chance, so an extra call shifts the later
// rolls.
DamageResult DamageCalculationManager::Formula(const DamageCalculationData& data,
                                               const SkinFinalFactors& skin, float guild) {
    // Bonuses add up instead of compounding. Percentage 1.2, distance 1.5, hero 0.1, no steampack
    // and upgrade 0.3 give 0.2 + 0.5 + 0.1 + 1 + 0.3 = 2.1.
    float factor = (data.percentageModifiers - 1) + (data.distanceMultiplier - 1);
    factor = factor + data.heroUpgradeDamageBonus;
    factor = factor + data.steampackDamageBonus;
    factor = factor + 1;
    factor = factor + data.upgradeMultiplier;
    // The additional damage stays outside the factor. With 50 additional, attack 100, attack
    // multiplier 2 and factor 2.1, the base is 50 + 420 = 470.
    const float baseDamage = data.additionalDamage + data.baseAttackPower * data.attackMultiplier * factor;

    const float roll = engine::Random::Global().Value();
    // The comparison is strict: a roll equal to the chance is not critical.
    const bool critical = roll < data.criticalChance;
    float damage = baseDamage;
    if (critical) {
        NotifyCriticalHitToHordeDungeon(data.unitType);
        damage = baseDamage * data.criticalMultiplier;
    }
    // The skin factor and the guild bonus both apply to the same damage and are added, not
    // multiplied together. Damage 100, skin 1.2, guild 0.1 and side 1.5 give (120 + 10) * 1.5 =
    // 195.
    const float skinned = (critical ? skin.critical : skin.plain) * damage;
    ChipEffectManager* chips = Chips();
    const float side = chips && chips->OpponentFieldActive ? _mechaDroneKillFinalDamageMultiplierOpponent
                                                           : _mechaDroneKillFinalDamageMultiplierSelf;
    const float finalDamage = (skinned + damage * guild) * side;
    return DamageResult(baseDamage, finalDamage, critical, data);
}

// The flat attack of a hit: the player's attack plus what equipment and relics give this unit.
// Every term is a kept figure outside the seasonal and duel modes and the horde's buffs, so the sum
// is kept with them, for each unit, race (its row's, which no version covers) and side.
float DamageCalculationManager::FlatAttackFor(EUnitType unitType) {
    KeptBonuses& kept = KeptWithEquipment();  // what the sum reads of the equipment is checked first
    const auto sum = [&] {
        float attack = BaseAttackPower();
        attack = attack + GetEquipmentUnitSpecificAttackBonus(unitType);
        attack = attack + GetRelicTypeAttackBonus(unitType);
        return attack;
    };
    // In these modes the sum can change without the kept figures noticing, so it is worked out on
    // each call.
    if (ArkMode() || DuelMode() || ActiveHordeBuffs()) return sum();
    const ChipEffectManager* chips = Chips();
    const int32_t side = chips && chips->OpponentFieldActive ? 1 : 0;
    const int32_t unit = engine::ToUnderlying(unitType);
    const int32_t race = engine::ToUnderlying(GetUnitRaceType(unitType));
    // Packs unit, race and side into one index without overlap. If kKeptRaces were 3, unit 2, race
    // 1 on the opponent's side would be (2 * 3 + 1) * 2 + 1 = 15. A unit or race outside its range
    // gets -1, so it cannot land on another entry's slot.
    const int32_t slot = unit >= 0 && unit < kKeptUnitTypes && race >= 0 && race < kKeptRaces
                             ? (unit * kKeptRaces + race) * 2 + side
                             : -1;
    return kept.Get(KeptFigure::FlatAttack, slot, kKeptUnitTypes * kKeptRaces * 2, sum);
}

float DamageCalculationManager::ApplySkinFinalDamageBonus(EUnitType unitType, float damage, bool critical) {
    const SkinFinalFactors factors = SkinFinalFactorsFor(unitType);
    return (critical ? factors.critical : factors.plain) * damage;
}

// None in the seasonal and duel modes: a factor of 1 leaves the damage's bits as they are.
SkinFinalFactors DamageCalculationManager::SkinFinalFactorsFor(EUnitType unitType) {
    if (SpecialMode()) return {};
    KeptBonuses& kept = Kept();
    // Skin bonuses are percentages that multiply one another. Frames 20, weapon 10 and unit skins
    // 10 give 1.2 * 1.1 * 1.1 = 1.452; a critical bonus of 50 makes the critical factor 2.178.
    const float frames = KeptFrameTotal(KeptFigure::FrameFinalAttack);
    float m = frames > 0 ? 1 + frames / 100 : 1;
    SkinManager* skins = Held<SkinManager>();
    // Without a skin manager, the frame bonus still counts, for plain and critical hits alike.
    if (!skins) return {m, m};
    if (unitType == EUnitType::Marine) {
        const float weapon = kept.Get(KeptFigure::WeaponSkinHeroFinalDamage,
                                      [skins] { return skins->GetWeaponSkinHeroFinalDamageBonus(); });
        if (weapon > 0) m = m * (1 + weapon / 100);
    }
    // The bonus for this unit and the one for all units are added before they become a single
    // factor: 5 and 5 give 1.1, not 1.05 squared.
    const float unit =
        kept.Get(KeptFigure::HeroSkinUnitFinalDamage, engine::ToUnderlying(unitType), kKeptUnitTypes,
                 [&] { return skins->GetHeroSkinUnitFinalDamageBonus(unitType); }) +
        kept.Get(KeptFigure::HeroSkinAllUnitFinalDamage,
                 [skins] { return skins->GetHeroSkinAllUnitFinalDamageBonus(); });
    if (unit > 0) m = m * (1 + unit / 100);
    // The critical bonus is the last factor, as a critical hit multiplies by it after the others.
    const float criticalBonus = kept.Get(KeptFigure::HeroSkinCriticalDamage,
                                         [skins] { return skins->GetHeroSkinCriticalDamageBonus(); });
    return {m, criticalBonus > 0 ? m * (1 + criticalBonus / 100) : m};
}

// For callers outside a calculation: both parts look up their managers and modes themselves.
float DamageCalculationManager::GetGuildFinalAttackBonus() {
    return GetGuildLevelFinalAtkBonus() + GetGuildRaidStrengthenBonus();
}

// The same sum within a calculation, with the modes it read.
float DamageCalculationManager::GuildBonus() const {
    const BattleMode& guild = BattleModes::Of(GameModeType::GuildRaid);
    float level = 0;
    // Only the guild level part is dropped in the special modes. The raid part has its own test of
    // the current mode.
    if (!SpecialMode()) level = guild.FinalAttackBonus();
    return level + RaidStrengthenBonus(Held<SceneManager>());
}

float DamageCalculationManager::GetGuildLevelFinalAtkBonus() {
    if (IsSpecialMode() || !Managers::Instance()) return 0;
    return BattleModes::Of(GameModeType::GuildRaid).FinalAttackBonus();
}

float DamageCalculationManager::GetGuildRaidStrengthenBonus() {
    return RaidStrengthenBonus(Managers::Find<SceneManager>().Get());
}

// Gives 0 without a scene manager, outside the guild raid, or with no stacks; otherwise it grows
// linearly, with no cap here.
float DamageCalculationManager::RaidStrengthenBonus(const SceneManager* scenes) {
    if (!scenes || scenes->CurrentGameMode != GameModeType::GuildRaid) return 0;
    const int32_t stack = BattleModes::Of(GameModeType::GuildRaid).RaidStrengthenStack();
    if (stack <= 0) return 0;
    return static_cast<float>(stack) * GUILD_RAID_STRENGTHEN_BONUS_PER_STACK;
}

float DamageCalculationManager::CalculateDistanceBasedDamageMultiplier(engine::Vec2 targetPosition) {
    return ProximityMultiplier(targetPosition, ProximityPercent());
}

float DamageCalculationManager::ProximityPercent() {
    ChipEffectManager* chips = Chips();
    if (!chips) return 0;
    // Each side has its own figure, so a sum made from one side's chips is never returned for the
    // other. Effects add up: 10 and 15 give 25 percent.
    return Kept().Get(
        chips->OpponentFieldActive ? KeptFigure::BunkerProximityOpponent : KeptFigure::BunkerProximity,
        [chips] {
            float sum = 0;
            for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
                if (effect.effectType == EChipEffectType::BunkerProximityDamagePercent)
                    sum = sum + effect.effectValue;
            return sum;
        });
}

// Without the chips' percent the bunker and the field are not asked: the multiplier is 1 whatever
// they say.
float DamageCalculationManager::ProximityMultiplier(engine::Vec2 targetPosition, float percent) {
    // Written as a negated test so that a NaN percent also yields 1.
    if (!(percent > 0)) return 1;
    // A target at the origin gets no proximity bonus, whatever the bunker's position.
    if (targetPosition.LengthSquared() < kOriginEpsilonSqr) return 1;
    const BaseSystemManager* bases = Held<BaseSystemManager>();
    if (!UnitLinks::HasCurrentBunker(bases)) return 1;
    const engine::Vec2 bunker = UnitLinks::BunkerPosition(bases);
    StageManager* stages = Held<StageManager>();
    const bool allAround = stages && stages->Is360AttackModeEnabled;
    const float distance = ProximityDistance(targetPosition, bunker, allAround);
    // The clamp keeps targets beyond the range from lowering the damage. At distance 7 with 50
    // percent, this is 0.5 * 50 / 100 = 0.25, a multiplier of 1.25.
    float bonus = std::clamp(1 - distance / kProximityRange, 0.0f, 1.0f) * percent / 100;
    if (distance <= kCloseRange) {
        int count = 0;
        // The buffer is a member reused between calls, so enemies from the previous hit have to be
        // cleared out first.
        _aliveEnemiesBuffer.clear();
        if (EnemyManager* enemies = Held<EnemyManager>())
            enemies->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
        for (const auto& ref : _aliveEnemiesBuffer)
            if (BaseEnemyController* enemy = ref.Get();
                enemy && enemy->IsAlive() &&
                ProximityDistance(enemy->Position(), bunker, allAround) <= kCloseRange)
                ++count;
        // Adds the full percent once per close enemy, on top of the graded part, and at least once
        // even when none was counted. With 50 percent, distance 0 and three close enemies, the
        // multiplier is 1 + 0.5 + 1.5 = 3.
        bonus = bonus + percent * static_cast<float>(std::max(count, 1)) / 100;
    }
    return 1 + bonus;
}

bool DamageCalculationManager::HasBothDamageAndSplashDamage(EUnitType unitType) {
    return unitType == EUnitType::Turret || unitType == EUnitType::Marauder;
}

// Replaces the side's factor instead of adding to it, so the caller passes the whole multiplier.
// It affects Formula's final damage until the next set or reset.
void DamageCalculationManager::SetMechaDroneKillFinalDamageMultiplier(bool isOpponent, float multiplier) {
    (isOpponent ? _mechaDroneKillFinalDamageMultiplierOpponent : _mechaDroneKillFinalDamageMultiplierSelf) =
        multiplier;
}

// A factor of 1 leaves damage unchanged. Running twice for one stage start does no harm.
void DamageCalculationManager::ResetMechaDroneKillFinalDamageBoost() {
    _mechaDroneKillFinalDamageMultiplierSelf = 1;
    _mechaDroneKillFinalDamageMultiplierOpponent = 1;
}

void DamageCalculationManager::OnStageStartedResetMechaDroneBoost(const StageEventData&) {
    ResetMechaDroneKillFinalDamageBoost();
}

// The deterministic variants: no random chip effects, no critical roll, no side factor.
float DamageCalculationManager::BaseOnlyValue(EUnitType unitType, float upgradeMultiplier,
                                              float percentageModifiers, float additionalDamage,
                                              engine::Vec2 targetPosition, bool isSteampackActive) {
    float heroBonus = 0, steampackBonus = 0;
    if (unitType == EUnitType::Marine)
        if (HeroUpgradeManager* heroes = Held<HeroUpgradeManager>()) {
            // Hero upgrade totals are percentages, turned into fractions here. Units other than
            // Marine keep both bonuses at 0, and the steampack flag has no effect on them.
            heroBonus = HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::Damage) / 100;
            if (isSteampackActive)
                steampackBonus = HeroUpgradeTotal(*heroes, EHeroUpgradeParameter::SteampackDamage) / 100;
        }
    float modifiers = GetChipPercentageDamageModifiers(unitType, GetPrimaryDamageParameter(unitType), true);
    modifiers = modifiers + percentageModifiers;
    modifiers = modifiers + GetArkModulePercentageDamageBonus(unitType);
    modifiers = modifiers + GetEquipmentUnitEffectDamageBonus(unitType);
    // The same additive shape as in Formula, so a neutral percentage sum and distance multiplier
    // of 1 each leave a factor of 1 plus the bonuses.
    float factor = (modifiers - 1) + (CalculateDistanceBasedDamageMultiplier(targetPosition) - 1);
    factor = factor + heroBonus;
    factor = factor + steampackBonus;
    factor = factor + 1;
    factor = factor + upgradeMultiplier;
    const float value =
        additionalDamage + FlatAttackFor(unitType) * GetUnitAttackMultiplier(unitType) * factor;
    // Uses the plain skin factor, then adds the guild share of the unskinned value, as Formula
    // does for a hit that is not critical.
    return ApplySkinFinalDamageBonus(unitType, value, false) + value * GuildBonus();
}

float DamageCalculationManager::CalculateBaseDamageOnly(EUnitType unitType, float percentageModifiers,
                                                        float additionalDamage, engine::Vec2 targetPosition,
                                                        bool isSteampackActive, bool isOpponent) {
    OpponentSetScope side(Chips(), isOpponent);
    const OneSourcesCheck once(*this);
    return BaseOnlyValue(unitType, GetUnitUpgradeMultiplierFromCache(unitType), percentageModifiers,
                         additionalDamage, targetPosition, isSteampackActive);
}

// Takes the upgrade multiplier from the caller instead of the cache, so a level other than the
// cached one can be evaluated. A value of 0 adds nothing to the factor.
float DamageCalculationManager::CalculateBaseDamageOnlyWithMultiplier(
    EUnitType unitType, float upgradeMultiplier, float percentageModifiers, float additionalDamage,
    engine::Vec2 targetPosition, bool isSteampackActive, bool isOpponent) {
    OpponentSetScope side(Chips(), isOpponent);
    const OneSourcesCheck once(*this);
    return BaseOnlyValue(unitType, upgradeMultiplier, percentageModifiers, additionalDamage, targetPosition,
                         isSteampackActive);
}

// Works out splash damage from its own standing terms; it returns 0 for units without an explosion
// or with no positive splash share.
float DamageCalculationManager::ExplosionValue(EUnitType unitType, float upgradeMultiplier,
                                               float percentageModifiers, engine::Vec2 targetPosition,
                                               bool excludeRandomEffects) {
    if (!HasExplosionDamage(unitType)) return 0;
    StandingSplashTerms scratch;
    const StandingSplashTerms& standing = SplashTermsFor(unitType, excludeRandomEffects, scratch);
    if (!(standing.splash > 0)) return 0;
    // Taking 1 off both multipliers and adding 1 back below keeps the bonuses additive: percentage
    // 1.2, proximity 1.25 and chips 0.1 give 1.55.
    float terms = (percentageModifiers - 1) + (ProximityMultiplier(targetPosition, standing.proximity) - 1);
    terms = terms + SumChipTerms(standing.chips);
    terms = terms + GetHordeDungeonPercentageDamageModifiers(unitType, kSplashDamage);
    terms = terms + GetArkModulePercentageDamageBonus(unitType);
    terms = terms + EquipmentEffectBonus(standing.equipment, unitType);
    terms = terms + 1;
    // Unlike in a direct hit, the upgrade multiplies the whole result. Upgrade 0.5, splash 0.4,
    // attack 100, terms 1.55 and guild 0.1 give 1.5 * 0.4 * 100 * 1.55 * 1.1 = 102.3.
    return (1 + upgradeMultiplier) * standing.splash * standing.flatAttack * terms * (1 + GuildBonus());
}

float DamageCalculationManager::CalculateExplosionDamage(EUnitType unitType, float percentageModifiers,
                                                         engine::Vec2 targetPosition, bool isOpponent) {
    OpponentSetScope side(Chips(), isOpponent);
    const OneSourcesCheck once(*this);
    // Reads the splash upgrade cache, separate from the one for direct hits, and passes false so
    // that random chip effects are not excluded.
    return ExplosionValue(unitType, GetUnitSplashUpgradeMultiplierFromCache(unitType), percentageModifiers,
                          targetPosition, false);
}

float DamageCalculationManager::CalculateExplosionDamageWithMultiplier(EUnitType unitType,
                                                                       float upgradeMultiplier,
                                                                       float percentageModifiers,
                                                                       engine::Vec2 targetPosition,
                                                                       bool isOpponent) {
    OpponentSetScope side(Chips(), isOpponent);
    const OneSourcesCheck once(*this);
    // Passes true to leave random chip effects out, so this differs from CalculateExplosionDamage
    // in more than the source of the upgrade multiplier.
    return ExplosionValue(unitType, upgradeMultiplier, percentageModifiers, targetPosition, true);
}

}  // namespace cb
