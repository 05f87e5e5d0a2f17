// DrFrost's set-up, its blizzard attack and drone launch, its own cooldown clock that starts at
// each blizzard's end, the card hooks, relic ranks and ultra energy.
#include "battle/units/drfrost/drfrost_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/drfrost/blizzard_controller.h"
#include "battle/units/drfrost/blizzard_drone_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"

namespace cb {

REGISTER_COMPONENT(DrFrostController, "_blizzardSpawnPoint _droneSpawnPoint _animator");

namespace {

// Any clip whose name holds this part: skins name their own attack clips around it.
constexpr const char* kAttackClip = "DrFrost_Attack";
// Shares of BaseRange between which an attack without a target picks its distance from the base.
constexpr float kRandomReachMin = 0.3f;
constexpr float kRandomReachMax = 0.8f;
constexpr float kRelicSnowmanStep = 1.5f;

}  // namespace

EUnitRaceType DrFrostController::UnitRace() const {
    return _drFrostData ? _drFrostData->unitRaceType : EUnitRaceType::Human;
}

float DrFrostController::FieldCenterX() const {
    return IsOpponent ? BattleModes::Of(GameModeType::Vanguard).OpponentFieldOffset().x : 0;
}

// ---- Set-up ----

engine::Task<> DrFrostController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

// The row is copied, so the unit holds its own data. The effect config must be loaded before
// InitializeSkinSkills, which reads the fan damage multiplier from it; a second run keeps the
// config already held.
engine::Task<> DrFrostController::InitializeUnitSpecific(UnitRow unitData) {
    if (const DrFrostDataSO* row = unitData.As<DrFrostDataSO>())
        _drFrostData = std::make_shared<DrFrostDataSO>(*row);
    if (!_skinSkillEffectConfig)
        if (auto resources = Managers::Find<ResourceManager>())
            _skinSkillEffectConfig =
                resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false);
    InitializeDrFrostData();
    InitializeSkinSkills();
    InitializeSkinResource();
    co_return;
}

// Starts from the row and layers the bonuses on in an order that affects the result. The duration
// upgrade replaces the row's value, so it must come before the percentages. Chip seconds are added
// after them and are not scaled.
void DrFrostController::InitializeDrFrostData() {
    if (!_drFrostData) return;
    const DrFrostDataSO& row = *_drFrostData;
    _currentDuration = row.duration;
    _currentWidth = row.width;
    _currentDamageInterval = row.damageInterval;
    _currentSlowEffect = row.slowEffect;
    CalculateBaseDamage(1, 0);
    BaseCooldown = row.cooldown;
    BaseRange = row.range;
    _currentDuration = ReadUpgradeParameter("duration").value_or(_currentDuration);
    ApplyHordeCooldownBuff(HordeBuffEffectType::NatureTypeCooldown);
    // A value of 20 makes the blizzard 1.2 times as wide, but cuts its duration to three quarters
    // whatever the value.
    if (std::optional<int32_t> v = HordeBuffValue(HordeBuffEffectType::SnowmanWidth); v && *v >= 1) {
        _currentWidth *= 1 + static_cast<float>(*v) / 100;
        _currentDuration *= 0.75f;
    }
    if (std::optional<int32_t> v = HordeBuffValue(HordeBuffEffectType::ZeusSnowmanWidth); v && *v >= 1)
        _currentWidth *= 1 + static_cast<float>(*v) / 100;
    if (std::optional<int32_t> v = HordeBuffValue(HordeBuffEffectType::BattleshieldSnowmanDuration);
        v && *v >= 1)
        _currentDuration *= 1 + static_cast<float>(*v) / 100;
    if (const float seconds = ChipEffectTotal(EChipEffectType::DrFrostDurationSeconds); seconds > 0)
        _currentDuration += seconds;
    if (const float range = ChipEffectTotal(EChipEffectType::DrFrostRangePercent); range > 0)
        _currentWidth *= 1 + range / 100;
    // The floor holds the interval at 0.1 or more: 0.5 with 90 percent off would be 0.05 and
    // becomes 0.1.
    if (const float interval = ChipEffectTotal(EChipEffectType::DrFrostIntervalPercent); interval > 0)
        _currentDamageInterval = std::max(0.1f, _currentDamageInterval * (1 - interval / 100));
    // Dated one full cooldown back, so the first attack needs no wait unless the acceleration is
    // below 1.
    _lastBlizzardTime = Now() - BaseCooldown;
    PrepareBlizzardPicture();
    PrepareDroneBurstPicture();
}

void DrFrostController::InitializeSkinSkills() {
    if (!Managers::Find<SkinManager>()) return;
    const std::vector<EquippedSkinSkill> multi = SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth);
    if (!multi.empty()) {
        _hasMultiAttackSkill = true;
        _multiAttackExtraCount = FirstSkinValue(multi);
    }
    const std::vector<EquippedSkinSkill> fan = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    if (!fan.empty()) {
        _hasFanBlizzardSkill = true;
        _fanBlizzardCount = FirstSkinValue(fan);
        if (_skinSkillEffectConfig)
            _fanBlizzardDamageMultiplier = _skinSkillEffectConfig->FanBlizzardDamageMultiplier();
        PrepareFanBlizzardPicture();
    }
    _mainBlizzardHitCounter = 0;
    _hitEnemiesThisBlizzard.Clear();
}

void DrFrostController::InitializeSkinResource() {
    if (BattleModes::IsOn(GameModeType::Ark)) return;
    if (auto skins = Managers::Find<UnitSkinManager>())
        _currentSkinResource = skins->GetEquippedSkinResource(UnitType());
}

void DrFrostController::SetupComponents() { SetAnimationState("Idle"); }

// The order matters: the drone point falls back to the blizzard point, which by then is at least
// the unit's own node.
void DrFrostController::StartBehavior() {
    UnitController::StartBehavior();
    if (!_blizzardSpawnPoint) _blizzardSpawnPoint = engine::Ref<engine::Node>(GetNode());
    if (!_droneSpawnPoint) _droneSpawnPoint = _blizzardSpawnPoint;
}

engine::Vec2 DrFrostController::BlizzardSpawnPosition() const {
    return _blizzardSpawnPoint ? _blizzardSpawnPoint->Position() : WorldPosition();
}

// ---- The attack ----

bool DrFrostController::CanAttack() const {
    if (!IsAlive() || _isBlizzardInProgress) return false;
    return const_cast<DrFrostController*>(this)->CanAttackNow();
}

float DrFrostController::AccelerationNow() { return GetCooldownAcceleration(); }

// Acceleration scales the whole time since the last blizzard: with a cooldown of 10 and an
// acceleration of 1.25 the unit is ready after 8 seconds.
bool DrFrostController::CanAttackNow() {
    return BaseCooldown <= (Now() - _lastBlizzardTime) * AccelerationNow();
}

// Marks the attack as in progress before AttackTarget, because LaunchBlizzard reads that flag to
// decide whether its first drone carries the attack. The flag then blocks further attacks until
// ApplyCooldownAfterBlizzard clears it.
void DrFrostController::ExecuteAttack(BaseEnemyController* target) {
    if (!CanAttack() || !CanAttackNow() || _isBlizzardInProgress) return;
    NotifyAttackToHordeDungeon();
    _isBlizzardInProgress = true;
    CurrentState = EUnitState::Attacking;
    AttackTarget(target);
}

void DrFrostController::AttackTarget(BaseEnemyController* target) { LaunchBlizzard(target, false); }

// With no target, a random point around the base is used, or around the world origin when no base
// is active. With a BaseRange of 10 the point lies 3 to 8 away; 90 degrees and a reach of 5 give
// the origin plus (0, 5).
engine::Vec2 DrFrostController::TargetPositionOf(BaseEnemyController* target) {
    if (target) return target->GetNode()->Position();
    engine::Vec2 origin{};
    if (BaseSystemManager* bases = GetBaseSystemManager(); bases && bases->IsBaseActive())
        origin = bases->BasePosition();
    engine::Random& random = engine::Random::Global();
    const float angle = random.Range(0.0f, 360.0f) / kDegreesPerRadian;
    const float reach = random.Range(kRandomReachMin * BaseRange, kRandomReachMax * BaseRange);
    return origin + engine::Vec2{reach * std::cos(angle), reach * std::sin(angle)};
}

void DrFrostController::LaunchBlizzard(BaseEnemyController* target, bool isExtraAttack) {
    SetAnimationState("Attack");
    const engine::Vec2 position = TargetPositionOf(target);
    // Only this drone can carry the attack, so only its failed launch ends the attack early. The
    // further drones below pass false.
    DelayedLaunchDrone(position, _isBlizzardInProgress).Forget();
    if (_additionalBlizzardEnabled) DelayedLaunchDrone({0, _additionalBlizzardYPosition}, false).Forget();
    // The chance is in percent, so 25 needs a draw below 0.25. With a count of 2 and a target at
    // height 1, the extra drones go to heights 2.5 and 4.
    if (_relicExtraSnowmanEnabled && _relicExtraSnowmanCount >= 1 &&
        engine::Random::Global().Range(0.0f, 1.0f) < _relicExtraSnowmanChance * 0.01f)
        for (int32_t i = 1; i <= _relicExtraSnowmanCount; ++i)
            DelayedLaunchDrone({0, position.y + kRelicSnowmanStep * static_cast<float>(i)}, false).Forget();
    // Extra attacks do not count, or a multi attack could bring on the next one. The counter
    // starts again at zero whenever the skill fires.
    if (_hasMultiAttackSkill && !isExtraAttack && ++_attackCounter >= kMultiAttackEvery) {
        _attackCounter = 0;
        TriggerMultiAttackSkill(position).Forget();
    }
    DelayedSetIdle().Forget();
}

engine::Task<> DrFrostController::DelayedLaunchDrone(engine::Vec2 position, bool carriesAttack) {
    co_await engine::DelayMs(kDroneLaunchDelayMs);
    if (IsDestroyed()) co_return;
    const bool launched = GetNode()->ActiveInHierarchy() && LaunchDrone(position);
    // With no drone nothing would report the attack's blizzard end; the attack ends here instead.
    if (!launched && carriesAttack && _isBlizzardInProgress) ApplyCooldownAfterBlizzard();
}

// Returns false without leaving a node behind when a path, the spawn point, a template or the
// drone component is absent; DelayedLaunchDrone relies on that to end the attack. Both templates
// are checked first, so no drone flies out without a blizzard to lay.
bool DrFrostController::LaunchDrone(engine::Vec2 position) {
    if (_dronePath.empty() || _blizzardPath.empty() || !_droneSpawnPoint ||
        !PrefabLibrary::Load(_dronePath) || !PrefabLibrary::Load(_blizzardPath))
        return false;
    const engine::Vec2 from = _droneSpawnPoint->Position();
    engine::Node* node = PrefabLibrary::Instantiate(_dronePath, from.x, from.y);
    BlizzardDroneController* drone = node ? node->GetComponent<BlizzardDroneController>() : nullptr;
    if (!drone) {
        if (node) node->Destroy();
        return false;
    }
    // Damage is worked out at launch. With the relic, 100 damage and a bonus of 30 give 130, and
    // an interval of 0.5 with 20 percent off gives 0.4. The interval is changed in a local copy,
    // so the reduction does not build up from launch to launch.
    float damage = CalculateCurrentDamage(_damageMultiplier, 0, position).baseDamage;
    float interval = _currentDamageInterval;
    if (_relicBlizzardBuffEnabled) {
        interval *= 1 - _relicIntervalReduction * 0.01f;
        damage *= 1 + _relicBlizzardDamageBonus * 0.01f;
        interval = std::max(0.1f, interval);
    }
    drone->LaunchToTarget(position, damage, _currentDuration, _currentWidth, interval, _currentSlowEffect,
                          _slowEffectIncrement, this, _blizzardPath);
    drone->SetCardEffects(_flags);
    if (_currentSkinResource)
        if (const SubObjectSkinResource* skin =
                _currentSkinResource->GetSubObjectResource(ESubObjectType::BlizzardDrone);
            skin && !skin->_animator.empty())
            if (auto resources = Managers::Find<ResourceManager>())
                drone->ApplySkinAnimator(
                    resources->LoadResource<engine::AnimatorControllerData>(skin->_animator, true));
    return true;
}

// Goes back to idle after the attack clip, or after kDefaultAttackClipMs when no clip matches. It
// sets only the animation; CurrentState is left to ApplyCooldownAfterBlizzard.
engine::Task<> DrFrostController::DelayedSetIdle() {
    const float clip = _animator ? _animator->FirstClipLengthContaining(kAttackClip) : 0;
    co_await engine::DelayMs(clip > 0 ? engine::WholeMilliseconds(clip) : kDefaultAttackClipMs);
    SetAnimationState("Idle");
}

// ---- The cooldown clock ----

void DrFrostController::ApplyCooldownAfterBlizzard() {
    // Reached from a drone's Finish, or from DelayedLaunchDrone when the launch failed. The flag
    // is cleared before the additional attacks are tried, because CanAttack refuses while it is
    // set.
    _isBlizzardInProgress = false;
    // Moving the start back shortens the coming wait: at time 100, with 2 seconds pending and 1
    // from the relic, the clock starts at 97, so a cooldown of 10 ends at 107 without
    // acceleration. The pending part is used once.
    _lastBlizzardTime = Now() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
    if (_relicBlizzardBuffEnabled && _relicCooldownReduction > 0)
        _lastBlizzardTime -= _relicCooldownReduction;
    CurrentState = EUnitState::Idle;
    TryTriggerAdditionalAttacks();
}

// While the cooldown runs, its start is moved back at once. Otherwise the seconds wait in
// _pendingCooldownReduction until ApplyCooldownAfterBlizzard starts the next one.
void DrFrostController::ReduceCooldown(float seconds) {
    if (seconds <= 0) return;
    if (BaseCooldown > Now() - _lastBlizzardTime)
        _lastBlizzardTime -= seconds;
    else
        _pendingCooldownReduction = seconds;
}

// Takes a percentage off the remaining cooldown and solves for the start time that gives it. With
// a cooldown of 10, 4 seconds passed and an acceleration of 1.5, 4 remain; 50 percent leaves 2, so
// the start becomes now minus (10 - 2) / 1.5, about 5.33 seconds ago. Dividing by the acceleration
// cancels the factor CanAttackNow applies.
void DrFrostController::AccelerateCooldown(float percent) {
    if (percent <= 0) return;
    const float acceleration = AccelerationNow();
    const float now = Now();
    const float remaining = std::max(0.0f, BaseCooldown - (now - _lastBlizzardTime) * acceleration);
    if (remaining <= 0) return;
    _lastBlizzardTime = now - (BaseCooldown - (1 - percent / 100) * remaining) / acceleration;
}

// ---- Blizzards the unit keeps ----

void DrFrostController::RegisterBlizzard(BlizzardController* blizzard) {
    if (!blizzard) return;
    if (std::none_of(_activeBlizzards.begin(), _activeBlizzards.end(),
                     [&](const auto& held) { return held.Get() == blizzard; }))
        _activeBlizzards.emplace_back(blizzard);
}

// Also drops references whose blizzard has gone; a null argument does only that.
void DrFrostController::UnregisterBlizzard(BlizzardController* blizzard) {
    std::erase_if(_activeBlizzards, [&](const auto& held) { return !held || held.Get() == blizzard; });
}

// Answers false for every enemy unless the combo limit is enabled. Ended blizzards are dropped
// first, so the list shrinks even if they did not unregister.
bool DrFrostController::IsEnemyInBlizzardArea(BaseEnemyController* enemy) {
    if (!_ninjaComboDoubleExtraAttackLimitEnabled || !enemy) return false;
    std::erase_if(_activeBlizzards, [](const auto& held) { return !held || !held->IsActive(); });
    return std::any_of(_activeBlizzards.begin(), _activeBlizzards.end(),
                       [&](const auto& held) { return held->IsActive() && held->IsEnemyInArea(enemy); });
}

// Lays the blizzard straight at the position. No drone is involved, so no Finish restarts the
// cooldown for it.
void DrFrostController::CreateMiniBlizzard(engine::Vec2 position) {
    if (_miniBlizzardPath.empty() || !PrefabLibrary::Load(_miniBlizzardPath)) return;
    engine::Node* node = PrefabLibrary::Instantiate(_miniBlizzardPath, position.x, position.y);
    BlizzardController* blizzard = node ? node->GetComponent<BlizzardController>() : nullptr;
    if (!blizzard) {
        if (node) node->Destroy();
        return;
    }
    const float damage =
        CalculateCurrentDamage(_damageMultiplier, 0, position).baseDamage * kMiniBlizzardDamageShare;
    blizzard->InitializeAsMiniBlizzard(damage, kMiniBlizzardDuration, kMiniBlizzardWidth,
                                       _currentDamageInterval, _currentSlowEffect, _slowEffectIncrement, this,
                                       EUnitRaceType::Human);
}

// ---- Ultra energy, relic ranks ----

void DrFrostController::ActivateUltraEnergyMode() {
    // The width grows by half only when the mode is entered, so a refused call cannot stack it.
    // The picture is prepared again because the width changed.
    if (!EnterUltraEnergyMode()) return;
    _currentWidth *= 1.5f;
    PrepareBlizzardPicture();
}

// The fields are cleared before the base call; the other way round, any rank effect applied during
// that call would be wiped.
void DrFrostController::InitializeRelicSkills() {
    _relicGrowthEnabled = _relicBlizzardBuffEnabled = _relicExtraSnowmanEnabled = false;
    _relicGrowthInterval = _relicGrowthPercent = 0;
    _relicBlizzardDamageBonus = _relicIntervalReduction = _relicCooldownReduction = 0;
    _relicExtraSnowmanChance = 0;
    _relicExtraSnowmanCount = 0;
    UnitController::InitializeRelicSkills();
}

// Ranks 0, 5 and 10 each switch on one effect and read the arguments in their own way; other ranks
// change nothing. For rank 5 they are percent of damage, percent of interval and seconds of
// cooldown.
void DrFrostController::OnApplyRelicRankEffect(const RelicSkillDataData& row) {
    switch (row.rank) {
        case 0:
            _relicGrowthEnabled = true;
            _relicGrowthInterval = row.arg1;
            _relicGrowthPercent = row.arg2;
            break;
        case 5:
            _relicBlizzardBuffEnabled = true;
            _relicBlizzardDamageBonus = row.arg1;
            _relicIntervalReduction = row.arg2;
            _relicCooldownReduction = row.arg3;
            break;
        case 10:
            _relicExtraSnowmanEnabled = true;
            _relicExtraSnowmanChance = row.arg1;
            _relicExtraSnowmanCount = engine::SaturatingCast(row.arg2);
            break;
        default:
            break;
    }
}

// ---- Card hooks ----

void DrFrostController::ModifyDamageMultiplier(float multiplier) {
    // Adds to the multiplier instead of scaling it: two cards of 0.2 take 1 to 1.4. The floor
    // keeps the multiplier above zero.
    _damageMultiplier = std::max(0.01f, _damageMultiplier + multiplier);
}
void DrFrostController::ModifyAttackSpeed(float share) {
    // The share is taken from the present cooldown, so repeats compound: 10 with 0.2 twice gives
    // 8, then 6.4.
    BaseCooldown = std::max(0.1f, BaseCooldown * (1 - share));
}
void DrFrostController::ModifyCooldown(float share) {
    BaseCooldown = std::max(0.1f, BaseCooldown * (1 - share));
}
void DrFrostController::AddKnockbackEffect() {
    // LaunchDrone hands each drone a copy of _flags, so a card reaches only the drones launched
    // after it.
    _flags.knockbackToStartEnabled = true;
    _flags.knockbackToStartChance = 0.05f;
}
void DrFrostController::ModifyBlizzardDuration(float share) {
    _currentDuration = std::max(0.1f, _currentDuration * (1 + share));
}
void DrFrostController::ModifyBlizzardWidth(float share) {
    _currentWidth = std::max(1.0f, _currentWidth * (1 + share));
    PrepareBlizzardPicture();
}
void DrFrostController::ModifyBlizzardInterval(float share) {
    _currentDamageInterval = std::max(0.1f, _currentDamageInterval * (1 - share));
}
void DrFrostController::SetDisruptExplosionCount(int32_t count) {
    _flags.explosionOnDisruptEnabled = true;
    // Zero and negative counts still mean one explosion.
    _flags.disruptExplosionCount = count < 2 ? 1 : count;
}
void DrFrostController::SetKnockbackToStartChance(float chance) {
    // Replaces a chance set by AddKnockbackEffect instead of adding to it; the later call wins.
    _flags.knockbackToStartChance = chance;
    _flags.knockbackToStartEnabled = true;
}
void DrFrostController::SetKnockbackToOriginChance(float chance) {
    _flags.knockbackToOriginChance = chance;
    _flags.knockbackToOriginEnabled = true;
}
void DrFrostController::SetFreezeEffectChance(float chance) {
    _flags.freezeChance = chance;
    _flags.freezeEffectEnabled = true;
}
void DrFrostController::EnableSlowBasedDamage(float maximum) {
    _flags.speedBasedDamageMax = maximum;
    _flags.speedBasedDamageEnabled = true;
}
void DrFrostController::SetKnockbackMaxHealthDamage(float percent) {
    _flags.knockbackMaxHealthDamageEnabled = true;
    // The argument is in percent and the flag holds a share: 5 becomes 0.05.
    _flags.knockbackMaxHealthDamagePercent = percent / 100;
}
void DrFrostController::SetPullToCenter(float strength) {
    _flags.pullToCenterStrength = strength;
    _flags.pullToCenterEnabled = true;
}
void DrFrostController::SetAdditionalBlizzard(float y) {
    // From here on, each LaunchBlizzard call also sends a drone to this height, wherever the
    // target is.
    _additionalBlizzardYPosition = y;
    _additionalBlizzardEnabled = true;
}
void DrFrostController::SetDisruptExplosionEnemyBonus(float bonus) {
    _disruptExplosionEnemyBonus = bonus;
    _disruptExplosionEnemyBonusEnabled = true;
}
void DrFrostController::EnableBlizzardHitExtendDuration(float perHit, float maximum) {
    _blizzardHitExtendPerHit = perHit;
    _blizzardHitExtendMax = maximum;
    _blizzardHitExtendEnabled = true;
}

}  // namespace cb
