/*
 * Prepares the Shade for battle and keeps the numbers its attacks are built from. InitializeAsync
 * takes cooldown and range from the parameter row, runs the shared setup and then the unit's own
 * steps, whose order matters because several of them change the same strike count. Relic ranks and
 * card hooks write to further fields, which the attack sequence reads afresh as it goes, so a
 * change takes effect without another setup. Ordinary strikes get their damage straight from the
 * damage manager; CalculateCurrentDamage is a separate formula.
 */
#include "battle/units/ninja/ninja_controller.h"

#include <charconv>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/ninja/reflective_shuriken_projectile.h"
#include "battle/units/ninja/shuriken_projectile.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/unit_pattern.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

REGISTER_COMPONENT(NinjaController);

namespace {

constexpr int32_t kHordeStrikeCut = 2;

}  // namespace

ShurikenProjectile* NinjaController::ShurikenTemplate() const { return _shurikenTemplate.Get(); }

engine::Task<> NinjaController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    _ninjaData = unitData.As<NinjaDataSO>();
    // A row of another type ends the setup here, before the shared part has run.
    if (!_ninjaData) co_return;
    BaseCooldown = _ninjaData->cooldown;
    BaseRange = _ninjaData->range;
    ApplyHordeCooldownBuff(HordeBuffEffectType::HumanTypeCooldown);
    CalculateBaseDamage(1, 0);
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(std::move(unitData));
}

engine::Task<> NinjaController::InitializeUnitSpecific(UnitRow) {
    co_await LoadShurikenTemplateAsync();
    _isAttacking = false;
    // This step assigns the strike count outright and the relic and chip steps add to it, so it
    // must come first. The order also shapes the result: a count of 3 cut twice by the horde stops
    // at 1, and 3 extra strikes make 4; added before the cuts, they would leave 2.
    ApplyUpgradeData();
    ApplyRelicMaxAttackBonus();
    // Without a chip manager the chip fields keep the values they have.
    if (GetChipEffectManager()) {
        ApplyExtraAttackLimitFromChip();
        ApplyShadowCloneFromChip();
        ApplyAssassinChips();
    }
    LoadSkinHitEffect();
    InitializeSpecialAttackOnHitSkill();
}

engine::Task<> NinjaController::LoadShurikenTemplateAsync() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    try {
        if (engine::Node* node = PrefabLibrary::Load(kShurikenPrefab, true))
            _shurikenTemplate = engine::Ref<ShurikenProjectile>(node->GetComponent<ShurikenProjectile>());
    } catch (const std::exception&) {
        // Without the star template the strikes go on and nothing is thrown.
    }
}

// The strike count: the upgrade row's whole number, else the parameter row's; the horde's two
// strike cuts only where an upgrade service stands. A row that lacks the parameter keeps the
// parameter row's count, never 0.
void NinjaController::ApplyUpgradeData() {
    // Starting from the row again each time keeps a repeated setup from piling up bonuses.
    _maxAttackCount = _ninjaData ? _ninjaData->maxAttackCount : 0;
    if (!Managers::Find<UnitUpgradeManager>()) return;
    if (std::optional<std::string> text =
            unit_pattern::ListedUpgradeParameter(EUnitType::Ninja, "maxAttackCount");
        text && !text->empty()) {
        int32_t value = 0;
        const char* end = text->data() + text->size();
        // The whole text must be a number that fits: "5" is taken, while "5.0", "5x" or " 5" leave
        // the row's count in place. A 0 is accepted and leaves each chain its first strike only.
        if (auto [stop, error] = std::from_chars(text->data(), end, value);
            error == std::errc() && stop == end)
            _maxAttackCount = value;
    }
    ApplyHordeDungeonBuffsToMaxAttackCount();
}

void NinjaController::ApplyHordeDungeonBuffsToMaxAttackCount() {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!IsHordeDungeonContext() || !horde.IsPresent()) return;
    // The buff is asked for twice, by its id and by its kind, and each answer cuts once.
    if (HordeBuffValue(HordeBuffEffectType::NinjaBasicDamage))
        _maxAttackCount = std::max(_maxAttackCount - kHordeStrikeCut, 1);
    // With both answers a count of 6 goes to 4 and then 2, and a count of 3 goes to 1 and stays
    // there. The lower bound also lifts a count of 0 to 1.
    if (horde.ActiveBuffValue(HordeBuffEffectType::NinjaBasicDamage))
        _maxAttackCount = std::max(_maxAttackCount - kHordeStrikeCut, 1);
}

void NinjaController::ApplyRelicMaxAttackBonus() {
    // Adds to the present count, so it must run once after each ApplyUpgradeData.
    if (_hasRelicSkill && _relicExtraAttackCount > 0) _maxAttackCount += _relicExtraAttackCount;
}

void NinjaController::ApplyExtraAttackLimitFromChip() {
    int32_t extraStrikes = 0;
    for (const AppliedChipEffect& effect : ChipEffectsOfType(EChipEffectType::NinjaExtraAttackLimit))
        extraStrikes += engine::SaturatingCast<int32_t>(effect.effectValue);
    // The chips are summed first, and a total of 0 or less changes nothing.
    if (extraStrikes > 0) _maxAttackCount += extraStrikes;
}

void NinjaController::ApplyShadowCloneFromChip() {
    int32_t cloneCount = 0;
    float cloneChance = 0;
    // Here the effect value is the chance and the sub-value the number of clones. Chances and
    // clones are summed separately: two chips of 20 and 30 percent with one clone each become a
    // single 50 percent roll for two clones.
    for (const AppliedChipEffect& effect : ChipEffectsOfType(EChipEffectType::NinjaShadowClone)) {
        cloneCount += engine::SaturatingCast<int32_t>(effect.subEffectValue);
        cloneChance += effect.effectValue;
    }
    if (cloneCount > 0 || cloneChance > 0) SetChipShadowClone(cloneChance, cloneCount);
}

// The execution of a nearly dead enemy and the bonus for striking the same enemy again.
void NinjaController::ApplyAssassinChips() {
    _executeChipActive = HasChipEffect(EChipEffectType::NinjaExecuteLowHealth);
    // The total also serves as the switch: at 0 the streak is off, and ConsecutiveHitMultiplier
    // returns 1 for every strike.
    _consecutiveHitBonusPerHit = ChipEffectTotal(EChipEffectType::NinjaConsecutiveHitDamage);
    // The streak is forgotten here, so none is carried over from before this setup.
    _consecutiveTargetId = nullptr;
    _consecutiveHitCount = 0;
    _consecutiveTargetSpawnVersion = -1;
    _consecutiveHitChipActive = _consecutiveHitBonusPerHit > 0;
}

void NinjaController::LoadSkinHitEffect() {
    // The default goes in first, so that every early return leaves an effect to play. Ark mode
    // keeps the default whatever skin is equipped.
    _currentHitEffect = EEffectType::VFX_Ninja_Hit;
    if (BattleModes::IsOn(GameModeType::Ark)) return;
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    if (!_unitSkinManager) return;
    // A hit effect of 0 means that the skin brings none of its own.
    if (const UnitSkinResourceEntry* skin = _unitSkinManager->GetEquippedSkinResource(EUnitType::Ninja);
        skin && skin->hitEffect != 0)
        _currentHitEffect = static_cast<EEffectType>(skin->hitEffect);
}

void NinjaController::InitializeSpecialAttackOnHitSkill() {
    if (!Managers::Find<SkinManager>()) return;
    const std::vector<EquippedSkinSkill> entries = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    if (entries.empty()) return;
    _hasReflectiveShurikenSkill = true;
    // Zeroed before the sum, so that a repeated setup doesn't count the same skills twice. Several
    // skills add up: 2 and 3 reflections make 5.
    _reflectiveShurikenReflections = 0;
    for (const EquippedSkinSkill& entry : entries)
        if (entry.skill)
            _reflectiveShurikenReflections += engine::SaturatingCast<int32_t>(entry.skill->GetEffectValue());
    _reflectiveShurikenHitCounter = 0;
    CacheReflectiveShurikenTemplate();
    LoadNinjaSkinSkillEffectConfig();
}

void NinjaController::CacheReflectiveShurikenTemplate() {
    // A template already held is kept; when an earlier load gave nothing, the next call tries
    // again.
    if (_reflectiveShurikenTemplate) return;
    if (engine::Node* node = PrefabLibrary::Load(kReflectiveShurikenPrefab))
        _reflectiveShurikenTemplate =
            engine::Ref<ReflectiveShurikenProjectile>(node->GetComponent<ReflectiveShurikenProjectile>());
}

void NinjaController::LoadNinjaSkinSkillEffectConfig() {
    if (_skinSkillEffectConfig) return;
    if (auto resources = Managers::Find<ResourceManager>())
        _skinSkillEffectConfig =
            resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false).get();
}

// The Shade's own formula for its stars and the relic's blast: no chip, horde, relic, minion or
// equipment percentages, and its card's critical chance.
DamageResult NinjaController::CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                                     engine::Vec2 targetPosition) {
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    // Without a calculator the plain base damage is dealt, with no critical hit.
    if (!calculator)
        return DamageResult(BaseDamage, BaseDamage, false,
                            DamageCalculationData(EUnitType::Ninja, BaseDamage, 1));
    // Lives until the return, so it spans all the lookups below.
    OpponentSetScope side(Managers::Find<ChipEffectManager>().Get(), IsOpponent);
    float attackPower = calculator->BaseAttackPower();
    // The equipment's bonus for this unit is a flat addition to the attack power, so the
    // multipliers set below apply to it as well.
    if (auto equipment = Managers::Find<EquipmentManager>())
        attackPower += equipment->GetUnitSpecificAttackBonus(EUnitType::Ninja);
    DamageCalculationData data(UnitType(), attackPower,
                               calculator->GetUnitAttackMultiplier(EUnitType::Ninja));
    data.upgradeMultiplier = calculator->GetUnitUpgradeMultiplierFromCache(EUnitType::Ninja);
    data.distanceMultiplier = calculator->CalculateDistanceBasedDamageMultiplier(targetPosition);
    data.percentageModifiers = percentageModifiers;
    data.additionalDamage = additionalDamage;
    const CriticalInfo critical =
        calculator->GetUnitCriticalInfo(EUnitType::Ninja, _criticalChanceBonus, false, IsOpponent);
    data.criticalChance = critical.chance;
    data.criticalMultiplier = critical.multiplier;
    data.heroUpgradeDamageBonus = 0;
    data.steampackDamageBonus = 0;
    return calculator->CalculateDamageWithAdvancedFormula(data);
}

// The relic fields are cleared before the base call; cleared after it, whatever that call had set
// would be lost.
void NinjaController::InitializeRelicSkills() {
    _relicExtraAttackCount = 0;
    _relicExtraShurikenChance = 0;
    _relicExtraShurikenCount = 0;
    _relicShurikenExplosionEnabled = false;
    _relicShurikenExplosionDamagePercent = 0;
    FamilyUnitController::InitializeRelicSkills();
}

void NinjaController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    if (!IsRelicStepRank(data)) return;
    switch (data.rank) {
        case 0:
            // Adds to the same count that cards raise, so the two sources sum up, whereas ranks 5
            // and 10 overwrite their fields.
            _cardShadowCloneCount += engine::SaturatingCast<int32_t>(data.arg1);
            break;
        case 5:
            _relicExtraAttackCount = engine::SaturatingCast<int32_t>(data.arg1);
            _relicExtraShurikenChance = data.arg2;
            _relicExtraShurikenCount = engine::SaturatingCast<int32_t>(data.arg3);
            break;
        case 10:
            _relicShurikenExplosionEnabled = true;
            _relicShurikenExplosionDamagePercent = data.arg1;
            break;
        default:
            break;
    }
}

// Ultra energy brings nothing beyond the flag: each strike reads it.
void NinjaController::ActivateUltraEnergyMode() { EnterUltraEnergyMode(); }

// Card hooks.
void NinjaController::IncreaseCardShadowCloneCount(int32_t count) {
    // A negative count is ignored, so shadows can only be gained here, and repeated calls add up.
    _cardShadowCloneCount += std::max(count, 0);
}
void NinjaController::SetShurikenThrowChance(float chance) {
    // A fraction from 0 to 1, as is the split chance, whereas the lightning and clone chances are
    // percentages: a quarter is 0.25 here and 25 there.
    _shurikenThrowChance = std::clamp(chance, 0.0f, 1.0f);
}
void NinjaController::SetShurikenSplitChance(float chance) {
    _shurikenSplitChance = std::clamp(chance, 0.0f, 1.0f);
}
void NinjaController::SetEnemyHealthBasedDamageMax(float percent) {
    // The percentage is the whole health factor at full health, not a bonus on top: 200 doubles
    // it, 100 changes nothing, and 0 or less switches it off in StrikeModifier.
    _enemyHealthBasedDamageMax = percent;
    _enemyHealthBasedDamageEnable = true;
}
void NinjaController::SetDamageOnKillMax(float percent) {
    // This is the ceiling that the bonus climbs to kill by kill, not the bonus itself; at 0 or
    // less no kill adds anything.
    _damageOnKillMax = percent;
    _damageOnKillMaxEnable = true;
}
void NinjaController::SetWrathLightningOnKill(float chance) {
    _wrathLightningOnKillChance = std::clamp(chance, 0.0f, 100.0f);
}
void NinjaController::SetChipShadowClone(float chance, int32_t count) {
    // The count matters only with a chance above 0, since CountShadowChains doesn't roll
    // otherwise. Both values replace the earlier ones.
    _chipShadowCloneCount = std::max(count, 0);
    _chipShadowCloneChance = std::clamp(chance, 0.0f, 100.0f);
}

}  // namespace cb
