// The one place where a player unit's hit becomes a number. It folds the player's permanent
// progression (equipment, bunker, chips, relics, frames, skins, hero and unit levels, minions,
// guild) and the battle's situation (mode, distance to the bunker, timed buffs, the duel's side)
// into a DamageResult. Long-lived: its tables are built once and survive scene changes, and every
// battle service it reads is looked up again when the one it held has gone.
//
// Every calculation that takes isOpponent sets the chip service's side flag for its own duration.
// The calculator has side effects (random draws, horde critical stacks): call it once per hit and
// never cache its answer. What the player's progression adds to a hit it keeps itself, until a
// service it was read from changes (kept_bonuses.h).
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/damage/kept_bonuses.h"
#include "battle/damage/standing_hit_terms.h"
#include "battle/flow/effects/kept_effect.h"
#include "battle/units/unit_row.h"
#include "core/events/event_payloads.h"
#include "core/features/player_standing.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "meta/equipment/equipment_battle_stamp.h"

namespace cb {

struct AppliedChipEffect;
class BaseEnemyController;
class BaseSystemManager;
class BunkerSkinManager;
class BunkerUpgradeManager;
class CardManager;
class ChipEffectManager;
class ContentUnlockManager;
class EnemyManager;
class EquipmentManager;
class GameStatisticsManager;
class HeroUpgradeManager;
class BattleMode;
class MinionManager;
class PlayerDataManager;
class RelicManager;
class ResourceManager;
class SaveDataManager;
class SceneManager;
class ServerTimeManager;
class SkinManager;
class StageManager;
class UnitController;
class UnitSkinManager;
class UnitSpawnManager;
class UnitUpgradeManager;
enum class HordeBuffEffectType : int32_t;
enum class EHeroUpgradeParameter : int32_t;

class DamageCalculationManager : public BaseManager, public AttackPower {
public:
    static constexpr float kDefaultBaseAttackPower = 70;
    static constexpr float GUILD_RAID_STRENGTHEN_BONUS_PER_STACK = 0.01f;
    static constexpr float DEFAULT_MINION_HERO_ATK = 100;
    static constexpr float DEFAULT_MINION_COEFFICIENT = 50;
    static constexpr float DEFAULT_MINION_CRIT_MULTIPLIER = 1.5f;
    static constexpr const char* kDamage = "damage";
    static constexpr const char* kSplashDamage = "splashDamage";

    // Written by the hero's chip effect system; percentages.
    float ChipAttackBonusMinutePercent = 0;
    float ChipAliveABonusAttackPercent = 0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // One unit hit. percentageModifiers is the caller's own bonus on a base of 1; a target at the
    // origin stands for no target.
    DamageResult CalculateUnitDamage(EUnitType unitType, float percentageModifiers, float additionalDamage,
                                     engine::Vec2 targetPosition, bool isSteampackActive, bool isOpponent,
                                     float finalDamageMultiplier);
    DamageResult CalculateDamageWithAdvancedFormula(const DamageCalculationData& data);
    float CalculateBaseDamageOnly(EUnitType unitType, float percentageModifiers, float additionalDamage,
                                  engine::Vec2 targetPosition, bool isSteampackActive, bool isOpponent);
    float CalculateBaseDamageOnlyWithMultiplier(EUnitType unitType, float upgradeMultiplier,
                                                float percentageModifiers, float additionalDamage,
                                                engine::Vec2 targetPosition, bool isSteampackActive,
                                                bool isOpponent);
    float CalculateExplosionDamage(EUnitType unitType, float percentageModifiers, engine::Vec2 targetPosition,
                                   bool isOpponent);
    float CalculateExplosionDamageWithMultiplier(EUnitType unitType, float upgradeMultiplier,
                                                 float percentageModifiers, engine::Vec2 targetPosition,
                                                 bool isOpponent);
    float CalculateDistanceBasedDamageMultiplier(engine::Vec2 targetPosition);
    static bool HasBothDamageAndSplashDamage(EUnitType unitType);
    static bool HasExplosionDamage(EUnitType unitType) { return HasBothDamageAndSplashDamage(unitType); }
    static float GetGuildFinalAttackBonus();
    static float GetGuildLevelFinalAtkBonus();
    static float GetGuildRaidStrengthenBonus();
    void SetMechaDroneKillFinalDamageMultiplier(bool isOpponent, float multiplier);
    void ResetMechaDroneKillFinalDamageBoost();
    void OnStageStartedResetMechaDroneBoost(const StageEventData& data);

    // Attack power and percentage bonuses.
    float BaseAttackPower() override;
    float PureBaseAttackPower() const { return _baseAttackPower; }
    void SetBaseDamage(float figure) {
        _baseAttackPower = figure;
        _kept.Forget();  // the flat attacks kept were summed from it
    }
    float ChipAttackBonus();
    float ChipAttackBonusPercent();
    float ChipAttackBonusPerPlayerLevel();
    float EquipmentAttackBonus();
    float GetEquipmentUnitSpecificAttackBonus(EUnitType unitType);
    float GetRelicTypeAttackBonus(EUnitType unitType);
    float GetChipPercentageDamageModifiers(std::optional<EUnitType> unitType, std::string damageParameter,
                                           bool excludeRandomEffects);
    float GetChipPercentageDamageModifiersFast(std::optional<EUnitType> unitType, std::string damageParameter,
                                               bool excludeRandomEffects);
    float GetUnitSkinRaceDamageBonus(EUnitRaceType raceType);
    float GetUnitSkinSkillDamageBonus(EUnitType unitType);
    float GetRelicUnitDamageBonus(EUnitType unitType);
    float GetEquipmentUnitEffectDamageBonus(EUnitType unitType);
    float GetArkModulePercentageDamageBonus(EUnitType unitType);
    bool IsCurrentStageNormalOrElite() const;

    // Hits worked out together at one moment, as a blizzard's tick strikes every enemy in its area
    // in turn: no hit changes the worn equipment, so while a volley is open its stamp is compared
    // at the first hit alone (and again should a manager come or go). The other sources are checked
    // in full at the first hit too, and at a later one only once a version has moved (a chip list's
    // rebuild moves one) or a manager has come or gone: the clock, the modes and the player's level
    // that the full check reads besides are fields that only a frame's update, a scene's load or a
    // reply moves, never a hit. A hit outside a volley checks everything. Volleys nest.
    class Volley {
    public:
        explicit Volley(DamageCalculationManager* calculator);
        ~Volley();
        Volley(const Volley&) = delete;
        Volley& operator=(const Volley&) = delete;

    private:
        engine::Ref<DamageCalculationManager> _calculator;
    };

    // Minions and the timed buffs of minion skills.
    MinionDamageResult CalculateMinionDamage(int32_t minionId, engine::Vec2 targetPosition,
                                             float criticalChance, float criticalMultiplier,
                                             std::optional<float> overrideAttack);
    MinionDamageResult CalculateMinionDamageWithCoefficient(int32_t minionId, float damageCoefficient,
                                                            engine::Vec2 targetPosition, float criticalChance,
                                                            float criticalMultiplier,
                                                            std::optional<float> overrideAttack);
    float GetMinionChipDamageModifier(EUnitRaceType raceType);
    float GetMinionUnitDamageBonusPercent();
    void ApplyMinionHeroBuff(float damagePercent, float cooldownAccelPercent, float critChanceBonus,
                             float duration);
    void ClearMinionHeroBuff();
    void UpdateMinionBuffs();
    bool IsMinionHeroBuffActive() const;
    float GetMinionDamageBuffPercent();
    float GetMinionCritChanceBonus();
    void ApplyFlameDamageBuff(float damagePercent, float duration);
    void ClearFlameDamageBuff();
    float GetFlameDamageBuffPercent();

    // Parameter rows and level bonuses.
    engine::Task<> LoadUnitAttackMultipliersAsync();
    engine::Task<> LoadUnitDamageDirectly(EUnitType unitType, std::string resourcePath);
    float GetUnitAttackMultiplier(EUnitType unitType) const;
    void LoadUpgradeMultiplierCache();
    float GetUnitUpgradeMultiplierFromCache(EUnitType unitType);
    float GetUnitUpgradeMultiplierFromCache(EUnitType unitType, const std::string& parameterName);
    // The level bonus of the unit's splash damage, kept as the plain one is.
    float GetUnitSplashUpgradeMultiplierFromCache(EUnitType unitType);
    float GetUnitUpgradeMultiplier(EUnitType unitType);
    float GetUnitUpgradeMultiplier(EUnitType unitType, const std::string& parameterName);
    static std::string GetPrimaryDamageParameter(EUnitType unitType);
    static std::string GetPrimaryDamageParameterForUnit(EUnitType unitType) {
        return GetPrimaryDamageParameter(unitType);
    }
    EUnitRaceType GetUnitRaceType(EUnitType unitType);
    std::string GetUnitName(EUnitType unitType);
    static std::string GetDefaultUnitName(EUnitType unitType);
    float CalculateUnitAttackPower(EUnitType unitType);
    // Invariant-culture float text: white space, a sign, a point and an exponent; no comma.
    static std::optional<float> ParseInvariantFloat(const std::string& text);

    // Critical chance and multiplier.
    CriticalInfo GetUnitCriticalInfo(EUnitType unitType, float additionalCritChanceBonus,
                                     bool isSteampackActive, bool isOpponent);
    CriticalInfo GetUnitCriticalInfo(EUnitType unitType, bool isSteampackActive, bool isOpponent) {
        return GetUnitCriticalInfo(unitType, 0, isSteampackActive, isOpponent);
    }
    float GetUnitCriticalMultiplierBonus(EUnitType unitType);
    float GetCriticalMultiplierBonusIncrement(EUnitType unitType);
    static float CalculateUnitLevelBonus(int32_t level);
    static float CalculateLevelIncrement(int32_t currentLevel);
    float GetChipCriticalRateBonus();
    float GetChipCriticalDamageBonus();
    float GetUnitSkinGlobalCriticalDamageBonus();
    float GetBunkerUpgradeCriticalDamageBonus();
    CriticalInfo GetMarineBaseCriticalInfo();
    CriticalInfo GetMarineEnhancedCriticalInfo(bool isSteampackActive);

    // The horde dungeon's daily buffs.
    bool IsHordeDungeonContext() const;
    float ApplyHordeDungeonAttackPowerBuff(float originalAttackPower);
    float CalculateBunkerHealthLossBonus(int32_t healthLossBuffValue);
    float ApplyHordeDungeonGlobalCriticalRateBuff(float baseCriticalChance);
    float GetHordeDungeonPercentageDamageModifiers(EUnitType unitType, std::string parameterName);
    std::vector<std::pair<HordeBuffEffectType, bool>> GetHordeBuffsForUnitAndParameter(
        EUnitType unitType, const std::string& parameterName);
    static float GetHordeBuffPenaltyValue(HordeBuffEffectType buffType, const std::string& parameterName);
    bool IsUnitDeployed(EUnitType unitType) const;
    void NotifyCriticalHitToHordeDungeon(EUnitType unitType);

    // A damage times the owned skins' final factor of the unit (none in the seasonal and duel modes).
    float ApplySkinFinalDamageBonus(EUnitType unitType, float damage, bool critical);

private:
    DamageCalculationData CreateAdvancedDamageCalculationData(const StandingHitTerms& standing,
                                                              EUnitType unitType, float percentageModifiers,
                                                              float additionalDamage,
                                                              engine::Vec2 targetPosition);
    // A hit's standing and moment terms (standing_hit_terms.h). A volley's later hits of one unit
    // and side take those its first hit worked out, while their stamp stands; any other hit works
    // the moment's out afresh.
    const StandingHitTerms& HitTermsFor(EUnitType unitType, bool isSteampackActive,
                                        std::optional<StandingHitTerms>& scratch);
    MomentHitTerms::Stamp MomentNow() const;
    MomentHitTerms WorkOutMomentTerms(EUnitType unitType, const StandingHitTerms& standing);
    // The kept terms' place of the unit and side (the hero's also by steampack), or null for a unit
    // outside the kept ones.
    StandingHitTerms* KeptTermsPlace(EUnitType unitType, bool isSteampackActive);
    DamageResult Formula(const DamageCalculationData& data, const SkinFinalFactors& skin, float guild);
    // What the unit's hit takes from the progression and its row (standing_hit_terms.h). Kept for
    // each unit and side outside the seasonal and duel modes, the horde's buffs and the hero (whose
    // level bonus no version covers), while the kept figures' generation and what the unit's row
    // gives stand: a blizzard's tick or a laser's asks them for every enemy it strikes. Otherwise
    // worked out into `scratch` at each hit.
    StandingHitTerms& StandingTermsFor(EUnitType unitType, bool isSteampackActive,
                                       std::optional<StandingHitTerms>& scratch);
    StandingHitTerms WorkOutStandingTerms(EUnitType unitType, bool isSteampackActive);
    // A blast's standing terms (standing_hit_terms.h), kept for each unit, side and use of the
    // random chips as a hit's are.
    const StandingSplashTerms& SplashTermsFor(EUnitType unitType, bool excludeRandomEffects,
                                              StandingSplashTerms& scratch);
    StandingSplashTerms WorkOutSplashTerms(EUnitType unitType, bool excludeRandomEffects);
    // Outside the seasonal and duel modes and the horde's buffs.
    bool TermsKeepable() const;
    bool OpponentSide();
    // The kept terms, worked out again by `workOut` unless the kept figures' generation and what
    // the unit's row gives stand.
    template <class Terms, class WorkOut>
    Terms& KeepTerms(Terms& terms, EUnitType unitType, WorkOut&& workOut);
    RowFigures RowFiguresOf(EUnitType unitType);
    SkinFinalFactors SkinFinalFactorsFor(EUnitType unitType);
    // The bunker proximity chips' percent on the side asked (0 without chips), and the multiplier
    // it gives a hit at the target.
    float ProximityPercent();
    float ProximityMultiplier(engine::Vec2 targetPosition, float percent);
    // The equipment's effects as kept, and what they add to a hit at this moment.
    EquipmentEffectTerms EquipmentEffectTermsFor(EUnitType unitType);
    float EquipmentEffectBonus(const EquipmentEffectTerms& terms, EUnitType unitType) const;
    // A unit's critical figures: the standing part, and with what the moment adds.
    StandingCritical StandingCriticalInfo(EUnitType unitType, float additionalCritChanceBonus,
                                          bool isSteampackActive, bool isOpponent);
    CriticalInfo WithMomentCritical(EUnitType unitType, const StandingCritical& standing);
    float BaseOnlyValue(EUnitType unitType, float upgradeMultiplier, float percentageModifiers,
                        float additionalDamage, engine::Vec2 targetPosition, bool isSteampackActive);
    float ExplosionValue(EUnitType unitType, float upgradeMultiplier, float percentageModifiers,
                         engine::Vec2 targetPosition, bool excludeRandomEffects);
    float FlatAttackFor(EUnitType unitType);
    float LevelBonusFromCache(EUnitType unitType, const std::string& parameterName,
                              const std::string& fallbackParameter);
    // Asked several times a hit: the held service comes without a call (damage_held_services.h).
    ChipEffectManager* Chips();
    ChipEffectManager* FindChips();
    // The chip walk of one call: worked out ahead while the kept figures and the race stand, then
    // summed with what the battle's moment gives the effects that depend on it.
    struct ChipSituation;
    const KeptChipWalk& ChipWalkFor(std::optional<EUnitType> unitType, EUnitRaceType race,
                                    const std::string& damageParameter, bool excludeRandomEffects,
                                    const std::vector<AppliedChipEffect>& effects, bool opponentSide);
    ChipTerms ChipTermsFor(std::optional<EUnitType> unitType, const std::string& damageParameter,
                           bool excludeRandomEffects);
    float SumChipTerms(const ChipTerms& terms);
    float SituationalChipPercent(const ChipWalkTerm& term, ChipSituation& situation) const;
    // The bunker's health in percent, none without a bunker.
    std::optional<float> BunkerHealthPercent() const;
    // The seasonal and duel modes. A calculation reads them with its sources, once; outside one
    // they are asked afresh.
    bool ArkMode() const;
    bool DuelMode() const;
    bool SpecialMode() const { return ArkMode() || DuelMode(); }
    float GuildBonus() const;
    static float RaidStrengthenBonus(const SceneManager* scenes);
    // The kept progression figures, forgotten first when a source has changed since they were read.
    KeptBonuses& Kept();
    // While one is open, the sources are compared at the first read of the kept figures alone:
    // nothing that they are read from changes while a hit is worked out, and a hit reads the
    // figures four times. Scopes nest; the next calculation compares them again.
    class OneSourcesCheck {
    public:
        explicit OneSourcesCheck(DamageCalculationManager& calculator) : _calculator(calculator) {
            if (_calculator._openCalculations++ == 0) ++_calculator._calculation;
            _calculator.Kept();
        }
        ~OneSourcesCheck() {
            if (--_calculator._openCalculations > 0) return;
            _calculator._sourcesChecked = false;
            if (_calculator._openVolleys == 0) _calculator._equipmentChecked = false;
        }
        OneSourcesCheck(const OneSourcesCheck&) = delete;
        OneSourcesCheck& operator=(const OneSourcesCheck&) = delete;

    private:
        DamageCalculationManager& _calculator;
    };
    // The service of type T, as Managers::Find gives it, held until a manager comes or goes: a hit
    // asks for a dozen services, some of them several times (damage_held_services.h).
    template <class T>
    T* Held() const;
    template <class T>
    struct HeldService {
        engine::Ref<T> service;
        uint64_t registry = 0;  // the registry's stamp it was found under; never one of its stamps
    };
    // The horde dungeon's service while its buffs apply (in the horde dungeon, outside the
    // seasonal mode, with its buffs set up), or null. A calculation reads whether they apply with
    // the modes, once.
    BattleMode* ActiveHordeBuffs() const;
    // What the unit's fixed parameter row gives, or null without a row; found once a calculation:
    // its race and critical figures are asked by several steps, and the rows cannot change while a
    // hit is worked out.
    const UnitRowInfo* FixedRowInfo(EUnitType unitType);
    ModeSources CurrentModeSources(bool hasClock) const;
    // The versions of the services the kept figures come from, read anew.
    ServiceSources ReadServiceVersions();
    // The kept figures, with the equipment's checked as well.
    KeptBonuses& KeptWithEquipment();
    // The worn items compared in the open calculation or volley, under the registry's stamp.
    bool EquipmentChecked() const;
    uint64_t ChipsVersion();
    void OnChipEffectsChanged() { _chipsVersion.Bump(); }
    float KeptFrameTotal(KeptFigure figure);
    // A hero upgrade parameter's total, kept with the hero upgrades' version.
    float HeroUpgradeTotal(const HeroUpgradeManager& heroes, EHeroUpgradeParameter parameter);
    void StartHeroBuffVisualAsync(float duration);
    engine::Task<> PlayHeroBuffVisualAsync(float duration);
    void StopHeroBuffVisuals();

    float _baseAttackPower = kDefaultBaseAttackPower;
    engine::Ref<ChipEffectManager> _chipEffectManager;
    std::array<std::optional<float>, kKeptUnitTypes> _unitAttackMultipliers{};  // by unit type
    std::map<std::tuple<EUnitType, int32_t, std::string>, float> _upgradeMultiplierCache;
    std::map<EUnitType, std::string> _primaryDamageParameterCache;
    float _mechaDroneKillFinalDamageMultiplierSelf = 1;
    float _mechaDroneKillFinalDamageMultiplierOpponent = 1;
    float _minionDamageBuffPercent = 0;
    float _minionCooldownAccelPercent = 0;
    float _minionCritChanceBonus = 0;
    float _minionBuffEndTime = 0;
    float _flameDamageBuffPercent = 0;
    float _flameDamageBuffEndTime = 0;
    uint64_t _timedBuffs = 0;  // moves at every start and end of a timed buff
    // Per hero, the running buff visual; both kept weakly, as heroes and effects go with battles.
    std::vector<std::pair<engine::Ref<UnitController>, KeptEffect>> _heroBuffEffects;
    bool _subscribed = false;
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;  // reused on every hit
    KeptBonuses _kept;
    int32_t _openCalculations = 0;
    int32_t _openVolleys = 0;
    uint64_t _volley = 0;  // counts the outermost volleys opened
    bool _sourcesChecked = false;
    bool _equipmentChecked = false;
    uint64_t _equipmentCheckedRegistry = 0;  // the registry's stamp when it was compared
    // Counts the calculations opened (nested ones count with the outermost): what one reads once
    // is held with its number.
    uint64_t _calculation = 0;
    mutable std::tuple<
        HeldService<ResourceManager>, HeldService<EquipmentManager>, HeldService<RelicManager>,
        HeldService<SkinManager>, HeldService<SceneManager>, HeldService<StageManager>,
        HeldService<UnitSpawnManager>, HeldService<MinionManager>, HeldService<ServerTimeManager>,
        HeldService<PlayerDataManager>, HeldService<UnitUpgradeManager>, HeldService<UnitSkinManager>,
        HeldService<HeroUpgradeManager>, HeldService<EnemyManager>, HeldService<BaseSystemManager>,
        HeldService<GameStatisticsManager>, HeldService<CardManager>>
        _held;
    // The chip walks worked out ahead: by attacker (none last), damage parameter (the unit's own,
    // "damage", "splashDamage", another), side and the use of the random effects.
    static constexpr size_t kChipWalkParameters = 4;
    std::array<KeptChipWalk, (kKeptUnitTypes + 1) * kChipWalkParameters * 4> _chipWalks{};
    KeptChipWalk _unkeptChipWalk;
    // The standing terms kept: by unit and side; the hero's by side and steampack.
    std::array<StandingHitTerms, kKeptUnitTypes * 2> _standingTerms{};
    std::array<StandingHitTerms, 2 * 2> _heroStandingTerms{};
    // The blasts': by unit (the Turret, the Marauder), side and use of the random chips.
    std::array<StandingSplashTerms, 2 * 2 * 2> _splashTerms{};
    const UnitRowInfo* _fixedRowInfo = nullptr;  // as the rows keep it
    EUnitType _fixedRowUnit = EUnitType::Marine;
    uint64_t _fixedRowCalculation = 0;
    // The chip effect service says when its effects change by a signal; this counts them.
    engine::Ref<ChipEffectManager> _chipsWatched;
    ChangeVersion _chipsVersion;
    // What the equipment's kept figures were read from.
    EquipmentBattleStamp _equipmentStamp;
    // The services' versions as last read, with the services they came from. They stand while no
    // version of the process has moved or been made, no manager has come or gone, and each of
    // those services lives: then each would read as it did. Nothing moves them in a battle, and a
    // hit would otherwise look up and read ten services.
    struct VersionsRead {
        bool taken = false;
        uint64_t latest = 0;
        uint64_t registry = 0;
        // One handle for each service read, by its type (none when it was missing): a service
        // read beside these must be given its place here, or the read does not compile.
        std::tuple<
            engine::Ref<ChipEffectManager>, engine::Ref<RelicManager>, engine::Ref<ContentUnlockManager>,
            engine::Ref<SaveDataManager>, engine::Ref<BunkerUpgradeManager>, engine::Ref<BunkerSkinManager>,
            engine::Ref<MinionManager>, engine::Ref<SkinManager>, engine::Ref<UnitSkinManager>,
            engine::Ref<UnitUpgradeManager>, engine::Ref<HeroUpgradeManager>, engine::Ref<ResourceManager>>
            services;
        ServiceSources versions;
        bool Stand() const;
        template <class T>
        void Hold(engine::Ref<T> service) {
            std::get<engine::Ref<T>>(services) = std::move(service);
        }
    };
    VersionsRead _versionsRead;
    // What the open volley's last full check of the sources stood on; a hit of the volley while
    // these read the same takes the check's answer as it is.
    struct VolleyCheck {
        bool taken = false;
        uint64_t latest = 0;
        uint64_t registry = 0;
        bool Stands() const;
        void Take();
    };
    VolleyCheck _volleyCheck;
};

}  // namespace cb
