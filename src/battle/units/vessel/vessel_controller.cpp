// The Drifter's set-up from its row, its main vessel's upkeep, the attack and the return that
// starts the cooldown, the hand-over of card effects to a vessel, its card hooks, ultra energy,
// relic ranks, skin and look.
#include "battle/units/vessel/vessel_controller.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "battle/units/vessel/small_vessel_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"

namespace cb {

REGISTER_COMPONENT(VesselController, "_animator");

namespace {

constexpr float kMinCooldown = 0.1f;
constexpr float kDefaultClipSeconds = 1;
constexpr float kUltraFactor = 1.5f;
// The skin skill's radiation field without its tuning asset.
constexpr float kFieldDuration = 5, kFieldSpawnRadius = 0.2f, kFieldRadius = 1.5f, kFieldVfxScale = 1,
                kFieldDamageMultiplier = 1;

}  // namespace

// Copies the authored settings alone: prefab names, effect config and animator. The main vessel,
// counters, card switches and loaded templates are not named, so a clone begins without them and
// never shares a flying vessel with its source. A new authored field must be added to this list.
VesselController::VesselController(const VesselController& other)
    : FamilyUnitController(other),
      _movingVesselPrefab(other._movingVesselPrefab),
      _smallVesselPrefab(other._smallVesselPrefab),
      _skinSkillEffectConfig(other._skinSkillEffectConfig),
      _animator(other._animator) {}

// Human is the answer until a row has been read, and also when the row is not a vessel row.
EUnitRaceType VesselController::UnitRace() const {
    return _vesselData ? _vesselData->unitRaceType : EUnitRaceType::Human;
}

// ---- Creation and set-up ----

void VesselController::SetupComponents() {
    _objectPoolManager = Managers::Find<ObjectPoolManager>();
    _overlapPointResults.reserve(InitialPointCapacity);
    // An animator assigned in the prefab wins; only an empty reference is filled from the unit's
    // own node.
    if (!_animator)
        if (auto* own = GetNode()->GetComponent<engine::Animator>())
            _animator = engine::Ref<engine::Animator>(own);
}

void VesselController::Start() {
    UnitController::Start();
    SetAnimationState(EVesselAnimationState::ChargeIdle);
}

engine::Task<> VesselController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

engine::Task<> VesselController::InitializeUnitSpecific(UnitRow unitData) {
    // The row is kept in a member because _vesselData is obtained from it. If the row does not
    // hold vessel data the pointer is null, the stats and the main vessel are skipped, and only
    // the skin skills are read.
    _vesselRow = unitData;
    _vesselData = _vesselRow.As<VesselDataSO>();
    // The pool service is looked up again in case it was not there yet when SetupComponents ran.
    if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
    EnsureTemplates();
    if (const VesselDataSO* row = _vesselData) {
        CalculateBaseDamage(1, 0);
        BaseCooldown = row->cooldown;
        BaseRange = row->range;
        ApplyHordeCooldownBuff(HordeBuffEffectType::MachineTypeCooldown);
        _vesselSpeed = row->moveSpeed;
        // This buff slows the vessel.
        if (std::optional<int32_t> slow = HordeBuffValue(HordeBuffEffectType::BattleshieldAirmanSpeed);
            slow && *slow >= 1)
            _vesselSpeed *= 1 - static_cast<float>(*slow) / 100;
        // Chip effects have to follow the line that sets _vesselSpeed, since they multiply it.
        // With a speed of 4, a 25 percent slow gives 3, and a 20 percent chip bonus then gives
        // 3.6.
        if (GetChipEffectManager()) ApplyChipEffects();
        _vesselDamageRadius = row->damageRadius;
        // An upgrade's duration replaces the row's value instead of adding to it. The horde
        // percentage then scales that, and the chip's flat seconds come last and are not scaled:
        // 10 seconds with 20 percent and 2 seconds gives 14, not 14.4.
        _vesselLifetime = ReadUpgradeParameter("duration").value_or(row->duration);
        _vesselDamageInterval = row->damageInterval;
        if (std::optional<int32_t> longer = HordeBuffValue(HordeBuffEffectType::BattleshieldSnowmanDuration);
            longer && *longer >= 1)
            _vesselLifetime *= 1 + static_cast<float>(*longer) / 100;
        if (const float seconds = ChipEffectTotal(EChipEffectType::VesselDurationSeconds); seconds > 0)
            _vesselLifetime += seconds;
        // Runs after the speed, radius, lifetime and interval are final, because creating the
        // vessel passes them on at once.
        CreateMainVessel();
    }
    // Read after the main vessel was made, so that first hand-over does not include the radiation
    // field. The launch hands the effects over again, and the vessel receives it there.
    ReadSkinSkills();
    co_return;
}

void VesselController::ApplyChipEffects() {
    if (const float speed = ChipEffectTotal(EChipEffectType::VesselSpeedPercent); speed > 0)
        _vesselSpeed *= 1 + speed / 100;
    // The stack needs both values: a bonus per bounce without a cap, or a cap without a bonus,
    // leaves the feature off.
    const float bounce = ChipEffectTotal(EChipEffectType::VesselBounceStackDamage);
    const float bounceCap = ChipSubEffectTotal(EChipEffectType::VesselBounceStackDamage);
    if (bounce > 0 && bounceCap > 0) {
        _wallBounceStackEnabled = true;
        _wallBounceStackPercent = bounce;
        _maxWallBounceStack = bounceCap;
    }
    if (const float hits = ChipEffectTotal(EChipEffectType::VesselShockwaveOnHitCount); hits > 0) {
        _chipShockwaveEnabled = true;
        // The total is a float, and converting one that does not fit an integer is undefined in
        // C++, so the cast saturates instead.
        _chipShockwaveHitThreshold = engine::SaturatingCast(hits);
    }
    if (const float splits = ChipEffectTotal(EChipEffectType::VesselSplitOnHalfDuration); splits > 0) {
        _vesselSplitEnabled = true;
        _vesselSplitCount = engine::SaturatingCast(splits);
    }
}

// Without a skin manager the earlier values stay as they are. Otherwise each switch follows
// whether a skill of that category is equipped, its count comes from the first value found, and
// the attack counter restarts.
void VesselController::ReadSkinSkills() {
    if (!Managers::Find<SkinManager>()) return;
    const std::vector<EquippedSkinSkill> multi = SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth);
    _hasMultiAttackSkill = !multi.empty();
    _multiAttackExtraCount = FirstSkinValue(multi);
    _skinSkillAttackCounter = 0;
    const std::vector<EquippedSkinSkill> special = SkinSkills(ESkinSkillCategoryType::SpecialAttackOnHit);
    _hasRadiationFieldSkill = !special.empty();
    _radiationFieldCount = FirstSkinValue(special);
}

// Sets the same five fields as ReadSkinSkills without needing a skin manager. A count of zero or
// less switches that skill off.
void VesselController::SetSkinSkillsForTest(int32_t multiAttackExtraCount, int32_t radiationFieldCount) {
    _hasMultiAttackSkill = multiAttackExtraCount > 0;
    _multiAttackExtraCount = multiAttackExtraCount;
    _skinSkillAttackCounter = 0;
    _hasRadiationFieldSkill = radiationFieldCount > 0;
    _radiationFieldCount = radiationFieldCount;
}

// May be called repeatedly: each part runs only while its template or config is still empty and a
// name for it is set. A load that fails, or a prefab without the expected component, leaves the
// reference empty and is tried again at the next call.
void VesselController::EnsureTemplates() {
    if (!_movingVesselTemplate && !_movingVesselPrefab.empty())
        if (engine::Node* node = PrefabLibrary::Load(_movingVesselPrefab))
            _movingVesselTemplate =
                engine::Ref<MovingVesselController>(node->GetComponent<MovingVesselController>());
    if (!_smallVesselTemplate && !_smallVesselPrefab.empty())
        if (engine::Node* node = PrefabLibrary::Load(_smallVesselPrefab))
            _smallVesselTemplate =
                engine::Ref<SmallVesselController>(node->GetComponent<SmallVesselController>());
    if (!_skinSkillConfig && !_skinSkillEffectConfig.empty())
        if (auto resources = Managers::Find<ResourceManager>()) {
            // The holder keeps the loaded asset alive for as long as the raw pointer taken from it
            // below is in use. Replace the two together.
            _skinSkillConfigHolder =
                resources->LoadResource<SkinSkillEffectConfigSO>(_skinSkillEffectConfig, false);
            _skinSkillConfig = _skinSkillConfigHolder.get();
        }
}

int32_t VesselController::RadiationFieldHitRequired() const {
    return _skinSkillConfig ? _skinSkillConfig->VesselRadiationFieldHitThreshold()
                            : DEFAULT_RADIATION_FIELD_HIT_REQUIRED;
}

MovingVesselController* VesselController::MainVessel() const { return _mainVessel.Get(); }

// ---- The main vessel ----

MovingVesselController* VesselController::TakeMovingVessel() {
    if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
    if (!_movingVesselTemplate || !_objectPoolManager) return nullptr;
    // The template is the key to the pool, so vessels taken here come from the pool of this unit's
    // own prefab. Callers must expect null when the template, the service or the pool is absent.
    ObjectPool<MovingVesselController>* pool = _objectPoolManager->GetPool(_movingVesselTemplate.Get());
    return pool ? pool->Get() : nullptr;
}

// Pooled bodies go back only while their pools stand: when the battle is torn down the pool
// service may have let its pools go before this unit is destroyed.
bool VesselController::PoolsStand() const {
    return _objectPoolManager && _objectPoolManager->IsInitialized() &&
           !_objectPoolManager->IsDestroyPending();
}

void VesselController::DropMainVessel() {
    MovingVesselController* vessel = _mainVessel.Get();
    // The reference is cleared before anything can return or throw, so in every outcome the unit
    // no longer holds this vessel and the next request makes a new one.
    _mainVessel = {};
    if (!vessel || !PoolsStand() || vessel->IsDestroyPending()) return;
    try {
        vessel->ReturnToPool();
    } catch (const std::exception&) {
        // A vessel that cannot go back is left to the pool's holder.
    }
}

// A vessel that fails twice in a row is given up for this frame, and the next test of the cooldown
// makes a new one.
void VesselController::CreateMainVessel(bool retryOnError) {
    // A unit set up before its prefab or the pool service was available gets another chance here.
    // If either is still absent nothing is created, and the next caller that finds no vessel tries
    // again.
    if (!_movingVesselTemplate || !_objectPoolManager) {
        EnsureTemplates();
        if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
        if (!_movingVesselTemplate || !_objectPoolManager) return;
    }
    // The old vessel goes back before another is taken, so the unit holds one main vessel at most.
    DropMainVessel();
    MovingVesselController* vessel = TakeMovingVessel();
    if (!vessel) return;
    _mainVessel = engine::Ref<MovingVesselController>(vessel);
    if (!vessel->GetNode()->ActiveSelf()) vessel->GetNode()->SetActive(true);
    // May call back into this method. With retryOnError true, a failure leads to
    // CreateMainVessel(false), which drops the vessel and takes another; a second failure only
    // drops it. The flag is what keeps the recursion at two attempts.
    ApplyStatsToMainVessel(retryOnError);
    _needsStatUpdate = false;
    // The reference is read again because the call above may have replaced the vessel or given it
    // up. The local pointer could by now name one that is back in its pool.
    if (MovingVesselController* kept = _mainVessel.Get()) kept->ApplySkin(_equippedSkinId);
}

float VesselController::CurrentVesselDamage(float percentageModifier, engine::Vec2 at) {
    return CalculateCurrentDamage(percentageModifier, 0, at).finalDamage;
}

void VesselController::ApplyStatsToMainVessel(bool retryOnError) {
    MovingVesselController* vessel = _mainVessel.Get();
    if (!vessel) {
        CreateMainVessel(retryOnError);
        return;
    }
    try {
        const float damage = CurrentVesselDamage(_vesselDamagePercentageModifier, engine::Vec2{});
        // The relic bonus is a percentage worked out afresh from the unchanged _vesselLifetime, so
        // repeated updates do not compound it: 10 seconds with a bonus of 20 gives 12 each time.
        const float duration =
            _relicVesselBuffEnabled ? _vesselLifetime * (1 + _relicDurationBonus * 0.01f) : _vesselLifetime;
        vessel->Initialize(damage, _vesselDamageRadius * _movingVesselSizeMultiplier, _vesselSpeed, duration,
                           _vesselDamageInterval, WorldPosition(), this, UnitRace(), DamageResult{});
        if (_relicVesselBuffEnabled)
            vessel->SetRelicTimedDamageBonus(_relicTimedDamagePercentPerStep, _relicTimedDamageStepInterval);
        ApplyCardEffectsToVessel(vessel, false);
    } catch (const std::exception&) {
        if (retryOnError)
            CreateMainVessel(false);
        else
            DropMainVessel();
    }
}

// The way in for every change of stats. A waiting vessel takes the new values at once; one in any
// other state is left alone and only marked, and OnVesselReturnCompleted applies the values once
// it is back. Several changes during one flight therefore cost a single update.
void VesselController::UpdateMainVesselStats() {
    MovingVesselController* vessel = _mainVessel.Get();
    if (!vessel) {
        CreateMainVessel();
        return;
    }
    if (vessel->CurrentState() != MovingVesselController::EMovingVesselState::Waiting) {
        _needsStatUpdate = true;
        return;
    }
    ApplyStatsToMainVessel();
    _needsStatUpdate = false;
}

// Only the switched-on features are handed over. The relic's effects reach only a vessel already
// in flight, which is the main vessel at its launch.
void VesselController::ApplyCardEffectsToVessel(MovingVesselController* vessel, bool excludeSplit) {
    if (!vessel) return;
    if (_smallVesselSpawnEnabled)
        vessel->EnableSmallVesselSpawn(_smallVesselCount, _smallVesselSpawnInterval);
    if (_radiationTrailEnabled) vessel->EnableRadiationTrail(_radiationTrailDuration, _trailDamageMultiplier);
    // The skill works without its tuning asset: the constants at the top of the file then stand in
    // for the config, and the equipped skill's count is used in both cases.
    if (_hasRadiationFieldSkill) {
        if (const SkinSkillEffectConfigSO* config = _skinSkillConfig)
            vessel->EnableRadiationFieldOnHit(
                RadiationFieldHitRequired(), _radiationFieldCount, config->VesselRadiationFieldDuration(),
                config->VesselRadiationFieldSpawnRadius(), config->VesselRadiationFieldRadius(),
                config->VesselRadiationFieldVfxScalePerRadius(),
                config->VesselRadiationFieldDamageMultiplier());
        else
            vessel->EnableRadiationFieldOnHit(DEFAULT_RADIATION_FIELD_HIT_REQUIRED, _radiationFieldCount,
                                              kFieldDuration, kFieldSpawnRadius, kFieldRadius, kFieldVfxScale,
                                              kFieldDamageMultiplier);
    }
    if (_speedIncreaseWhenNotAttacking) vessel->EnableSpeedIncreaseWhenNotAttacking(_speedIncreaseMultiplier);
    if (_damageStackOnHitEnabled)
        vessel->EnableDamageStackOnHit(_hitCountForDamageStack, _damageStackPercent, _maxDamageStack);
    // Shared by the card's shockwave and the chip's, and it grows with the vessel: a size
    // multiplier of 1.5 on a damage radius of 2 gives 3, of which kShockwaveRadiusShare is taken.
    const float shockwaveRadius = _movingVesselSizeMultiplier * _vesselDamageRadius * kShockwaveRadiusShare;
    if (_shockwaveOnHitEnabled) vessel->EnableShockwaveOnHit(_hitCountForShockwave, shockwaveRadius);
    // One is the neutral size, so only an enlarged vessel is told about it.
    if (_movingVesselSizeMultiplier > 1) vessel->ApplyMovingVesselSize(_movingVesselSizeMultiplier);
    if (_stationaryTime > 0) vessel->ApplyStationaryTime(_stationaryTime);
    if (_igniteChance > 0) vessel->ApplyIgniteChance(_igniteChance);
    if (_additionalTrailDuration > 0) vessel->ApplyAdditionalTrailDuration(_additionalTrailDuration);
    if (_penetratingShotsEnabled && _penetratingShotsCount > 0)
        vessel->ApplyPenetratingShots(_penetratingShotsCount);
    if (_wallBounceStackEnabled) vessel->EnableWallBounceStack(_wallBounceStackPercent, _maxWallBounceStack);
    if (_chipShockwaveEnabled) vessel->EnableChipShockwaveOnHit(_chipShockwaveHitThreshold, shockwaveRadius);
    // With excludeSplit true the vessel gets no split of its own, so one made by a split would not
    // split again. The same flag also ends the method before the relic effects below.
    if (_vesselSplitEnabled && !excludeSplit) vessel->EnableSplitOnHalfDuration(_vesselSplitCount);
    if (_prioritizeLowestHealth) vessel->EnablePrioritizeLowestHealth();
    if (excludeSplit || !vessel->IsActive()) return;
    if (_relicShieldEnabled) vessel->EnableRelicShieldDamageBonus(_relicShieldDamagePercent);
    if (_relicExplosionEnabled)
        vessel->EnableRelicExplosion(_relicExplosionDamagePercent, _relicExplosionRadius);
    if (_relicShieldEnabled || _relicExplosionEnabled) vessel->EnableRelicVisuals();
}

// ---- The attack ----

bool VesselController::CanAttackNow() {
    MovingVesselController* vessel = _mainVessel.Get();
    if (!vessel) {
        CreateMainVessel();
        return false;
    }
    if (vessel->CurrentState() != MovingVesselController::EMovingVesselState::Waiting) return false;
    // The reduction shortens the wait but never below the floor: a base of 3 seconds reduced by 1
    // waits 2, and reduced by 5 waits 0.1.
    return GetAcceleratedElapsedTime() >= std::max(kMinCooldown, BaseCooldown - _currentCooldownReduction);
}

// The cooldown starts when the vessel is back, not here.
void VesselController::ExecuteAttack(BaseEnemyController* target) {
    if (!CanAttack() || !CanAttackNow()) return;
    // The unit stays in Attacking for the whole flight. OnVesselReturnCompleted puts it back to
    // Idle.
    CurrentState = EUnitState::Attacking;
    SetAnimationState(EVesselAnimationState::Attack);
    AttackTarget(target);
}

void VesselController::AttackTarget(BaseEnemyController* target) { LaunchMovingVessel(target); }

// Goes straight to the launch, without the state and cooldown tests of ExecuteAttack. The target
// is held as a reference and resolved here, and one that has died or gone is turned away by the
// launch itself.
engine::Task<> VesselController::MakeAdditionalAttack(EnemyRef target) {
    LaunchMovingVessel(target.Get());
    co_return;
}

void VesselController::LaunchMovingVessel(BaseEnemyController* target) {
    if (!target || !target->IsAlive()) return;
    MovingVesselController* vessel = _mainVessel.Get();
    // An inactive node means the vessel held here cannot fly, so it is exchanged for a new one.
    // Creation can fail, hence the second test.
    if (!vessel || !vessel->GetNode()->ActiveSelf()) {
        CreateMainVessel();
        vessel = _mainVessel.Get();
        if (!vessel) return;
    }
    const engine::Vec2 from = WorldPosition();
    const engine::Vec2 direction = UnitOrZero(target->Position() - from);
    NotifyAttackToHordeDungeon();
    // The vessel is moved to the unit first, since it may still lie where its last flight ended or
    // where the unit stood earlier.
    vessel->GetNode()->SetPosition(from);
    vessel->LaunchVessel(direction, target);
    // Must follow LaunchVessel: the relic effects are handed over only to an active vessel, and
    // before the launch they would be skipped.
    ApplyCardEffectsToVessel(vessel, false);
    ProcessSkinSkillMultiAttack(EnemyRef(target), direction);
    // With an interval of 3 the bonus comes at launches 3, 6 and 9. Speed compounds while damage
    // adds up: two bonuses of 10 percent give 1.21 times the speed but 0.2 on the damage modifier.
    // The count rises only while the stack is enabled.
    if (_launchStackEnabled && ++_launchCount % _launchStackInterval == 0) {
        _vesselSpeed *= 1 + _launchStackSpeedPercent / 100;
        _vesselDamagePercentageModifier += _launchStackDamagePercent / 100;
        UpdateMainVesselStats();
    }
    // Needed for additional attacks, which do not pass through ExecuteAttack. After a normal
    // attack the state is usually Attack already and the call does nothing.
    SetAnimationState(EVesselAnimationState::Attack);
}

void VesselController::OnVesselReturnCompleted() {
    // Taken and zeroed before anything else, so a reduction earned in one flight counts once, and
    // whatever is gathered by attacks started below goes to the next return.
    const float reduction = _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
    CurrentState = EUnitState::Idle;
    // Moving the start time back shortens the wait: with a reduction of 1.5, a cooldown of 5
    // seconds behaves as if 1.5 of them had already passed.
    _lastAttackTime = Now() - reduction;
    SetAnimationState(EVesselAnimationState::Charge);
    // Changes held back during the flight go in before the additional attacks, so those already
    // fly with the new stats.
    if (_needsStatUpdate) {
        ApplyStatsToMainVessel();
        _needsStatUpdate = false;
    }
    TryTriggerAdditionalAttacks();
}

// ---- Ultra energy, relic and skin ----

void VesselController::ActivateUltraEnergyMode() {
    // When the mode is not entered the method stops here. Without this test the factors below
    // would multiply size and speed again on every call.
    if (!EnterUltraEnergyMode()) return;
    _movingVesselSizeMultiplier *= kUltraFactor;
    _vesselSpeed *= kUltraFactor;
    UpdateMainVesselStats();
}

// The values are cleared before the base class runs. In the opposite order, this would wipe out
// any rank effects the base call had just applied through OnApplyRelicRankEffect.
void VesselController::InitializeRelicSkills() {
    _relicShieldEnabled = _relicVesselBuffEnabled = _relicExplosionEnabled = false;
    _relicShieldDamagePercent = _relicDurationBonus = _relicTimedDamagePercentPerStep = 0;
    _relicTimedDamageStepInterval = _relicExplosionRadius = _relicExplosionDamagePercent = 0;
    UnitController::InitializeRelicSkills();
}

void VesselController::OnApplyRelicRankEffect(const RelicSkillDataData& row) {
    // Only ranks 0, 5 and 10 carry an effect for this unit, and other ranks are passed over. The
    // meaning of arg1 to arg3 changes with the rank, so they are read inside each case.
    switch (row.rank) {
        case 0:
            _relicShieldEnabled = true;
            _relicShieldDamagePercent = row.arg1;
            break;
        case 5:
            _relicVesselBuffEnabled = true;
            _relicDurationBonus = row.arg1;
            // A step interval of zero or less becomes 1, so the timed bonus always has a positive
            // step.
            _relicTimedDamageStepInterval = row.arg2 > 0 ? row.arg2 : 1;
            _relicTimedDamagePercentPerStep = row.arg3;
            break;
        case 10:
            _relicExplosionEnabled = true;
            _relicExplosionDamagePercent = row.arg1;
            _relicExplosionRadius = row.arg2;
            break;
        default:
            break;
    }
}

void VesselController::SkinEquipped() {
    UnitController::SkinEquipped();
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    // The id is remembered as well as applied, because CreateMainVessel gives it to every later
    // vessel. A unit without a vessel at this moment loses nothing.
    _equippedSkinId = skins->GetEquippedSkinId(UnitType());
    if (MovingVesselController* vessel = _mainVessel.Get()) vessel->ApplySkin(_equippedSkinId);
}

// ---- The look ----

std::span<const std::string_view> VesselController::AnimationStates() const {
    // Static storage matters here: the returned span only points at the array, which must outlive
    // the call.
    static constexpr std::string_view kStates[] = {"Attack", "Idle", "Charge", "ChargeIdle"};
    return kStates;
}

float VesselController::ClipLength(const char* namePart) const {
    engine::Animator* animator = _animator.Get();
    if (!animator || !animator->HasController()) return kDefaultClipSeconds;
    // A length of zero or less counts as no clip and gives the default of one second, so a
    // follow-up state is not entered immediately.
    const float length = animator->FirstClipLengthContaining(namePart);
    return length > 0 ? length : kDefaultClipSeconds;
}

void VesselController::SetAnimationState(EVesselAnimationState state) {
    engine::Animator* animator = _animator.Get();
    // Asking for the current state changes nothing: the trigger is not fired again, and a
    // follow-up already under way keeps its timing.
    if (!animator || state == _currentAnimationState) return;
    _currentAnimationState = state;
    // Cancelling stops the follow-up of the previous state, which would otherwise switch the look
    // in the middle of the new one. Renew must come next, or the token handed out below would be
    // cancelled from the start.
    _animationSequence->Cancel();
    _animationSequence.Renew();
    try {
        switch (state) {
            case EVesselAnimationState::Attack:
                animator->SetTrigger("Attack");
                // Attack leads on to Idle and Charge to ChargeIdle, each after the length of its
                // clip. Idle and ChargeIdle start no follow-up, so a chain ends after one step.
                // The task is not awaited; its token is the only hold on it.
                FollowUpAnimation(EVesselAnimationState::Idle, ClipLength("Attack"),
                                  _animationSequence->Token())
                    .Forget();
                break;
            case EVesselAnimationState::Idle:
                animator->SetTrigger("Idle");
                break;
            case EVesselAnimationState::Charge:
                animator->SetTrigger("Charge");
                FollowUpAnimation(EVesselAnimationState::ChargeIdle, ClipLength("Charge"),
                                  _animationSequence->Token())
                    .Forget();
                break;
            case EVesselAnimationState::ChargeIdle:
                animator->SetTrigger("ChargeIdle");
                break;
        }
    } catch (const std::exception&) {
        // A look without the trigger keeps playing what it plays.
    }
}

engine::Task<> VesselController::FollowUpAnimation(EVesselAnimationState next, float seconds,
                                                   engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(seconds), token);
    } catch (const engine::TaskCanceled&) {
        // Cancellation is the normal end here: a newer state has taken over or the unit is being
        // cleaned up, so the state must not be changed.
        co_return;
    }
    if (!IsDestroyed()) SetAnimationState(next);
}

// ---- Destruction ----

void VesselController::Cleanup() {
    // The pending follow-up is stopped first so that it cannot touch the animator during the
    // teardown. The vessels go back next, and the base class is cleaned up last.
    _animationSequence->Cancel();
    DropMainVessel();
    for (auto it = _activeSmallVessels.rbegin(); it != _activeSmallVessels.rend(); ++it) {
        SmallVesselController* small = it->Get();
        // One that went back and now flies for another Drifter is not this unit's to take.
        if (!small || small->Owner() != this || !PoolsStand() || small->IsDestroyPending()) continue;
        // The try stands inside the loop so that a failure with one vessel does not keep the rest
        // from going back.
        try {
            small->ReturnToPool();
        } catch (const std::exception&) {
            // The next one goes back all the same.
        }
    }
    _activeSmallVessels.clear();
    FamilyUnitController::Cleanup();
}

// ---- Card hooks ----

void VesselController::ModifyDamageMultiplier(float multiplier) {
    // Modifiers add up instead of compounding: 0.2 given twice makes 0.4. ModifyVesselDamage feeds
    // the same sum.
    _vesselDamagePercentageModifier += multiplier;
    UpdateMainVesselStats();
}
void VesselController::ModifyCooldown(float seconds) {
    // A negative value shortens the cooldown, down to the floor. No stat update is needed, since
    // CanAttackNow reads BaseCooldown at each test.
    BaseCooldown = std::max(kMinCooldown, BaseCooldown + seconds);
}
void VesselController::ModifyVesselDamage(float multiplier) {
    _vesselDamagePercentageModifier += multiplier;
    UpdateMainVesselStats();
}
void VesselController::ModifyVesselLifetime(float seconds) {
    _vesselLifetime += seconds;
    UpdateMainVesselStats();
}
// Only records the card. The vessel learns of it at the next hand-over in
// ApplyCardEffectsToVessel, at the latest when it is launched again. The Enable methods below
// without a stat update work the same way.
void VesselController::EnableSpeedIncreaseWhenNotAttacking(float multiplier) {
    _speedIncreaseMultiplier = multiplier;
    _speedIncreaseWhenNotAttacking = true;
}
void VesselController::EnableSmallVesselSpawn(int32_t count, float interval) {
    _smallVesselCount = count;
    _smallVesselSpawnInterval = interval;
    _smallVesselSpawnEnabled = true;
}
void VesselController::EnableVesselSpawnOnKill(int32_t percent) {
    _vesselSpawnOnKillEnabled = true;
    _vesselPerKill = kSmallVesselsPerLuckyHit;
    _vesselPerSpawnPercent = percent;
}
void VesselController::EnableRadiationTrail(float duration) {
    _radiationTrailDuration = duration;
    _radiationTrailEnabled = true;
}
// Compounds: 0.2 given twice makes 1.44 times the damage, not 1.4.
void VesselController::ModifyTrailDamage(float multiplier) { _trailDamageMultiplier *= 1 + multiplier; }
void VesselController::EnableCooldownReductionOnKillPercent(float reduction, float maxReduction) {
    _cooldownReductionPerChange = reduction;
    _maxCooldownReduction = maxReduction;
}
void VesselController::EnableDamageStackOnHit(int32_t hitCount, float stackPercent, float maxStack) {
    _hitCountForDamageStack = hitCount;
    _damageStackPercent = stackPercent;
    _maxDamageStack = maxStack;
    _damageStackOnHitEnabled = true;
}
void VesselController::EnableShockwaveOnHit(int32_t hitCount) {
    _hitCountForShockwave = hitCount;
    _shockwaveOnHitEnabled = true;
}
void VesselController::ModifyMovingVesselSize(float percent) {
    // Cards add to the size, so two of 20 percent give 1.4. Ultra energy multiplies what is there,
    // so a card taken afterwards adds its plain share to the enlarged value.
    _movingVesselSizeMultiplier += percent / 100;
    UpdateMainVesselStats();
}
void VesselController::SetStationaryTime(float seconds) {
    _stationaryTime = seconds;
    UpdateMainVesselStats();
}
void VesselController::SetIgniteChance(float percent) {
    // Kept as a fraction: 25 percent is stored as 0.25. A later call replaces the chance.
    _igniteChance = percent / 100;
    UpdateMainVesselStats();
}
void VesselController::ModifySmallVesselDamage(float percent) {
    // Compounds, unlike the main vessel's damage: 50 percent taken twice gives 2.25. The main
    // vessel does not use this factor in its stats, so it needs no update.
    _smallVesselDamageMultiplier *= 1 + percent / 100;
}
void VesselController::ModifySmallVesselLifetime(float percent) {
    _smallVesselLifetimeMultiplier *= 1 + percent / 100;
}
void VesselController::IncreaseTrailDuration(float seconds) {
    _additionalTrailDuration += seconds;
    UpdateMainVesselStats();
}
void VesselController::EnablePenetratingShots(int32_t count) {
    _penetratingShotsCount = count;
    _penetratingShotsEnabled = true;
    UpdateMainVesselStats();
}
void VesselController::SetLaunchStackInterval(int32_t interval) {
    _launchStackEnabled = true;
    // Anything below 2 means a bonus at every launch. It also keeps zero out of the remainder in
    // LaunchMovingVessel, where it would be a division by zero.
    _launchStackInterval = interval < 2 ? 1 : interval;
}
void VesselController::SetLaunchStackDamagePercent(float percent) {
    _launchStackDamagePercent = percent;
    // Each of the three setters switches the stack on by itself, so the cards may arrive in any
    // order.
    _launchStackEnabled = true;
}
void VesselController::SetLaunchStackSpeedPercent(float percent) {
    _launchStackSpeedPercent = percent;
    _launchStackEnabled = true;
}

}  // namespace cb
