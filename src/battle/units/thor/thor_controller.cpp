// Thor's set-up and its hammer attack: the row, upgrade, horde and chip values, the templates,
// one throw per attack, the cooldown clock, stopping and ultra energy mode.
#include "battle/units/thor/thor_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/lightning_field.h"
#include "battle/units/thor/wrath_lightning.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/unit_pattern.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/unit_skin_manager.h"

namespace cb {

// Layers Thor's numbers at set-up, then runs each attack as a cancellable coroutine. The row's
// values come first, the upgrade, horde and chip values change them, and ConfigureHammer hands the
// result to the hammer at each throw. AttackTarget starts PerformHammerAttack, which awaits the
// throw and then restarts the cooldown and frees the attack flags. Stops and newer attacks raise
// _attackId and cancel the token, so a coroutine that resumes late finds its number stale and
// leaves the shared state alone. _hammerProjectile holds the hammer in use and has to be emptied
// once that hammer is back in its pool.
REGISTER_COMPONENT(ThorController);

namespace {

constexpr int32_t kAncientCooldownBuffId = 100017;
constexpr int32_t kChargeTimeBuffId = 100010;
constexpr int32_t kDamageRangeBuffId = 100024;
// Added whole whenever the charge time buff is active, whatever its percent.
constexpr float kChargeTimeBuffRadiusBonus = 0.25f;
constexpr float kBoostedStrikeRadius = 2.0f;
constexpr const char* kDamageRadiusParameter = "damageRadius";

// An empty path, a failed load or a node without the component gives an empty Ref, so callers test
// the template before using it.
template <class T>
engine::Ref<T> TemplateAt(const std::string& path) {
    engine::Node* node = path.empty() ? nullptr : PrefabLibrary::Load(path);
    return engine::Ref<T>(node ? node->GetComponent<T>() : nullptr);
}

}  // namespace

bool ThorController::IsHordeDungeonContext() { return unit_pattern::IsHordeDungeonContext(); }

// Before a row is set the size counts as 1.
float ThorController::BaseHammerSize() const { return _thorData ? _thorData->damageRadius : 1.0f; }

void ThorController::SetupComponents() {
    _animator = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
    engine::SpriteRenderer* sprite = GetNode()->GetComponent<engine::SpriteRenderer>();
    if (!sprite) sprite = GetNode()->GetComponentInChildren<engine::SpriteRenderer>(true);
    _spriteRenderer = engine::Ref<engine::SpriteRenderer>(sprite);
}

// The row's numbers are in place before the first wait, so the base set-up already finds them. A
// row of another type ends the set-up at once, with nothing changed.
engine::Task<> ThorController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    const ThorDataSO* row = unitData.As<ThorDataSO>();
    if (!row) co_return;
    _thorRow = unitData;
    _thorData = row;
    BaseCooldown = row->cooldown;
    BaseRange = row->range;
    attackDuration = row->attackDuration;
    damageInterval = row->damageInterval;
    CalculateBaseDamage(1, 0);
    // Taken from the fresh row value: 20 percent turns a cooldown of 5 into 4.
    if (auto v = unit_pattern::ActiveHordeBuffPercent(kAncientCooldownBuffId,
                                                      HordeBuffEffectType::AncientTypeCooldown))
        BaseCooldown *= 1 - static_cast<float>(*v) / 100;
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

engine::Task<> ThorController::InitializeUnitSpecific(UnitRow) {
    _objectPoolManager = Managers::Find<ObjectPoolManager>();
    _effectManager = Managers::Find<EffectManager>();
    const float rowRadius = _thorData ? _thorData->damageRadius : _damageRadius;
    // The row's radius, or the field's current one without a row, stands in when the upgrade gives
    // no value.
    _damageRadius = unit_pattern::UpgradeParameterOr(EUnitType::Thor, kDamageRadiusParameter, rowRadius);
    // Horde before chips: the horde percent scales the duration before the chip's seconds join it.
    // A duration of 3 with 50 percent and 1 chip second gives 3 * 1.5 + 1 = 5.5, not 6.
    ApplyHordeBuffs();
    ApplyChipHammerEffects();
    _miniHammerTemplate = TemplateAt<HammerProjectile>(_miniHammerPath);
    _lightningFieldTemplate = TemplateAt<LightningField>(_lightningFieldPath);
    _wrathLightningTemplate = TemplateAt<WrathLightning>(_wrathLightningPath);
    _extraHammerTemplate = TemplateAt<HammerProjectile>(_extraHammerPath);
    if (auto resources = Managers::Find<ResourceManager>())
        _pulseCircleConfig =
            resources->LoadResource<ThorPulseCircleConfigSO>(ThorPulseCircleConfigSO::kPath, false);
    LoadSkinHammerTemplate();
    // Without a sprite Thor counts as facing right.
    _isFacingRight = !(_spriteRenderer && _spriteRenderer->flipX);
    if (_animator) PlayIdle();
    HideHammer();
    InitializeSkinSkills();
    // Needs the effect manager, the damage radius and the horde and chip changes made above; any
    // earlier, it would prepare pictures at sizes that the strikes don't use.
    PrepareHitFlashPictures();
    co_return;
}

void ThorController::ApplyHordeBuffs() {
    if (auto v =
            unit_pattern::ActiveHordeBuffPercent(kChargeTimeBuffId, HordeBuffEffectType::ThorChargeTime)) {
        attackDuration += attackDuration * static_cast<float>(*v) / 100;
        _explosionRadiusMultiplier += kChargeTimeBuffRadiusBonus;
    }
    // Adds to the charge time bonus instead of multiplying it: from 1, that bonus and 30 percent
    // here give 1 + 0.25 + 0.3 = 1.55.
    if (auto v = unit_pattern::ActiveHordeBuffPercent(kDamageRangeBuffId,
                                                      HordeBuffEffectType::ThorAirmanDamageRange))
        if (*v > 0) _explosionRadiusMultiplier += static_cast<float>(*v) / 100;
}

void ThorController::ApplyChipHammerEffects() {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const float seconds =
        chips->GetTotalEffectValue(EUnitType::Thor, EChipEffectType::ThorHammerDurationSeconds, IsOpponent);
    if (seconds > 0) attackDuration += seconds;
    const float percent =
        chips->GetTotalEffectValue(EUnitType::Thor, EChipEffectType::ThorHammerRangePercent, IsOpponent);
    // Scaled by the base size because ConfigureHammer adds this value to that size: base 2 with 20
    // percent adds 0.4, for a radius of 2.4.
    if (percent > 0) attackRadiusMultiplier += percent / 100 * BaseHammerSize();
    // Assigned, not merged: without such a chip effect the slash is switched off.
    isCircularSlashOnDurationEnd =
        !chips->GetEffectsOfType(EUnitType::Thor, EChipEffectType::ThorHammerCircularSlashOnEnd, IsOpponent)
             .empty();
}

// The default hammer is loaded first, so a skin without a path, or whose path doesn't load, still
// leaves a usable template.
void ThorController::LoadSkinHammerTemplate() {
    _hammerTemplate = TemplateAt<HammerProjectile>(_hammerPath);
    if (auto skins = Managers::Find<UnitSkinManager>())
        if (std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(EUnitType::Thor))
            if (auto skinned = TemplateAt<HammerProjectile>(*path)) _hammerTemplate = skinned;
    // Last resort: a hammer already held serves as the template.
    if (!_hammerTemplate && _hammerProjectile) _hammerTemplate = _hammerProjectile;
    // A held hammer other than the template is given up, so that the next EnsureHammer draws from
    // the pool of the template chosen here.
    if (_hammerProjectile && _hammerProjectile != _hammerTemplate) ReleaseHammer();
}

// ---- the attack ----

void ThorController::AttackTarget(BaseEnemyController* target) {
    if (!target || !target->IsAlive() || _isAttacking || _isCharging) return;
    _currentTarget = EnemyHandle(target);
    // The old token is cancelled before Renew replaces its source; afterwards nothing here could
    // reach a coroutine still waiting on it.
    if (_hasAttackCts) _attackCts->Cancel();
    _attackCts.Renew();
    _hasAttackCts = true;
    // The number is raised first and passed by value, so the coroutine can later compare its own
    // with the current one.
    PerformHammerAttack(++_attackId, _attackCts->Token(), false).Forget();
}

// Keeps a hammer already held, otherwise takes one from the pool. False means that there is no
// template, no pool or no hammer to be had.
bool ThorController::EnsureHammer() {
    if (_hammerTemplate && !_hammerProjectile && _objectPoolManager) {
        if (ObjectPool<HammerProjectile>* pool = _objectPoolManager->GetPool(_hammerTemplate.Get()))
            if (HammerProjectile* hammer = pool->Get()) {
                hammer->GetNode()->SetParent(GetNode(), false);
                hammer->GetNode()->SetLocalPosition({});
                hammer->Initialize(this);
                // ConfigureHammer doesn't set the outer reduction, so a newly drawn hammer gets it
                // here; the card hook covers one already out.
                if (_hammerExplosionRadiusIncrease)
                    hammer->SetOuterDamageReduction(true, _hammerOuterDamageReduction);
                _hammerProjectile = engine::Ref<HammerProjectile>(hammer);
            }
    }
    return static_cast<bool>(_hammerProjectile);
}

// The card's fixed value replaces the accumulated multiplier: with it on, the result is 2 whether
// the multiplier stands at 1 or 1.55.
float ThorController::ThrownStrikeRadiusMultiplier() const {
    return _hammerExplosionRadiusIncrease ? kBoostedStrikeRadius : _explosionRadiusMultiplier;
}

// Writes the switched-off effects too, since a pooled hammer may have served an earlier throw with
// other settings.
void ThorController::ConfigureHammer(HammerProjectile& hammer) {
    hammer.SetExplosionRadiusMultiplier(ThrownStrikeRadiusMultiplier());
    hammer.SetAttackDuration(attackDuration + _relicHammerExtraDuration);
    hammer.SetAttackRadius(BaseHammerSize() + attackRadiusMultiplier);
    hammer.SetDamageInterval(damageInterval, damageIntervalMultiplier);
    hammer.EnableSameTargetStackDamage(isSameTargetStackDamageActive, sameTargetStackDamageMultiplier,
                                       maxSameTargetStackDamageMultiplier);
    hammer.EnableSlowEnemyAdditionalDamage(isSlowEnemyAdditionalDamage);
    hammer.EnableLightningFieldAfterExplosion(_createLightningFieldAfterExplosion,
                                              _lightningFieldDuration + _additionalLightningFieldDuration);
    hammer.EnableWrathLightningOnHit(_createWrathLightningOnHit, _wrathLightningCount);
    hammer.EnableRuptureLaserOnHit(_createRuptureLaserOnHit, _ruptureLaserChance);
    hammer.EnableCreateWrathLightningWhileAttacking(isCreateWrathLightningWhileAttacking);
    hammer.EnableCircularSlashOnEnd(isCircularSlashOnDurationEnd);
    // Clears the charged throw's extras. ThrowChargedHammer sets its own, and its wider strike
    // radius, after this call; the other way round they would be lost.
    hammer.SetChargedThrowEffects(false, 0, 0);
}

// One throw, to its end; false when it never started (no hammer, no target).
engine::Task<bool> ThorController::ThrowHammer(engine::CancelToken token) {
    if (!EnsureHammer()) co_return false;
    BaseEnemyController* target = _currentTarget.Alive();
    // A target that died or left the range is replaced by the nearest enemy, which may be none.
    if (!target || (target->Position() - WorldPosition()).Length() > BaseRange) {
        EnemyRef nearest = GetNearestEnemy();
        target = nearest.Get();
        _currentTarget = EnemyHandle(target);
    }
    if (!target) co_return false;
    _isAttacking = true;
    // A stop during the flight empties the member, so the throw works through its own handle.
    engine::Ref<HammerProjectile> hammer = _hammerProjectile;
    engine::Node* node = hammer->GetNode();
    // Set while the hammer still hangs under Thor, so zero means Thor's position; after the move
    // below it would mean the container's origin.
    node->SetLocalPosition({});
    // Among the pool's objects, where the battle's sweeps of the field find it.
    node->SetParent(_objectPoolManager ? _objectPoolManager->Container() : nullptr, true);
    node->SetActive(true);
    const DamageResult damage = CalculateCurrentDamage(_damageMultiplier, 0, target->Position());
    ConfigureHammer(*hammer);
    const HammerThrowResult thrown =
        co_await hammer->LaunchHammer(engine::Ref<BaseEnemyController>(target), damage).WithCancel(token);
    // A released hammer belongs to its pool again, where another throw may already have it: only
    // the position it reported is used from here on.
    if (thrown.released) {
        _hammerProjectile = {};
    } else if (HammerProjectile* kept = _hammerProjectile.Get()) {
        // Read again after the wait, because the member may have changed during the throw.
        kept->GetNode()->SetActive(false);
        ReleaseHammer();
    }
    // Awaited inside the attack, so the cooldown restarts only after the blast's own waits are
    // over.
    co_await OnRelicHammerExplosion(thrown.endPosition).WithCancel(token);
    co_return true;
}

// The spinning throw of the attack entry, or the charged throw; both close alike. The charged
// throw ends with Thor's own catch, so it hides the hammer and turns back to idle itself.
engine::Task<> ThorController::PerformHammerAttack(uint64_t attackId, engine::CancelToken token,
                                                   bool charged) {
    // Stays false when the throw is cancelled or fails, which skips the cooldown restart and the
    // chip attacks.
    bool thrown = false;
    try {
        thrown = co_await (charged ? ThrowChargedHammer(token) : ThrowHammer(token));
    } catch (const engine::TaskCanceled&) {
        // Stopped or destroyed: the stop has already cleaned up.
    } catch (const std::exception&) {
        // A failed throw leaves the cooldown as the attack entry stamped it.
    }
    // A stop, the unit's destruction or a newer attack owns the flags now.
    if (attackId != _attackId || token.IsCancelled() || IsDestroyed()) co_return;
    if (charged) {
        HideHammer();
        PlayIdle();
    }
    if (thrown) {
        // The cooldown counts from the throw's end, not its launch.
        _lastAttackTime = Now();
        if (charged) IncrementAttackCounter();
        // Not awaited: AttackTarget refuses while _isAttacking is set, so the flags below must
        // clear without waiting for the extra attacks.
        if (IsAlive()) TryTriggerAdditionalAttacks().Forget();
    }
    _isAttacking = false;
    _currentTarget = {};
    // Only the handle is dropped; the throw has already dealt with the hammer's return.
    if (thrown) _hammerProjectile = {};
}

void ThorController::UpdateUnitSpecific() {
    UpdateCharging();
    // Moves the stamp back to speed up the cooldown: at 1.5, a frame of 0.02 s shifts it by 0.01,
    // so 0.03 s count as passed. Time spent attacking or charging gets no such gain.
    if (_cooldownAcceleration > 1 && !_isAttacking && !_isCharging)
        _lastAttackTime -= engine::Time::Delta() * (_cooldownAcceleration - 1);
}

// ---- chip extra attacks ----

bool ThorController::PerformChipExtraAttack() {
    // True means that a living target was found, not that a throw began: AttackTarget ignores the
    // call while Thor attacks or charges.
    EnemyRef target = GetNearestEnemy();
    if (!target || !target->IsAlive()) return false;
    AttackTarget(target.Get());
    return true;
}

engine::Task<> ThorController::TryTriggerAdditionalAttacks() {
    if (!Managers::Instance() || !IsAlive()) co_return;
    co_await unit_pattern::RunChipExtraAttacks(
        engine::Ref<ThorController>(this),
        {{EChipEffectType::AdditionalAttackOnAttack, kAdditionalAttackWaitMs, kAdditionalAttackSpacingMs},
         {EChipEffectType::ThorAdditionalAttackOnHit, kAdditionalAttackOnHitWaitMs, 0}});
}

// ---- stopping ----

// The running attack ends here, not later: its task is cancelled and its hammer goes back to the
// pool, so that nothing of it touches an attack started after the stop.
void ThorController::StopAttackActions() {
    // Raised before the cancelling, so that an attack resumed by it already finds its number
    // stale.
    ++_attackId;
    if (_hasAttackCts) _attackCts->Cancel();
    if (_hasChargingCts) _chargingCts->Cancel();
    _isCharging = false;
    _isAttacking = false;
    _currentTarget = {};
    ClearChargingRefractionLasers();
    ReleaseHammer();
}

void ThorController::OnForceStop() {
    StopAttackActions();
    PlayIdle();
}

// Destroyed with its scene, Thor may outlive the pools: a hammer still with it goes with its node,
// one in flight ends its throw by itself.
void ThorController::Cleanup() {
    ++_attackId;
    if (_hasAttackCts) _attackCts->Cancel();
    if (_hasChargingCts) _chargingCts->Cancel();
    _isCharging = false;
    _isAttacking = false;
    _currentTarget = {};
    _hammerProjectile = {};
    ClearChargingRefractionLasers();
}

// Only into a pool that still stands: its service clears every pool when the battle ends.
void ThorController::ReleaseHammer() {
    HammerProjectile* hammer = _hammerProjectile.Get();
    // Emptied before the return, so a second call finds nothing and can't give the same hammer
    // back twice.
    _hammerProjectile = {};
    if (!hammer) return;
    hammer->GetNode()->SetActive(false);
    if (_objectPoolManager && _objectPoolManager->IsInitialized()) hammer->ReturnToPool();
}

// Hides the hammer but keeps the handle, unlike ReleaseHammer.
void ThorController::HideHammer() {
    if (HammerProjectile* hammer = _hammerProjectile.Get()) hammer->GetNode()->SetActive(false);
}

void ThorController::ResetAllTriggers() {
    if (!_animator) return;
    for (std::string_view trigger :
         {ANIM_ATTACK_START, ANIM_CHARGING, ANIM_THROW_HAMMER, ANIM_CATCH_HAMMER, ANIM_TO_IDLE,
          ANIM_ATTACK_START_FLIP, ANIM_CHARGING_FLIP, ANIM_THROW_HAMMER_FLIP, ANIM_CATCH_HAMMER_FLIP})
        _animator->ResetTrigger(trigger);
}

void ThorController::PlayIdle() {
    if (!_animator) return;
    // Resets come first because the idle trigger is among them; after SetTrigger they would wipe
    // it out.
    ResetAllTriggers();
    // A charge changes the animator's speed, and one stopped midway would otherwise leave it so.
    _animator->speed = 1;
    _animator->SetTrigger(ANIM_TO_IDLE);
}

void ThorController::ActivateUltraEnergyMode() {
    if (IsUltraEnergyMode) return;
    UnitController::ActivateUltraEnergyMode();
    // Checked again because the base call may leave the mode off; the doubling below goes only
    // with a real switch.
    if (!IsUltraEnergyMode) return;
    // Doubles what has gathered so far: 1.25 becomes 2.5, while later card bonuses are added
    // undoubled.
    _explosionRadiusMultiplier *= 2;
    PrepareHitFlashPictures();
}

}  // namespace cb
