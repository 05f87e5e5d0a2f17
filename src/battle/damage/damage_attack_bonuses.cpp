// The progression that the calculator turns into flat attack (the player's attack power, the
// unit's equipment and relic race attack) and into percentage bonuses (the chip walk, unit skins,
// relics, equipment effects, the seasonal modules).
#include <optional>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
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
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

constexpr float kPerLevelChipAttackCap = 60;

float SumValues(const std::vector<AppliedChipEffect>& effects, EChipEffectType type) {
    float sum = 0;
    for (const AppliedChipEffect& effect : effects)
        if (effect.effectType == type) sum = sum + effect.effectValue;
    return sum;
}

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

// What the chip walk works out once per call. What the battle's services say (the bunker's
// health, the enemies, the units, the clock, the cards) is asked at the first effect that needs
// it, not on every hit: most chips need none of it.
struct ChipWalkContext {
    std::optional<std::optional<float>> bunkerHealthPercent;  // none inside without a bunker
    std::optional<bool> eliteOrBossAlive;
    std::optional<int> attackingEnemies;
    std::optional<EChipEffectType> raceChip;
    std::optional<int> otherDeployedUnits;
    std::optional<std::optional<float>> elapsedMinutes;  // none inside without the statistics
    bool splash = false;
    std::optional<EUnitType> unit;
    std::optional<int> acquiredCards;  // asked at the first effect that needs it
    bool turret = false;
    bool splashParameter = false;  // the hit names the splash damage
    bool directParameter = false;  // the hit names the direct damage, or nothing
    bool excludeRandomEffects = false;
};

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

std::optional<float> BunkerHealthPercent(ChipWalkContext& context) {
    if (!context.bunkerHealthPercent)
        context.bunkerHealthPercent = UnitLinks::HasCurrentBunker()
                                          ? std::optional<float>(UnitLinks::BunkerHealthRatio() * 100)
                                          : std::nullopt;
    return *context.bunkerHealthPercent;
}

int OtherDeployedUnits(ChipWalkContext& context) {
    if (!context.otherDeployedUnits) {
        auto slots = Managers::Find<UnitSpawnManager>();
        context.otherDeployedUnits = slots ? slots->SpawnedUnitCount() - 1 : 0;
    }
    return *context.otherDeployedUnits;
}

std::optional<float> ElapsedMinutes(ChipWalkContext& context) {
    if (!context.elapsedMinutes) {
        auto statistics = Managers::Find<GameStatisticsManager>();
        context.elapsedMinutes =
            statistics ? std::optional<float>(statistics->GetGameElapsedTime() / 60) : std::nullopt;
    }
    return *context.elapsedMinutes;
}

// The percentage one chip effect adds to the hit that the context describes.
float ChipEffectPercent(const AppliedChipEffect& effect, ChipWalkContext& context) {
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
            return context.turret ? effect.subEffectValue : 0;
        case EChipEffectType::BunkerCriticalDamageBoost: {
            const std::optional<float> health = BunkerHealthPercent(context);
            return health && *health < effect.effectValue ? effect.subEffectValue : 0;
        }
        case EChipEffectType::AllDamagePercent:
            return effect.effectValue;
        case EChipEffectType::AllDamagePercentWithCardBonus:
            if (!context.acquiredCards) context.acquiredCards = UnitLinks::AcquiredCardCount();
            return effect.effectValue + effect.subEffectValue * static_cast<float>(*context.acquiredCards);
        case EChipEffectType::AllDamageRandomRange:
            return context.excludeRandomEffects
                       ? 0
                       : engine::Random::Global().Range(effect.effectValue, effect.subEffectValue);
        case EChipEffectType::EliteBossDamageBoost:
            if (!context.eliteOrBossAlive) {
                auto enemies = Managers::Find<EnemyManager>();
                context.eliteOrBossAlive = enemies && enemies->HasEliteOrBossAlive();
            }
            return *context.eliteOrBossAlive ? effect.effectValue : 0;
        case EChipEffectType::HumanRaceDamagePercent:
        case EChipEffectType::AlienRaceDamagePercent:
        case EChipEffectType::AncientRaceDamagePercent:
        case EChipEffectType::MachineRaceDamagePercent:
        case EChipEffectType::NatureRaceDamagePercent:
            return context.raceChip == effect.effectType ? effect.effectValue : 0;
        case EChipEffectType::DeployedUnitDamageBoost: {
            const int others = OtherDeployedUnits(context);
            return others >= 1 ? effect.effectValue * static_cast<float>(others) : 0;
        }
        case EChipEffectType::HeroProjectileCountAndDamage:
        case EChipEffectType::HeroPenetrationAndDamage:
            return context.unit == EUnitType::Marine ? effect.subEffectValue : 0;
        case EChipEffectType::EarlyGameDamageBoost: {
            const std::optional<float> minutes = ElapsedMinutes(context);
            return minutes && *minutes <= effect.effectValue ? effect.subEffectValue : 0;
        }
        case EChipEffectType::AllSplashDamagePercent:
            return context.splash ? effect.effectValue : 0;
        case EChipEffectType::AttackingEnemyCountDamageBoost:
            if (!context.attackingEnemies) {
                auto enemies = Managers::Find<EnemyManager>();
                context.attackingEnemies = enemies ? enemies->GetAttackingEnemyCount() : 0;
            }
            return *context.attackingEnemies >= 1
                       ? effect.effectValue * static_cast<float>(*context.attackingEnemies)
                       : 0;
        default: {
            const std::optional<EUnitType> owner = UnitOfDamageChip(effect.effectType);
            return owner && context.unit == owner ? effect.effectValue : 0;
        }
    }
}

}  // namespace

float DamageCalculationManager::BaseAttackPower() {
    if (ArkMode()) {
        auto ark = Managers::Find<ArkManager>();
        return ark->GetArkBaseAttackPower();
    }
    if (DuelMode())
        if (auto duel = Managers::Find<VanguardManager>(); duel && duel->StatService()) {
            ChipEffectManager* chips = Chips();
            if (!chips || !chips->OpponentFieldActive) return duel->StatService()->AttackPower;
            const VanguardActiveMatch* match = duel->CurrentMatch();
            return match && match->opponent ? static_cast<float>(match->opponent->attack) : 0.0f;
        }
    KeptBonuses& kept = Kept();
    ChipEffectManager* chips = Chips();
    const bool opponentSide = chips && chips->OpponentFieldActive;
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
    const int32_t slot =
        unit >= 0 && unit < kKeptUnitTypes && race >= 0 && race < kKeptRaces ? unit * kKeptRaces + race : -1;
    return KeptWithEquipment().Get(KeptFigure::EquipmentUnitAttack, slot, kKeptUnitTypes * kKeptRaces,
                                   [&] { return equipment->GetUnitSpecificAttackBonus(unitType); });
}

float DamageCalculationManager::GetRelicTypeAttackBonus(EUnitType unitType) {
    RelicManager* relics = Held<RelicManager>();
    if (!relics || ArkMode()) return 0;
    const EUnitRaceType race = GetUnitRaceType(unitType);
    if (race == EUnitRaceType::None) return 0;
    return Kept().Get(KeptFigure::RelicTypeAttack, engine::ToUnderlying(race), kKeptRaces,
                      [&] { return relics->GetTypeDamageBonus(race); });
}

float DamageCalculationManager::GetChipPercentageDamageModifiers(std::optional<EUnitType> unitType,
                                                                 std::string damageParameter,
                                                                 bool excludeRandomEffects) {
    return GetChipPercentageDamageModifiersFast(unitType, std::move(damageParameter), excludeRandomEffects);
}

float DamageCalculationManager::GetChipPercentageDamageModifiersFast(std::optional<EUnitType> unitType,
                                                                     std::string damageParameter,
                                                                     bool excludeRandomEffects) {
    if (ArkMode()) return 0;
    ChipEffectManager* chips = Chips();
    if (!chips) return 0;
    const std::vector<AppliedChipEffect>& effects =
        unitType ? chips->GetAppliedEffects(*unitType) : chips->GlobalChipEffects();

    const EUnitRaceType race = unitType ? GetUnitRaceType(*unitType) : EUnitRaceType::None;
    ChipWalkContext context = MakeChipWalkContext(unitType, race, damageParameter, excludeRandomEffects);
    float sum = 0;
    for (const AppliedChipEffect& effect : effects) sum = sum + ChipEffectPercent(effect, context) / 100;
    if (unitType) {
        KeptBonuses& kept = Kept();
        sum = sum + kept.Get(KeptFigure::UnitSkinRaceDamage, engine::ToUnderlying(race), kKeptRaces,
                             [&] { return GetUnitSkinRaceDamageBonus(race); });
        sum = sum + kept.Get(KeptFigure::UnitSkinSkillDamage, engine::ToUnderlying(*unitType), kKeptUnitTypes,
                             [&] { return GetUnitSkinSkillDamageBonus(*unitType); });
    }
    if (ChipAttackBonusMinutePercent > 0) sum = sum + ChipAttackBonusMinutePercent / 100;
    if (ChipAliveABonusAttackPercent > 0) sum = sum + ChipAliveABonusAttackPercent / 100;
    return sum;
}

float DamageCalculationManager::GetUnitSkinRaceDamageBonus(EUnitRaceType raceType) {
    if (ArkMode() || DuelMode() || raceType == EUnitRaceType::None) return 0;
    UnitSkinManager* skins = Held<UnitSkinManager>();
    if (!skins) return 0;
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
    return Kept().Get(KeptFigure::RelicUnitDamage, engine::ToUnderlying(unitType), kKeptUnitTypes,
                      [&] { return relics->GetUnitDamageBonus(unitType); });
}

float DamageCalculationManager::GetEquipmentUnitEffectDamageBonus(EUnitType unitType) {
    EquipmentManager* equipment = Held<EquipmentManager>();
    if (!equipment) return 0;
    KeptBonuses& kept = KeptWithEquipment();
    float result = 0;
    const float stageBonus = kept.Get(KeptFigure::EquipmentStageDamage, [&] {
        return equipment->GetEquippedEffectValue(EEquipmentEffectType::NormalEliteStageDamage);
    });
    if (stageBonus > 0 && IsCurrentStageNormalOrElite()) result = stageBonus / 100;
    const EUnitRaceType race = GetUnitRaceType(unitType);
    if (race != EUnitRaceType::None)
        if (UnitSpawnManager* slots = Held<UnitSpawnManager>();
            slots && slots->HasAnyFamilyTwoDeployLatched() && slots->IsFamilyEffectTarget(race, unitType))
            result = result +
                     kept.Get(KeptFigure::EquipmentFamilyDamage, engine::ToUnderlying(race), kKeptRaces, [&] {
                         return equipment->GetUnitFamilyTwoDeployDamage(race);
                     }) / 100;
    return result;
}

float DamageCalculationManager::GetArkModulePercentageDamageBonus(EUnitType unitType) {
    if (!ArkMode()) return 0;
    auto ark = Managers::Find<ArkManager>();
    float sum = ark->GetTimeBasedDamageBonus();
    if (UnitLinks::HasCurrentBunker())
        sum = sum + ark->GetLowHealthDamageBonus(UnitLinks::BunkerHealthRatio());
    sum = sum + ark->GetModuleCountDamageBonus();
    if (auto stages = Managers::Find<StageManager>(); stages && stages->IsStageActive) {
        const float rate = 100 - stages->GetSnakeBodyPercentage();
        sum = sum + ark->GetLowResistanceRateDamageBonus(rate);
        sum = sum + ark->GetHighResistanceRateDamageBonus(rate);
    }
    sum = sum + ark->GetUnitDamageBonus(unitType);
    return sum;
}

bool DamageCalculationManager::IsCurrentStageNormalOrElite() const {
    StageManager* stages = Held<StageManager>();
    if (!stages || !stages->CurrentStageData) return false;
    const int32_t id = stages->CurrentStageData->stageID;
    return (id >= 2001 && id <= 2999) || (id >= 3001 && id <= 3999);
}

}  // namespace cb
