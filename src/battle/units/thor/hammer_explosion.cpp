// The hammer's explosion where it caught up with the enemy it touched first, and the card effects
// that ride on a throw: wrath lightning on the first touch and while the hammer is out, and what
// only the charged throw brings (paralysis, mini lightning, bounces on to further enemies).
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/thor_controller.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/scratch_list.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

constexpr const char* kHitSound = "thorhit";
constexpr float kHitSoundPitchLow = 0.9f;
constexpr float kHitSoundPitchHigh = 1.1f;

void PlayHitSound() {
    AudioUtils::RequestPlaySFX(kHitSound, 1.0f,
                               engine::Random::Global().Range(kHitSoundPitchLow, kHitSoundPitchHigh));
}

}  // namespace

void HammerProjectile::SetOuterDamageReduction(bool enabled, float reductionPercent) {
    _hasOuterDamageReduction = enabled;
    _outerDamageReduction = reductionPercent / 100;
}

void HammerProjectile::EnableLightningFieldAfterExplosion(bool enabled, float duration) {
    _createLightningFieldAfterExplosion = enabled;
    _lightningFieldDuration = duration;
}

void HammerProjectile::EnableWrathLightningOnHit(bool enabled, int32_t count) {
    _createWrathLightningOnHit = enabled;
    _wrathLightningCount = count;
}

void HammerProjectile::EnableRuptureLaserOnHit(bool enabled, float chance) {
    _createRuptureLaserOnHit = enabled;
    _ruptureLaserChance = chance;
}

void HammerProjectile::SetChargedThrowEffects(bool paralysis, int32_t miniLightningCount, int32_t bounces) {
    _paralysisOnStrike = paralysis;
    _miniLightningCount = miniLightningCount;
    _bounceCount = bounces;
}

// One hit on every enemy within the strike radius, one after another, each once its hit effect is
// up; the outer ring takes less when that card is on.
engine::Task<> HammerProjectile::ProcessExplosion() {
    _currentState = EHammerState::Exploding;
    const float radius = StrikeRadius();
    const engine::Vec2 center = GetNode()->Position();
    const std::vector<EnemyHandle> candidates = EnemiesToStrike(center, radius);
    const uint64_t life = _life;
    int32_t hitCount = 0;
    for (const EnemyHandle& handle : candidates) {
        ThorController* owner = _ownerThor.Get();
        if (life != _life || !owner) co_return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy || enemy->IsOpponent != owner->IsOpponent || StruckAlready(enemy)) continue;
        const engine::Vec2 at = enemy->Position();
        const float damage = Strike(*owner, handle, *enemy, at, center);
        ++hitCount;
        if (life != _life) co_return;
        if (_paralysisOnStrike) Paralyse(handle, damage, owner);
        if (_effectManager) {
            EffectManager::EffectRef effect =
                co_await _effectManager->PlayEffectAsync(EEffectType::VFX_Thor_Hit, at, {});
            if (effect)
                effect->GetNode()->SetLocalScale(effect->GetNode()->LocalScale() *
                                                 _explosionRadiusMultiplier);
            if (life != _life) co_return;
        }
        PlayHitSound();
    }
    if (hitCount > 0)
        if (ThorController* thor = _ownerThor.Get()) thor->NotifyHammerMainHit(center);
    ApplyStrikeExtras(center);
    co_await PlayExplosionEffect(center, radius);
}

float HammerProjectile::StrikeRadius() const {
    const ThorController* owner = _ownerThor.Get();
    return _explosionRadiusMultiplier * _explosionRadius * (owner ? owner->DamageRadius() : 1.0f);
}

// Handles first: a kill may spawn, split and query again.
std::vector<EnemyHandle> HammerProjectile::EnemiesToStrike(engine::Vec2 center, float radius) const {
    engine::ScratchList<engine::ColliderId> found;
    engine::Physics::World().OverlapCircle(center, radius, {_enemyLayerMask}, *found);
    // The strikes' list is the blast's own, kept while its hits follow one another.
    std::vector<EnemyHandle> candidates;
    candidates.reserve(found->size());
    for (engine::ColliderId id : *found)
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) candidates.emplace_back(enemy);
    return candidates;
}

bool HammerProjectile::StruckAlready(const BaseEnemyController* enemy) const {
    return std::any_of(_hitEnemies.begin(), _hitEnemies.end(),
                       [&](const EnemyHandle& hit) { return hit.Is(enemy); });
}

// The hit itself: the owner's current damage, less on the outer ring when that card is on. Returns
// the damage dealt.
float HammerProjectile::Strike(ThorController& owner, const EnemyHandle& handle, BaseEnemyController& enemy,
                               engine::Vec2 at, engine::Vec2 center) {
    const DamageResult result = owner.CalculateCurrentDamage(owner.DamageMultiplier(), 0, at);
    float damage = result.finalDamage;
    if (_hasOuterDamageReduction && (at - center).Length() > _explosionRadius)
        damage *= 1 - _outerDamageReduction;
    accumulatedEffectiveDamage += std::min(damage, enemy.CurrentHealth);
    _hitEnemies.push_back(handle);
    enemy.TakeDamage(damage, owner.UnitRace(), result.isCritical, owner.UnitType(), center);
    return damage;
}

// The charged throw's paralysis, on an enemy that lived through the strike.
void HammerProjectile::Paralyse(const EnemyHandle& handle, float damage, ThorController* owner) {
    if (BaseEnemyController* still = handle.Alive())
        still->ApplyDebuff(EDebuffType::Paralysis, 1, 1, damage, engine::Ref<UnitController>(owner),
                           std::nullopt, 1);
}

// The charged throw's mini lightning: the Templer of Thor's side drops its small storms here.
void HammerProjectile::ApplyStrikeExtras(engine::Vec2 center) {
    for (int32_t i = 0; i < _miniLightningCount; ++i)
        if (ThorController* thor = _ownerThor.Get()) thor->CreateMiniLightning(center);
}

// The charged throw strikes on: each bounce flies to the nearest enemy that no strike of this
// throw has hit yet and strikes again there; the spin follows where the last bounce ended.
engine::Task<> HammerProjectile::BounceOn(uint64_t life) {
    for (int32_t i = 0; i < _bounceCount; ++i) {
        BaseEnemyController* next = NextBounceTarget();
        if (!next) co_return;
        co_await FlyToEnemy(EnemyHandle(next));
        if (life != _life) co_return;
        co_await ProcessExplosion();
        if (life != _life) co_return;
    }
}

BaseEnemyController* HammerProjectile::NextBounceTarget() {
    const engine::Vec2 from = GetNode()->Position();
    BaseEnemyController* nearest = nullptr;
    float nearestDistance = 0;
    engine::ScratchList<EnemyHandle> inRange;
    GetEnemiesInRange(from, kBounceSearchRadius, *inRange);
    for (const EnemyHandle& handle : *inRange) {
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy || StruckAlready(enemy)) continue;
        const float d = (enemy->Position() - from).LengthSquared();
        if (!nearest || d < nearestDistance) {
            nearest = enemy;
            nearestDistance = d;
        }
    }
    return nearest;
}

// Follows the enemy until the hammer is on it; an enemy that dies on the way leaves the hammer
// where it is.
engine::Task<> HammerProjectile::FlyToEnemy(EnemyHandle enemy) {
    engine::CancelToken token = RenewMovement();
    float elapsed = 0;
    try {
        while (elapsed < kMaxBounceFlightSeconds && !token.IsCancelled()) {
            BaseEnemyController* target = enemy.Alive();
            if (!target) co_return;
            const engine::Vec2 at = GetNode()->Position();
            const engine::Vec2 to = target->Position() - at;
            const float step = _moveSpeed * engine::Time::Delta();
            if (to.Length() <= step) {
                GetNode()->SetPosition(target->Position());
                co_return;
            }
            GetNode()->SetPosition(at + to * (step / to.Length()));
            elapsed += engine::Time::Delta();
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> HammerProjectile::PlayExplosionEffect(engine::Vec2 position, float radius) {
    if (!_effectManager) co_return;
    try {
        EffectManager::EffectRef effect =
            co_await _effectManager->PlayEffectAsync(EEffectType::VFX_Thor_Hit, position, {});
        if (effect && _explosionRadius > 0) effect->GetNode()->SetLocalScale(radius / _explosionRadius);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception&) {
        // A missing explosion picture never stops the throw.
    }
}

// Up to the count of distinct enemies within reach, picked at random, each sent a bolt.
void HammerProjectile::CreateWrathLightningWhenHit() {
    if (!_createWrathLightningOnHit || _wrathLightningCount <= 0) return;
    ThorController* owner = _ownerThor.Get();
    if (!owner) return;
    const engine::Vec2 from = GetNode()->Position();
    engine::ScratchList<EnemyHandle> candidates, picked;
    GetEnemiesInRange(from, kWrathLightningOnHitRadius, *candidates);
    while (!candidates->empty() && static_cast<int32_t>(picked->size()) < _wrathLightningCount) {
        const int index = engine::Random::Global().Range(0, static_cast<int>(candidates->size()));
        picked->push_back((*candidates)[static_cast<size_t>(index)]);
        candidates->erase(candidates->begin() + index);
    }
    for (const EnemyHandle& handle : *picked) {
        owner = _ownerThor.Get();
        if (!owner) return;
        if (BaseEnemyController* enemy = handle.Alive()) owner->CreateWrathLightningToTarget(from, enemy);
    }
}

void HammerProjectile::CreateWrathLightningWhenAttacking() {
    if (_currentState != EHammerState::Flying && _currentState != EHammerState::Exploding) return;
    ThorController* owner = _ownerThor.Get();
    if (!owner || !isCreateWrathLightningWhileAttacking) return;
    const float now = Now();
    if (now - lastWrathLightningTime < kWrathLightningWhileAttackingPeriod) return;
    const engine::Vec2 from = GetNode()->Position();
    owner->CreateWrathLightningAtPosition(from);
    owner->CreateWrathLightningAtPosition(from);
    lastWrathLightningTime = now;
}

}  // namespace cb
