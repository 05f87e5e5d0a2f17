// The Turret's set-up from its row, its fire timing, the volley fan, its card hooks, ultra energy
// and relic ranks.
#include "battle/units/turret/turret_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/turret/burn_area_controller.h"
#include "battle/units/turret/missile_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "engine/values/scratch_list.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

// Sets a unit up from its data row and turns each attack that its own clock allows into a fan of
// pooled missiles. InitializeAsync keeps a copy of the row, and InitializeUnitSpecific takes the
// working numbers from it before horde, chip and skin bonuses are laid on top. An attack enters
// through ExecuteAttack, which saves the pending reduction for AttackTarget to use in the next
// fire time, and ends in LaunchMissiles, which the skin's extra volleys and the additional attacks
// share. The card hooks change the same numbers in place, so a change counts from the next shot or
// blast that reads them.
REGISTER_COMPONENT(TurretController, "_animator _muzzlePoint");

namespace {

// One float step above 180/pi (kDegreesPerRadian): the fan's launch angles are worked out with it.
constexpr float kFanDegreesPerRadian = 57.29578f;
constexpr int kIdleResetMs = 1000;
// Counted from the attack that sets the skill off. With the gap below, three extra volleys start
// about 300, 700 and 1100 ms after it.
constexpr int kMultiAttackStartMs = 300;
constexpr int kMultiAttackGapMs = 400;
// The two wings of the fan, in degrees from the launch direction's right (90 is straight ahead).
constexpr float kSingleOffset = 140;
// Sixty degrees to either side of straight ahead: 150 - 90 = 60 and 30 - 90 = -60.
constexpr float kPairOffsets[] = {150, 30};
// Both wings run outward from 30 to 70 degrees off the launch direction, so from three missiles up
// the middle of the fan stays empty.
constexpr float kLeftWingFrom = 120, kLeftWingTo = 160;
constexpr float kRightWingFrom = 60, kRightWingTo = 20;

// The clamp keeps the result between the two ends whatever the fraction: Lerp01(120, 160, 0.5) is
// 140, and a fraction of 1.2 still gives 160.
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Human is the answer until a row has been loaded.
EUnitRaceType TurretController::UnitRace() const {
    return _turretData ? _turretData->unitRaceType : EUnitRaceType::Human;
}

bool TurretController::CanAttack() const { return IsAlive() && Now() >= _nextFireTime; }

engine::Task<> TurretController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    const TurretDataSO* row = unitData.As<TurretDataSO>();
    if (!row) co_return;
    // A copy of the Turret's own, so that later reads do not depend on the caller's row staying
    // alive.
    _turretData = std::make_shared<TurretDataSO>(*row);
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

// The order matters: the row's values are assigned first, because the horde and chip steps add to
// _missileCount and an assignment after them would wipe their missiles out. The parameter is
// ignored; the copy made in InitializeAsync is read instead, and without it nothing is set.
engine::Task<> TurretController::InitializeUnitSpecific(UnitRow) {
    if (!_turretData) co_return;
    const TurretDataSO& row = *_turretData;
    CalculateBaseDamage(1, 0);
    BaseCooldown = row.cooldown;
    BaseRange = row.range;
    _missileSpeed = row.missileSpeed;
    _missileLifetime = row.missileLifetime;
    // An upgrade's radius replaces the row's; the two are not added.
    _explosionRadius = ReadUpgradeParameter("explosionRadius").value_or(row.explosionRadius);
    _missileCount = row.maxMissileCount;
    ApplyHordeBuffs();
    ApplyChipEffects();
    SetupComponents();
    EnsureMissileTemplates();
    if (DetectionManager* detection = GetDetectionManager()) detection->UpdateMaxDetectionRange(BaseRange);
    InitializeSkinSkills();
    InitializeSkinResource();
}

// Missing, zero and negative buff values change nothing, so these two buffs can only raise the
// missile count and the blast range.
void TurretController::ApplyHordeBuffs() {
    ApplyHordeCooldownBuff(HordeBuffEffectType::MachineTypeCooldown);
    if (std::optional<int32_t> extra = HordeBuffValue(HordeBuffEffectType::TurretCarrierProjectile);
        extra && *extra > 0)
        _missileCount += *extra;
    // A percentage, multiplied onto what is already there: 20 turns 1 into 1.2, and a chip of 50
    // afterwards makes it 1.8.
    if (std::optional<int32_t> range = HordeBuffValue(HordeBuffEffectType::TurretGorillaDamageRange);
        range && *range > 0)
        _explosionRangeMultiplier *= 1 + static_cast<float>(*range) / 100;
}

// Chip 105 widens the blasts by its second value; chip 106 adds whole missiles.
void TurretController::ApplyChipEffects() {
    ChipEffectManager* chips = GetChipEffectManager();
    if (!chips) return;
    const std::vector<AppliedChipEffect> effects = chips->GetAppliedEffects(UnitType(), IsOpponent);
    // Each matching effect multiplies again, so two effects of 20 give 1.2 * 1.2 = 1.44, not 1.4.
    for (const AppliedChipEffect& effect : effects)
        if (effect.effectType == EChipEffectType::TurretRangeDamageAndArea && effect.subEffectValue > 0)
            _explosionRangeMultiplier *= 1 + effect.subEffectValue / 100;
    // The narrowed value is tested, not the raw one, so an effect that narrows to zero or less
    // adds no missile. Several effects add up.
    for (const AppliedChipEffect& effect : effects)
        if (effect.effectType == EChipEffectType::TurretMissileCountAndDamage &&
            engine::SaturatingCast(effect.effectValue) > 0)
            _missileCount += engine::SaturatingCast(effect.effectValue);
}

void TurretController::SetupComponents() {
    SetAnimationState("Idle");
    _effectManager = Managers::Find<EffectManager>();
    // InitializeUnitSpecific makes this call again right afterwards. That is harmless, as a slot
    // that is already filled is left alone.
    EnsureMissileTemplates();
    if (_muzzlePoint) _muzzlePoint->SetLocalPosition({0, 0});
}

// The missiles come from templates named on the unit's template; when one is missing a plain
// stand-in is made, so that a Turret always fires.
void TurretController::EnsureMissileTemplates() {
    // An empty path, a template that does not load and a node without the component all give null,
    // so the lines below treat the three cases alike.
    auto templateAt = [](const std::string& path) -> MissileController* {
        engine::Node* node = path.empty() ? nullptr : PrefabLibrary::Load(path);
        return node ? node->GetComponent<MissileController>() : nullptr;
    };
    if (!_missileTemplate) _missileTemplate = templateAt(_missilePath);
    if (!_missileTemplate) _missileTemplate = MissileController::MakeStandIn("DefaultMissile", false);
    if (!_smallMissileTemplate) _smallMissileTemplate = templateAt(_smallMissilePath);
    if (!_smallMissileTemplate)
        _smallMissileTemplate = MissileController::MakeStandIn("DefaultSmallMissile", true);
    if (!_superMissileTemplate) _superMissileTemplate = templateAt(_superMissilePath);
    // Optional as well; CreateBurnArea does nothing without it.
    if (!_burnAreaTemplate && !_burnAreaPath.empty())
        if (engine::Node* node = PrefabLibrary::Load(_burnAreaPath))
            _burnAreaTemplate = node->GetComponent<BurnAreaController>();
    if (!_skinSkillEffectConfig)
        if (auto resources = Managers::Find<ResourceManager>())
            _skinSkillEffectConfig =
                resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false);
}

// Each skill is kept as a flag and a number, the number being the first value of its list. Without
// a skin manager the fields keep what they held, which at the start means both skills are off.
void TurretController::InitializeSkinSkills() {
    if (!Managers::Find<SkinManager>()) return;
    const std::vector<EquippedSkinSkill> multi = SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth);
    _hasMultiAttackSkill = !multi.empty();
    _multiAttackExtraCount = FirstSkinValue(multi);
    const std::vector<EquippedSkinSkill> special = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    _hasSpecialAttackOnHitSkill = !special.empty();
    _specialAttackMissileCount = FirstSkinValue(special);
    _mainMissileHitCounter = 0;
}

// Skin missiles go into slots of their own, so the unit's plain templates stay behind as the
// fallback. In Ark mode the method leaves before it looks at a skin.
void TurretController::InitializeSkinResource() {
    if (BattleModes::IsOn(GameModeType::Ark)) return;
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    _currentSkinResource = skins->GetEquippedSkinResource(UnitType());
    if (!_currentSkinResource) return;
    auto skinTemplate = [this](ESubObjectType type) -> MissileController* {
        const SubObjectSkinResource* resource = _currentSkinResource->GetSubObjectResource(type);
        if (!resource || resource->_prefab.empty()) return nullptr;
        engine::Node* node = PrefabLibrary::Load(resource->_prefab);
        return node ? node->GetComponent<MissileController>() : nullptr;
    };
    // Assigned only when found, so a skin can change the main missile and leave the small ones
    // plain, or the reverse.
    if (MissileController* main = skinTemplate(ESubObjectType::TurretMissile)) _skinMissileTemplate = main;
    if (MissileController* small = skinTemplate(ESubObjectType::TurretSmallMissile))
        _skinSmallMissileTemplate = small;
}

// Main missiles and the chip's chained missiles both start from this template. It is asked for at
// each launch, so a changed slot shows at the next one.
MissileController* TurretController::ActiveMissileTemplate() const {
    return _skinMissileTemplate ? _skinMissileTemplate.Get() : _missileTemplate.Get();
}

MissileController* TurretController::ActiveSmallMissileTemplate() const {
    return _skinSmallMissileTemplate ? _skinSmallMissileTemplate.Get() : _smallMissileTemplate.Get();
}

// Searches again while the reference is empty, and can still return null, so callers have to test
// the result.
EffectManager* TurretController::Effects() {
    if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
    return _effectManager.Get();
}

// ---- Fire timing ----

// The base's attack step clears the pending reduction before the attack; the fire timing of
// this attack still needs it.
void TurretController::ExecuteAttack(BaseEnemyController* target) {
    _reductionAtAttack = _pendingCooldownReduction;
    UnitController::ExecuteAttack(target);
    // Cleared again, so that one saved reduction shortens one wait and no later attack finds it.
    _reductionAtAttack = 0;
}

void TurretController::AttackTarget(BaseEnemyController* target) {
    if (!target) return;
    const float now = Now();
    if (now < _nextFireTime) return;
    SetAnimationState("Attack");
    // Counted from now, not from the old fire time, so time spent without a target is not made up
    // by quicker shots. At time 10 with a cooldown of 3 and a saved reduction of 0.5, the next
    // attack is due at 12.5.
    _nextFireTime = now + BaseCooldown - _reductionAtAttack;
    _pendingCooldownReduction = 0;
    LaunchMissiles(target, true);
    // The counter moves only while the skill is on, because the && stops before the increment.
    // Going back to zero at the fourth attack puts the extra volleys after attacks 4, 8, 12 and so
    // on.
    if (_hasMultiAttackSkill && ++_attackCounter >= kMultiAttackEvery) {
        _attackCounter = 0;
        TriggerMultiAttackSkill().Forget();
    }
    DelayedSetIdle().Forget();
}

// Cooldown acceleration speeds only the base's test, so the Turret's own clock moves only here.
void TurretController::ReduceCooldown(float seconds) {
    // Zero and negative values are dropped, so this method cannot lengthen a wait.
    if (seconds <= 0) return;
    // During a wait the reduction comes off at once: a fire time of 12 less 1.5 becomes 10.5. If
    // it exceeds the wait that is left, the Turret is simply ready and the surplus is not carried
    // over, as the next fire time is counted from the attack. When the Turret is already ready,
    // the reduction is kept for the next attack, and a second one replaces the first instead of
    // adding to it.
    if (Now() < _nextFireTime)
        _nextFireTime -= seconds;
    else
        _pendingCooldownReduction = seconds;
}

engine::Task<> TurretController::DelayedSetIdle() {
    co_await engine::DelayMs(kIdleResetMs);
    SetAnimationState("Idle");
}

// ---- The volley ----

void TurretController::LaunchMissiles(BaseEnemyController* target, bool allowChipAdditionalAttacks) {
    // One sound for the whole volley, however many missiles it has.
    AudioUtils::RequestPlaySFX("TurretAttack", 1, 1);
    engine::ScratchList<float> angles;
    // Fills exactly one angle per missile, which the indexing in the loop relies on.
    CalculateLaunchAngles(_missileCount, *angles);
    EnemyRef first(target);
    for (int32_t i = 0; i < _missileCount; ++i) {
        EnemyRef aim = first;
        // The draw is independent for each missile, so several may get the same enemy, the first
        // target included. When no enemy is found, the missile keeps the first target.
        if (i > 0)
            if (EnemyRef random = GetRandomEnemy()) aim = random;
        PlayMuzzleFlashEffect((*angles)[static_cast<size_t>(i)]);
        LaunchSingleMissile(aim.Get(), (*angles)[static_cast<size_t>(i)]);
    }
    // An additional attack passes false here, so it cannot set off further additional attacks.
    if (allowChipAdditionalAttacks) TryTriggerAdditionalAttacks();
}

engine::Task<> TurretController::MakeAdditionalAttack(EnemyRef target) {
    // Sends a full fan, not a single missile. As it does not pass through AttackTarget, neither
    // the fire time nor the skill's attack count moves.
    LaunchMissiles(target.Get(), false);
    co_return;
}

// Anywhere on the unit's half; the range bounds only the base's choice of the first target.
UnitController::EnemyRef TurretController::GetRandomEnemy() {
    engine::ScratchList<EnemyRef> alive;
    GetFieldAliveEnemies(*alive);
    // Done before the draw, so that dead entries take no share of the chances and an empty list
    // means nobody is left to aim at.
    std::erase_if(*alive, [](const EnemyRef& enemy) { return !enemy || !enemy->IsAlive(); });
    if (alive->empty()) return {};
    return (*alive)[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(alive->size())))];
}

// Replaces the list with exactly count offsets, or none when count is zero or less. Three missiles
// get 140, 60, 20; four get 120, 160, 60, 20; five get 120, 160, 60, 40, 20.
void TurretController::LaunchAngleOffsets(int32_t count, std::vector<float>& offsets) {
    offsets.clear();
    if (count <= 0) return;
    if (count == 1) {
        offsets.push_back(kSingleOffset);
        return;
    }
    if (count == 2) {
        offsets.assign(std::begin(kPairOffsets), std::end(kPairOffsets));
        return;
    }
    // Integer division leaves the odd missile to the right wing: five split into two and three.
    const int32_t left = count / 2;
    const int32_t right = count - left;
    // A lone missile takes the middle of its wing, 140 or 40. The separate case also keeps n - 1
    // from being a zero divisor.
    auto wing = [&offsets](int32_t n, float from, float to) {
        for (int32_t i = 0; i < n; ++i)
            offsets.push_back(n == 1 ? (from + to) / 2
                                     : Lerp01(from, to, static_cast<float>(i) / static_cast<float>(n - 1)));
    };
    wing(left, kLeftWingFrom, kLeftWingTo);
    wing(right, kRightWingFrom, kRightWingTo);
}

// Offsets count from the right of the launch direction, so 90 is taken off to make 90 mean
// straight ahead. Facing up, theta is about 90 and a single missile leaves at 90 + 140 - 90 = 140
// degrees, 50 to the left of the direction.
void TurretController::CalculateLaunchAngles(int32_t count, std::vector<float>& angles) const {
    const engine::Vec2 base = GetLaunchBaseDirection();
    const float theta = std::atan2(base.y, base.x) * kFanDegreesPerRadian;
    LaunchAngleOffsets(count, angles);
    for (float& angle : angles) angle = theta + angle - 90;
}

engine::Vec2 TurretController::GetLaunchBaseDirection() const {
    // In this mode the direction is fixed by side alone, along y, and the gun direction is not
    // asked for.
    if (VanguardStagePlayService::IsVanguardMode())
        return IsOpponent ? engine::Vec2{0, -1} : engine::Vec2{0, 1};
    return UnitOrZero(GetMarineGunDirection());
}

void TurretController::LaunchSingleMissile(BaseEnemyController* target, float launchAngle) {
    // Tested before the pool is touched, so no missile is taken out for a target that is gone.
    if (!target || !target->IsAlive()) return;
    auto pools = Managers::Find<ObjectPoolManager>();
    MissileController* source = ActiveMissileTemplate();
    if (!pools || !source) return;
    ObjectPool<MissileController>* pool = pools->GetPool(source);
    MissileController* missile = pool ? pool->Get() : nullptr;
    if (!missile) return;
    // Position and set-up have to come before Launch, since a pooled missile may still carry the
    // state of its last flight. The start is the unit's own position, not the muzzle node's.
    missile->GetNode()->SetPosition(WorldPosition());
    missile->SetUpAs(MissileController::EKind::Main, this, target, launchAngle);
    missile->Launch();
    PlayMuzzleFlashEffect(launchAngle);
}

void TurretController::PlayMuzzleFlashEffect(float angle) {
    EffectManager* effects = Effects();
    if (!effects || !_muzzlePoint) return;
    // The picture's rest position points up, so 90 comes off: a launch at 90 degrees leaves it
    // unturned, one at 140 turns it by 50.
    effects->PlayEffectUnawaited(EEffectType::TurretMuzzleFlash, _muzzlePoint->Position(),
                                 EffectVector3{0, 0, angle - 90}, {});
}

// The skin's extra volleys after every fourth attack; they count neither as attacks nor for the
// fire timing.
engine::Task<> TurretController::TriggerMultiAttackSkill() {
    // The skill can be equipped with a value below one; no extra volley follows then.
    if (!_hasMultiAttackSkill || _multiAttackExtraCount < 1) co_return;
    co_await engine::DelayMs(kMultiAttackStartMs);
    // The fight may have ended during the wait, so this is asked again after every delay before
    // anything is launched.
    if (!StillFighting()) co_return;
    for (int32_t i = 0; i < _multiAttackExtraCount; ++i) {
        // Each volley draws a new target. When none is alive the volley is skipped, but its gap is
        // still waited out, so the later ones keep their times.
        if (EnemyRef target = GetRandomEnemy(); target && target->IsAlive()) {
            SetAnimationState("Attack");
            // True lets the chip's additional attacks follow an extra volley too.
            LaunchMissiles(target.Get(), true);
            DelayedSetIdle().Forget();
        }
        // Leaves before the delay, so that no idle wait follows the last volley.
        if (i + 1 == _multiAttackExtraCount) break;
        co_await engine::DelayMs(kMultiAttackGapMs);
        if (!StillFighting()) co_return;
    }
}

// The explosion multiplier joins the percentage modifiers additively.
float TurretController::CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition) {
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    // Without a calculator the two factors multiply: 1.5 and 1.2 give 1.8 times BaseDamage.
    if (!calculator) return BaseDamage * percentageModifiers * _explosionDamageMultiplier;
    // The 1 taken off is the multiplier's neutral value, so a multiplier of 1 changes nothing: 1.5
    // and 1.2 pass on 1.7.
    return calculator->CalculateExplosionDamage(
        UnitType(), percentageModifiers + _explosionDamageMultiplier - 1, targetPosition, IsOpponent);
}

void TurretController::ActivateUltraEnergyMode() {
    // Doubles whatever has been gathered so far, and only when the mode was really entered. A
    // radius card that comes later is added undoubled: 1.5 becomes 3, then 0.2 more makes 3.2.
    if (EnterUltraEnergyMode()) _explosionRangeMultiplier *= 2;
}

void TurretController::OnApplyRelicRankEffect(const RelicSkillDataData& row) {
    // Each of these ranks fills its own fields and leaves the others as they are.
    // CreateDelayedExplosion copies the values when a blast is scheduled, so a new rank does not
    // reach blasts already waiting.
    switch (row.rank) {
        case 0:
            _relicExplosionDelay = row.arg1;
            _relicDamagePercent = row.arg2;
            break;
        case 5:
            _relicZoneDamageMultiplier = row.arg1;
            break;
        case 10:
            _relicIgniteDuration = row.arg1;
            break;
        default:
            break;
    }
}

// ---- Card hooks ----

void TurretController::ModifyDamageMultiplier(float multiplier) {
    // Added, not multiplied: 0.2 turns 1 into 1.2. The floor keeps a large negative value from
    // bringing damage to zero or below it.
    _directDamageMultiplier = std::max(0.01f, _directDamageMultiplier + multiplier);
    _explosionDamageMultiplier = std::max(0.01f, _explosionDamageMultiplier + multiplier);
}
// Negative seconds shorten the cooldown, down to 0.1. A fire time already set does not move; the
// change counts from the next attack.
void TurretController::ModifyCooldown(float seconds) {
    BaseCooldown = std::max(0.1f, BaseCooldown + seconds);
}
// At least one missile stays, so a volley is never empty after a reducing card.
void TurretController::ModifyMissileCount(int32_t count) {
    _missileCount = std::max(1, _missileCount + count);
}
// Added to the multiplier, not to the radius itself: 0.25 turns 1.2 into 1.45.
void TurretController::ModifyExplosionRadius(float amount) { _explosionRangeMultiplier += amount; }
// Zero is allowed here, and CreateSmallMissiles then returns at once.
void TurretController::ModifySmallMissileCount(int32_t count) {
    _smallMissileCount = std::max(0, _smallMissileCount + count);
}
void TurretController::SetSmallMissileExplosionChance(float percent) {
    // Takes a percentage and stores a fraction: 30 becomes 0.3, and 150 is held at 1.
    _smallMissileExplosionChance = std::clamp(percent / 100, 0.0f, 1.0f);
}
void TurretController::ModifyIgniteDamageMultiplier(float multiplier) {
    _igniteDamageMultiplier = std::max(0.1f, _igniteDamageMultiplier + multiplier);
}
void TurretController::ModifyDirectDamageMultiplier(float multiplier) {
    _directDamageMultiplier = std::max(0.1f, _directDamageMultiplier + multiplier);
}
// Sets the factor outright where the hooks above add to theirs, so of two calls the last one
// stands.
void TurretController::ModifyDamagePercentage(float factor) {
    _damagePercentageModifier = std::max(0.1f, factor);
}
// The burning ground is drawn at the plain blast radius, which stands from the unit's placing: its
// glow, some 130,000 pixels, is made when the card gives it, not in the frames of the first blast.
// The look's scale is the whole drawing's, so it stands for the root's.
void TurretController::EnableBurnAfterExplosion(float duration) {
    _burnDuration = duration;
    _hasBurnAfterExplosion = true;
    const float scale = BurnAreaController::LookScale(_explosionRadius);
    PrefabLibrary::PreparePictures(_burnAreaPath, {scale, scale});
}
// Expects a fraction from 0 to 1, unlike the explosion chance above, which expects a percentage.
void TurretController::SetSmallMissileChainChance(float chance) {
    _smallMissileChainChance = std::clamp(chance, 0.0f, 1.0f);
}
void TurretController::EnableLightningOnKill(float percent) {
    _hasLightningOnKill = true;
    // 5 is stored as 0.05, to be compared with a random draw between 0 and 1.
    _lightningOnHitChance = percent / 100;
}
void TurretController::ModifyMissileSpeed(float amount) {
    _missileSpeed = std::max(1.0f, _missileSpeed + amount);
}
void TurretController::ModifyMissileLifetime(float amount) {
    _missileLifetime = std::max(0.5f, _missileLifetime + amount);
}
// This hook multiplies while ModifyDamageMultiplier adds to the same field, so their order shows:
// from 1, adding 0.2 and then multiplying by 1.5 gives 1.8, the other way round 1.7.
void TurretController::ModifyExplosionDamageMultiplier(float multiplier) {
    _explosionDamageMultiplier = std::max(0.1f, _explosionDamageMultiplier * multiplier);
}
// The value is seconds of cooldown, so a negative one makes the Turret fire faster.
void TurretController::ModifyAttackSpeed(float seconds) {
    BaseCooldown = std::max(0.1f, BaseCooldown + seconds);
}
// Replaces the duration and does not extend it; anything shorter than half a second is raised to
// that.
void TurretController::ModifyBurnDuration(float duration) { _burnDuration = std::max(0.5f, duration); }

}  // namespace cb
