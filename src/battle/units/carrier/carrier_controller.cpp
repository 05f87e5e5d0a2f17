// The Carrier's set-up from its row, upgrades, chips and horde buffs; its look; readiness and the
// cooldown clock; the drone-kill chip; the relic's special drones; ultra energy; the card hooks.
#include "battle/units/carrier/carrier_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/carrier/bomber_formation_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/carrier/pulse_projectile.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"

namespace cb {

REGISTER_COMPONENT(CarrierController, "_flipOverlay _nonFlipOverlay _animationController");

EUnitRaceType CarrierController::UnitRace() const {
    // Human stands in until a row has been set.
    return _carrierData ? _carrierData->unitRaceType : EUnitRaceType::Human;
}

PulseProjectile* CarrierController::PulseTemplate() const { return _pulseTemplate.Get(); }

bool CarrierController::IsGone() const { return IsDestroyed() || IsDestroyPending() || !IsAlive(); }

// ---- set-up ----

engine::Task<> CarrierController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    // The base set-up has to finish first; the Carrier's own steps start only after it.
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

engine::Task<> CarrierController::InitializeUnitSpecific(UnitRow unitData) {
    _carrierRow = unitData;
    _carrierData = _carrierRow.As<CarrierDataSO>();
    // Without a Carrier row nothing below runs, so the drone numbers, templates and skills stay as
    // they were.
    if (!_carrierData) co_return;
    const CarrierDataSO& row = *_carrierData;
    SetUpDrones(row);
    // Comes after SetUpDrones, which assigns the attack count that the chips add to; the other way
    // round the chip's share would be overwritten.
    ApplyDroneChips();
    SetUpAttack(row);
    LoadTemplates();
    // Needs LoadTemplates to have run, since the pool is looked up by the drone template; without
    // a template no pool is requested.
    if (auto pools = Managers::Find<ObjectPoolManager>(); pools && _interceptorTemplate)
        pools->GetPool(_interceptorTemplate.Get(), kDronePoolCapacity, kDronePoolMax);
    FindInterceptorSkin();
    InitializeV4SkinSkill();
    InitializeBombingFormationSkill();
    co_return;
}

void CarrierController::SetUpDrones(const CarrierDataSO& row) {
    // A drone count from the upgrade row must be whole; anything else keeps the row's count.
    const float upgradedAttacks = unit_pattern::UpgradeParameterOr(EUnitType::Carrier, "droneAttackCount",
                                                                   static_cast<float>(row.droneAttackCount));
    // An upgrade of 3.0 gives 3 attacks, while 3.5 or a NaN falls back to the row's count.
    int32_t droneAttacks = upgradedAttacks == std::trunc(upgradedAttacks)
                               ? engine::SaturatingCast<int32_t>(upgradedAttacks)
                               : row.droneAttackCount;
    const float droneCooldown =
        unit_pattern::UpgradeParameterOr(EUnitType::Carrier, "droneCooldown", row.droneCooldown);
    int32_t droneCount = row.droneNumber;
    if (std::optional<int32_t> fighters =
            unit_pattern::ActiveHordeBuffPercent(kFighterBuffId, HordeBuffEffectType::CarrierFighter)) {
        droneCount += *fighters;
        // The horde buff trades attacks for drones: 5 attacks become 3, and 2 become 1 rather than
        // 0.
        droneAttacks = std::max(droneAttacks - kHordeAttackPenalty, 1);
    }

    _currentInterceptorCount = droneCount;
    _currentInterceptorAttacks = droneAttacks;
    _currentDroneSpeed = row.droneSpeed;
    _currentPulseRadius = row.pulseRadius;
    _currentDroneCooldown = std::max(droneCooldown, kMinDroneCooldown);
}

void CarrierController::ApplyDroneChips() {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const float attacks = chips->GetTotalEffectValue(
        EUnitType::Carrier, EChipEffectType::CarrierInterceptorAttackCount, IsOpponent);
    // A value that is not finite counts as no bonus, and the check below keeps a zero or negative
    // one from changing the attacks.
    const int32_t extra = std::isfinite(attacks) ? engine::SaturatingCast<int32_t>(attacks) : 0;
    if (extra >= 1) _currentInterceptorAttacks += extra;
    const float boost = chips->GetTotalEffectValue(
        EUnitType::Carrier, EChipEffectType::CarrierMechaDroneKillDamageBoost, IsOpponent);
    _mechaDroneMarkedKillCount = 0;
    _mechaDroneAccumulatedBoostPercent = 0;
    _mechaDroneKillDamageBoostPercent = boost;
    _mechaDroneKillChipActive = boost > 0;
    // Sets this side's multiplier in the calculator back to neutral, so that the kill boost starts
    // from nothing together with the counters above.
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        calculator->SetMechaDroneKillFinalDamageMultiplier(IsOpponent, 1);
}

void CarrierController::SetUpAttack(const CarrierDataSO& row) {
    CalculateBaseDamage(1, 0);
    BaseCooldown = row.cooldown;
    BaseRange = row.range;
    if (std::optional<int32_t> faster = unit_pattern::ActiveHordeBuffPercent(
            kAlienCooldownBuffId, HordeBuffEffectType::AlienTypeCooldown))
        BaseCooldown *= 1 - static_cast<float>(*faster) / 100;
    // Dates the last return one full cooldown back, so that the first attack need not wait. It
    // must come after the buff has changed BaseCooldown.
    _lastInterceptorReturnTime = Now() - BaseCooldown;
}

// The interceptors wear the equipped skin's sprites, outside Ark.
void CarrierController::FindInterceptorSkin() {
    // Cleared first, so that each early return below leaves the drones without a skin override.
    // The pointer is borrowed from the skin resource, not owned.
    _cachedInterceptorSkinResource = nullptr;
    if (BattleModes::IsOn(GameModeType::Ark)) return;
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    const UnitSkinResourceEntry* skin = skins->GetEquippedSkinResource(EUnitType::Carrier);
    if (!skin) return;
    const SubObjectSkinResource* part = skin->GetSubObjectResource(ESubObjectType::Interceptor);
    if (part && part->HasSprites()) _cachedInterceptorSkinResource = part;
}

// Each template is loaded only while its reference is empty, so a repeated set-up reuses it. A
// prefab that cannot be loaded leaves the reference empty, and users of it must check.
void CarrierController::LoadTemplates() {
    if (!_interceptorTemplate)
        if (engine::Node* node = PrefabLibrary::Load(_interceptorPath))
            _interceptorTemplate =
                engine::Ref<InterceptorController>(node->GetComponent<InterceptorController>());
    if (!_pulseTemplate)
        if (engine::Node* node = PrefabLibrary::Load(_pulsePath))
            _pulseTemplate = engine::Ref<PulseProjectile>(node->GetComponent<PulseProjectile>());
    if (!_bomberTemplate)
        if (engine::Node* node = PrefabLibrary::Load(_bomberPath))
            _bomberTemplate =
                engine::Ref<BomberFormationController>(node->GetComponent<BomberFormationController>());
}

// ---- look ----

void CarrierController::SetupComponents() {
    UnitController::SetupComponents();
    _enemyLayerMask = engine::LayerMask::Of(engine::Physics::World().Layers().Define("Enemy").value_or(-1));
    // An animator named by the template wins; the search through the children is only a fallback.
    if (!_animationController)
        if (auto* animator = GetNode()->GetComponentInChildren<engine::Animator>(true))
            _animationController = engine::Ref<engine::Animator>(animator);
    SetAnimationState("Idle");
}

void CarrierController::SetAnimationState(const std::string& name) {
    // Names other than these two are ignored without an error.
    if (!_animationController || (name != "Idle" && name != "Attack")) return;
    try {
        _animationController->SetTrigger(name);
    } catch (const std::exception&) {
        // A look that cannot change leaves the attack as it is.
    }
}

// The side of the field decides which overlay shows; the Carrier keeps no flip flag of its own.
void CarrierController::StartBehavior() {
    if (!IsInitialized) return;
    // An x of exactly 0 counts as the right side. The flip is written for both sides, so calling
    // this again after a move also undoes an earlier flip.
    const bool left = WorldPosition().x < 0;
    std::vector<engine::SpriteRenderer*> sprites;
    GetNode()->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) sprite->flipX = left;
    if (_flipOverlay) _flipOverlay->SetActive(left);
    if (_nonFlipOverlay) _nonFlipOverlay->SetActive(!left);
}

// ---- readiness and the cooldown clock ----

bool CarrierController::CanAttackNow() {
    // Acceleration stretches the elapsed time instead of shortening the cooldown: with a cooldown
    // of 4 s and a factor of 2, the Carrier is ready 2 s after the last return.
    return BaseCooldown <= (Now() - _lastInterceptorReturnTime) * GetCooldownAcceleration();
}

bool CarrierController::CanAttack() const {
    // A swarm still out blocks the attack whatever the clock says. The cast is needed because
    // CanAttackNow is not const.
    return IsAlive() && !_interceptorsDeployed && const_cast<CarrierController*>(this)->CanAttackNow();
}

void CarrierController::ExecuteAttack(BaseEnemyController* target) {
    if (!CanAttack() || !CanAttackNow() || _interceptorsDeployed) return;
    // Set before the refresh, which applies the stored kill boost only while drones are deployed,
    // and before the launch, so that no second attack can start during it.
    _interceptorsDeployed = true;
    RefreshMechaDroneKillBoostMultiplier();
    CurrentState = EUnitState::Attacking;
    AttackTarget(target);
}

void CarrierController::AttackTarget(BaseEnemyController* target) {
    // Raised before the launch begins, so the sequence already sees this attack counted. Launches
    // that call LaunchInterceptors directly do not raise it.
    ++_launchCount;
    // Not awaited: the horde notice and the relic's count follow without waiting for the swarm to
    // leave.
    LaunchInterceptors().Forget();
    NotifyAttackToHordeDungeon();
    TryTriggerRelicSpecialInterceptors(target);
}

void CarrierController::ReduceCooldown(float seconds) {
    // The helper gets the last return time because that is the moment CanAttackNow measures from.
    unit_pattern::ReduceElapsedClock(_lastInterceptorReturnTime, _pendingCooldownReduction, BaseCooldown,
                                     seconds);
}

void CarrierController::AccelerateCooldown(float accelerationPercent) {
    unit_pattern::AccelerateElapsedClock(_lastInterceptorReturnTime, BaseCooldown, GetCooldownAcceleration(),
                                         accelerationPercent);
}

void CarrierController::ActivateUltraEnergyMode() {
    if (IsUltraEnergyMode) return;
    UnitController::ActivateUltraEnergyMode();
}

// ---- drone-kill chip ----

void CarrierController::RefreshMechaDroneKillBoostMultiplier() {
    if (!_mechaDroneKillChipActive) return;
    // An accumulated 15 percent gives 1.15 while the swarm is out; with the drones home the
    // multiplier is 1, but the percentage is kept for the next attack.
    const float multiplier = _interceptorsDeployed ? 1 + _mechaDroneAccumulatedBoostPercent / 100 : 1;
    if (DamageCalculationManager* calculator = GetDamageCalculationManager())
        calculator->SetMechaDroneKillFinalDamageMultiplier(IsOpponent, multiplier);
}

// Every 20 marked kills add one step of the chip's boost, up to 30 percent. With a step of 4, 140
// kills give 28, and the next 20 give 30 instead of 32; after that kills are no longer counted.
void CarrierController::NotifyMechaDroneMarkedEnemyKilled() {
    if (!_mechaDroneKillChipActive || _mechaDroneAccumulatedBoostPercent >= MECHA_DRONE_MAX_BOOST_PERCENT)
        return;
    if (++_mechaDroneMarkedKillCount < MECHA_DRONE_KILL_THRESHOLD) return;
    _mechaDroneMarkedKillCount = 0;
    _mechaDroneAccumulatedBoostPercent =
        std::min(_mechaDroneAccumulatedBoostPercent + _mechaDroneKillDamageBoostPercent,
                 MECHA_DRONE_MAX_BOOST_PERCENT);
    // A step gained during a flight takes effect at once; one gained with the drones home waits
    // for the refresh in ExecuteAttack.
    RefreshMechaDroneKillBoostMultiplier();
}

// ---- relic: special drones ----

void CarrierController::InitializeRelicSkills() {
    // The defaults are written before the base call, so that any rank effects it applies land on
    // top of them instead of being wiped.
    _relicSpecialInterceptorEnabled = false;
    _relicSpecialInterceptorAttackCount = 0;
    _relicSpecialInterceptorCount = 0;
    _relicSpecialInterceptorAttackInterval = 1;
    _relicSpecialInterceptorTriggerInterval = 3;
    _relicSpecialInterceptorTriggerCounter = 0;
    _relicSpecialBulletScale = 1;
    _relicSpecialDamagePercent = 100;
    UnitController::InitializeRelicSkills();
}

// Rank 0 assigns the drone count and rank 10 adds to it, so rank 0 has to be applied first or the
// addition is lost. Rank 5 replaces the damage percentage and turns its first argument into a
// scale, 20 becoming 1.2. Other ranks change nothing here.
void CarrierController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    switch (data.rank) {
        case 0:
            _relicSpecialInterceptorEnabled = true;
            _relicSpecialInterceptorTriggerInterval = engine::SaturatingCast<int32_t>(data.arg1);
            _relicSpecialInterceptorCount = engine::SaturatingCast<int32_t>(data.arg2);
            _relicSpecialInterceptorAttackInterval = data.arg3;
            _relicSpecialInterceptorAttackCount = engine::SaturatingCast<int32_t>(data.arg4);
            break;
        case 5:
            _relicSpecialDamagePercent = data.arg2;
            _relicSpecialBulletScale = 1 + data.arg1 / 100;
            break;
        case 10:
            _relicSpecialInterceptorCount += engine::SaturatingCast<int32_t>(data.arg1);
            break;
        default:
            break;
    }
}

void CarrierController::TryTriggerRelicSpecialInterceptors(BaseEnemyController* target) {
    if (!_relicSpecialInterceptorEnabled) return;
    // With an interval of 3, the first two attacks only count and the third launches the special
    // drones. An interval of 1 or less launches them on each attack.
    if (++_relicSpecialInterceptorTriggerCounter < _relicSpecialInterceptorTriggerInterval) return;
    _relicSpecialInterceptorTriggerCounter = 0;
    LaunchSpecialInterceptors(target);
}

// ---- card hooks ----

void CarrierController::ModifyInterceptorCount(int32_t value) {
    // The value may be negative, but one drone always remains: 3 with a change of -5 gives 1.
    _currentInterceptorCount = std::max(_currentInterceptorCount + value, 1);
}

void CarrierController::ModifyInterceptorAttacks(int32_t value) {
    _currentInterceptorAttacks = std::max(_currentInterceptorAttacks + value, 1);
}

void CarrierController::EnableAddInterceptorOnReturn(float chance) {
    _addInterceptorOnReturn = true;
    // Takes a percentage and stores a fraction, so 30 becomes 0.3 and replaces the default of 0.5.
    _returnAddChance = chance / 100;
}

void CarrierController::EnableStage3PeriodicLaunch(float chance) {
    _stage3PeriodicLaunch = true;
    _stage3LaunchChance = chance / 100;
}

void CarrierController::EnableInterceptorSplitOnKill(int32_t targetStage) {
    _splitOnKillEnabled = true;
    // Drones have stages 1 to 3; a value outside is moved to the nearest of them.
    _splitTargetStage = std::clamp(targetStage, 1, 3);
}

void CarrierController::EnableInterceptorDamageStack(float stackPercentPerAttack) {
    _damageStackEnabled = true;
    // Stored as a percentage, not a fraction. A second call replaces the value rather than adding
    // to it.
    _damageStackPerAttack = stackPercentPerAttack;
}

void CarrierController::EnableInterceptorWrathLightning(float attackChance) {
    _wrathLightningOnAttackEnabled = true;
    // Kept in the unit the caller passes, without the division by 100 that the return and stage 3
    // chances get.
    _wrathLightningAttackChance = attackChance;
}

void CarrierController::ModifyCooldown(float amount) {
    // A negative amount shortens the cooldown, down to 0.1 s. The return time stays put, so the
    // change also affects a cooldown already running.
    BaseCooldown = std::max(BaseCooldown + amount, kMinCooldown);
}

void CarrierController::SetAttackChestBodyPriority(float multiplier) {
    isChestBodyAttackActive = true;
    chestBodyDamageMultiplier = multiplier;
}

}  // namespace cb
