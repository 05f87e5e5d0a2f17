// Thor's second attack, the charge and throw. The battle loop never starts it: the attack entry
// always runs the spinning throw. A charge winds up, sends bolts and keeps refraction lasers while
// it lasts, then throws the hammer with what only this throw carries (bounces, paralysis, mini
// lightning, a strike that grows with the charge), the multi-attack skin skill's extra hammers
// beside it, and ends with the catch, the cooldown and the chip extra attacks.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/thor_controller.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/values/stable_sort.h"

namespace cb {

void ThorController::PlayTrigger(std::string_view normal, std::string_view flipped) {
    if (!_animator) return;
    _animator->SetTrigger(_isFacingRight ? normal : flipped);
}

engine::Task<> ThorController::StartCharging(engine::Ref<BaseEnemyController> target) {
    if (_isAttacking || _isCharging || !target || !target->IsAlive()) co_return;
    _currentTarget = EnemyHandle(target.Get());
    _chargingWrathLightningCount = 0;
    _isCharging = true;
    _chargingStartTime = Now();
    _lastChargingWrathLightningTime = _chargingStartTime;
    if (_hasChargingCts) _chargingCts->Cancel();
    _chargingCts.Renew();
    _hasChargingCts = true;
    const engine::CancelToken token = _chargingCts->Token();
    const uint64_t attackId = ++_attackId;
    const float chargeSeconds = std::max(0.0f, 1 + _additionalChargingTime);
    try {
        PlayTrigger(ANIM_ATTACK_START, ANIM_ATTACK_START_FLIP);
        co_await engine::DelayMs(kAttackStartMs, token);
        if (_animator) {
            _animator->speed = chargeSeconds > 0 ? 1 / chargeSeconds : 1;
            PlayTrigger(ANIM_CHARGING, ANIM_CHARGING_FLIP);
        }
        if (_createRefractionLaserWhileCharging && _refractionLaserCount >= 1)
            CreateRefractionLasers().Forget();
        co_await engine::DelayMs(engine::WholeMilliseconds(chargeSeconds), token);
    } catch (const engine::TaskCanceled&) {
        // Stopped while charging: the stop has cleaned up.
        co_return;
    }
    if (attackId != _attackId || IsDestroyed()) co_return;
    EndCharging();
    if (_animator) _animator->speed = 1;
    co_await ExecuteHammerAttack(attackId);
}

// The charge's closing step: its lasers go, its bolts stop.
void ThorController::EndCharging() {
    _isCharging = false;
    ClearChargingRefractionLasers();
}

// While a charge runs: a bolt from Thor now and then, and the refraction lasers kept full.
void ThorController::UpdateCharging() {
    if (!_isCharging) return;
    const float now = Now();
    if (_createWrathLightningWhileCharging &&
        _chargingWrathLightningCount < _maxWrathLightningWhileCharging &&
        now - _lastChargingWrathLightningTime >= kChargingWrathLightningPeriod) {
        _lastChargingWrathLightningTime = now;
        ++_chargingWrathLightningCount;
        CreateWrathLightning(WorldPosition(), {}, false);
    }
    UpdateChargingRefraction();
}

BaseEnemyController* ThorController::AcquireTarget() {
    BaseEnemyController* target = _currentTarget.Alive();
    if (!target || (target->Position() - WorldPosition()).Length() > BaseRange) {
        EnemyRef nearest = GetNearestEnemy();
        target = nearest.Get();
        _currentTarget = EnemyHandle(target);
    }
    return target;
}

engine::Task<> ThorController::ExecuteHammerAttack(uint64_t attackId) {
    if (_hasAttackCts) _attackCts->Cancel();
    _attackCts.Renew();
    _hasAttackCts = true;
    co_await PerformHammerAttack(attackId, _attackCts->Token(), true);
}

float ThorController::ChargedStrikeRadiusMultiplier() const {
    float strikeRadius = ThrownStrikeRadiusMultiplier();
    if (_chargingTimeBasedExplosion)
        strikeRadius *= 1 + kChargeRadiusPerSecond * (1 + _additionalChargingTime);
    return strikeRadius;
}

// The hit flash is drawn at sizes that the cards and the unit's radii set: on each enemy a strike
// hits, over the strike, and over a circular slash (twice the hammer's size). Its glow, up to some
// 500,000 pixels, is made when those are set, not a band a frame in the frames of the first strikes.
// A strike's sizes are the spinning throw's (the attack the battle plays) and, once the charge
// grows it, a charged throw's too.
void ThorController::PrepareHitFlashPictures() const {
    if (!_effectManager) return;
    const float thrown = ThrownStrikeRadiusMultiplier(), charged = ChargedStrikeRadiusMultiplier();
    const float slash = isCircularSlashOnDurationEnd ? (BaseHammerSize() + attackRadiusMultiplier) * 2 : 0;
    const float charge = charged != thrown ? charged : 0;
    for (const float scale : {thrown, thrown * _damageRadius, charge, charge * _damageRadius, slash})
        if (scale > 0) _effectManager->PreparePictures(EEffectType::VFX_Thor_Hit, {scale, scale});
}

engine::Task<bool> ThorController::ThrowChargedHammer(engine::CancelToken token) {
    if (!EnsureHammer()) co_return false;
    BaseEnemyController* target = AcquireTarget();
    if (!target) co_return false;
    _isAttacking = true;
    engine::Ref<HammerProjectile> hammer = _hammerProjectile;
    hammer->GetNode()->SetLocalPosition({});
    const float strikeRadius = ChargedStrikeRadiusMultiplier();
    PlayTrigger(ANIM_THROW_HAMMER, ANIM_THROW_HAMMER_FLIP);
    co_await engine::DelayMs(kThrowHammerMs, token);
    target = AcquireTarget();
    if (!target || !hammer) co_return false;

    engine::Node* node = hammer->GetNode();
    node->SetParent(_objectPoolManager ? _objectPoolManager->Container() : nullptr, true);
    node->SetActive(true);
    const DamageResult damage = CalculateCurrentDamage(_damageMultiplier, 0, target->Position());
    ConfigureHammer(*hammer);
    hammer->SetExplosionRadiusMultiplier(strikeRadius);
    hammer->SetChargedThrowEffects(
        _paralysisDebuffEnabled, _createMiniLightningOnAttack ? _miniLightningCount : 0, _additionalBounces);
    std::vector<engine::Task<HammerThrowResult>> throws;
    throws.push_back(hammer->LaunchHammer(engine::Ref<BaseEnemyController>(target), damage));
    for (engine::Task<HammerThrowResult>& extra : ThrowExtraHammers(target))
        throws.push_back(std::move(extra));
    const std::vector<HammerThrowResult> ends = co_await engine::WhenAll(std::move(throws)).WithCancel(token);
    // A released hammer belongs to its pool again: only what it reported is used from here on.
    if (ends.front().released) {
        _hammerProjectile = {};
    } else {
        ReleaseHammer();
    }
    PlayTrigger(ANIM_CATCH_HAMMER, ANIM_CATCH_HAMMER_FLIP);
    co_await engine::DelayMs(kCatchHammerMs, token);
    co_return true;
}

// Every fourth charged throw of the multi-attack skin skill: one more hammer at each of the
// nearest enemies that no hammer of this throw is sent at, from the other hand.
std::vector<engine::Task<HammerThrowResult>> ThorController::ThrowExtraHammers(
    BaseEnemyController* mainTarget) {
    std::vector<engine::Task<HammerThrowResult>> throws;
    if (!_hasMultiAttackSkill || _multiAttackExtraCount < 1 || _thorAttackCounter != kMultiAttackEvery - 1)
        return throws;
    HammerProjectile* templateHammer =
        _extraHammerTemplate ? _extraHammerTemplate.Get() : _hammerTemplate.Get();
    if (!templateHammer || !_objectPoolManager) return throws;
    ObjectPool<HammerProjectile>* pool = _objectPoolManager->GetPool(templateHammer);
    if (!pool) return throws;
    const engine::Vec2 start =
        GetNode()->TransformPoint(_isFacingRight ? _hammerStartPositionNormal : _hammerStartPositionFlipped);
    std::vector<EnemyHandle> candidates;
    for (const EnemyRef& ref : GetFieldAliveEnemies())
        if (BaseEnemyController* enemy = ref.Get(); enemy && enemy->IsAlive() && enemy != mainTarget)
            candidates.emplace_back(enemy);
    const engine::Vec2 here = WorldPosition();
    engine::StableSort(candidates, [&](const EnemyHandle& a, const EnemyHandle& b) {
        return (a.Get()->Position() - here).LengthSquared() < (b.Get()->Position() - here).LengthSquared();
    });
    const size_t count = std::min(candidates.size(), static_cast<size_t>(_multiAttackExtraCount));
    for (size_t i = 0; i < count; ++i) {
        BaseEnemyController* enemy = candidates[i].Alive();
        HammerProjectile* extra = enemy ? pool->Get() : nullptr;
        if (!extra) continue;
        extra->GetNode()->SetPosition(start);
        extra->Initialize(this);
        ConfigureHammer(*extra);
        extra->AimNextThrow(enemy->Position() - start);
        extra->GetNode()->SetActive(true);
        const DamageResult damage = CalculateCurrentDamage(_damageMultiplier, 0, enemy->Position());
        throws.push_back(extra->LaunchHammer(engine::Ref<BaseEnemyController>(enemy), damage));
    }
    return throws;
}

void ThorController::IncrementAttackCounter() {
    if (!_hasMultiAttackSkill) return;
    _thorAttackCounter = (_thorAttackCounter + 1) % kMultiAttackEvery;
}

void ThorController::OnThrowHammerEvent() {
    if (_hammerLaunchTcs) _hammerLaunchTcs->TrySetResult();
}

}  // namespace cb
