/*
 * Flies a pooled star from launch to release. A launch stores the source and the kind of star,
 * turns it and starts its lifetime wait; Update then either steps towards the target or hands over
 * to the straight flight, which scans the detected enemies after each step. A homing star whose
 * enemy dies changes to straight flight in mid-air. A strike deals damage, may take small stars
 * from the pool and plays the effect, and ends in DestroyShuriken unless the star pierces. The
 * _isActive flag guards the whole path, so OnSpawn must precede a launch and a launch must precede
 * any movement.
 */
#include "battle/units/ninja/shuriken_projectile.h"

#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/family/trail_look.h"
#include "core/data/balance_value_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ShurikenProjectile);

namespace {

// The square of a length of 0.00001, because FaceAlong compares squared lengths and so needs no
// root.
constexpr float kFacingEpsilonSqr = 1e-10f;

// Tests the end of the step first, then the path between both ends, so that a long frame cannot
// carry a star over its enemy. At speed 10 a frame of 0.1 s moves it 1 unit: from 0.5 before the
// enemy to 0.5 beyond, outside a radius of 0.3 at both ends although it went straight through.
bool Passed(engine::Vec2 from, engine::Vec2 to, engine::Vec2 target, float radius) {
    return (target - to).Length() <= radius ||
           ProjectileCollisionHelper::DidPassThrough(from, to, target, radius);
}

bool Usable(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

// Copies the template parts alone. Target, source, struck enemies, lifetime source and trail list
// start at their defaults, so a copy made from a star in flight is not itself in flight and
// gathers its own trails in Awake.
ShurikenProjectile::ShurikenProjectile(const ShurikenProjectile& other)
    : PooledObject<ShurikenProjectile>(other),
      _moveSpeed(other._moveSpeed),
      _lifeTime(other._lifeTime),
      _hitDistance(other._hitDistance),
      _trailTime(other._trailTime),
      _trailWidth(other._trailWidth),
      _trailColor(other._trailColor) {}

void ShurikenProjectile::Awake() {
    PooledObject::Awake();
    // The trails have to be collected before the look is applied, as the look goes to the
    // collected list.
    CollectTrails(*GetNode(), _trailRenderers);
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(_trailRenderers);
}

void ShurikenProjectile::FaceAlong(engine::Vec2 direction) {
    if (direction.LengthSquared() < kFacingEpsilonSqr) return;
    // The star's picture points up at rotation 0, while atan2 measures from the right, hence the
    // quarter turn taken off: direction (0, 1) gives 0 and (1, 0) gives minus 90 degrees. A
    // direction too short to have an angle leaves the rotation as it was.
    GetNode()->SetRotation(std::atan2(direction.y, direction.x) - std::numbers::pi_v<float> / 2);
}

// Starts a homing flight. The struck list is not needed here, since a homing star ends at its
// first strike; Update clears it if the flight turns straight.
void ShurikenProjectile::LaunchShuriken(engine::Vec2 start, BaseEnemyController* target, EShurikenType type,
                                        float splitChance, UnitController* sourceUnit) {
    GetNode()->SetPosition(start);
    _target = EnemyRef(target);
    _sourceUnit = engine::Ref<UnitController>(sourceUnit);
    _sourceIsOpponent = sourceUnit && sourceUnit->IsOpponent;
    _shurikenType = type;
    _splitChance = splitChance;
    _ninjaController = engine::Ref<NinjaController>(dynamic_cast<NinjaController*>(sourceUnit));
    // Set before the target is checked: DestroyShuriken does nothing for an inactive star, so a
    // star launched at a dead or null enemy would otherwise stay out of its pool.
    _isActive = true;
    _isDirectional = false;
    _shouldPenetrateOnDirectional = false;
    ShowAsType();
    if (!Usable(target)) {
        DestroyShuriken();
        return;
    }
    FaceAlong(target->Position() - start);
    StartLifetime();
}

void ShurikenProjectile::LaunchShurikenDirectional(engine::Vec2 start, engine::Vec2 direction,
                                                   EShurikenType type, float splitChance,
                                                   UnitController* sourceUnit, bool shouldPenetrate) {
    GetNode()->SetPosition(start);
    // A zero direction has no heading and would leave the star hanging in place, so it flies up
    // instead.
    _direction = direction == engine::Vec2{} ? engine::Vec2{0, 1} : UnitOrZero(direction);
    _sourceUnit = engine::Ref<UnitController>(sourceUnit);
    _sourceIsOpponent = sourceUnit && sourceUnit->IsOpponent;
    _shurikenType = type;
    // Callers may pass more than a whole chance: a split bonus of 150 percent arrives as 1.5 and
    // is held at 1.
    _splitChance = std::clamp(splitChance, 0.0f, 1.0f);
    _ninjaController = engine::Ref<NinjaController>(dynamic_cast<NinjaController*>(sourceUnit));
    _target = {};
    _isActive = true;
    _isDirectional = true;
    _shouldPenetrateOnDirectional = shouldPenetrate;
    _hitEnemies.clear();
    ShowAsType();
    FaceAlong(_direction);
    StartLifetime();
}

// Small stars share the normal star's template and are drawn smaller.
void ShurikenProjectile::ShowAsType() {
    // Set at each launch, normal stars included, because a reused object may still have the 0.6
    // scale of a small star.
    GetNode()->SetLocalScale(_shurikenType == EShurikenType::Small ? kSmallStarScale : 1.0f);
}

void ShurikenProjectile::StartLifetime() {
    // The order matters: cancelling ends the earlier wait, and the renewed source supplies a token
    // that is not cancelled yet. A token taken before the renewal would end the new wait at once.
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    StartLifetimeAsync(_lifetimeCts->Token()).Forget();
}

// The token is replaced at every launch, so the wait of an earlier flight cannot end this one.
engine::Task<> ShurikenProjectile::StartLifetimeAsync(engine::CancelToken token) {
    try {
        // The default lifetime of 3 seconds waits 3000 ms.
        co_await engine::DelayMs(engine::WholeMilliseconds(_lifeTime), token);
    } catch (const engine::TaskCanceled&) {
        // Cancelling is the normal end of this wait when the star strikes or is launched again, so
        // it returns without touching the star.
        co_return;
    }
    if (_isActive) DestroyShuriken();
}

void ShurikenProjectile::Update() {
    if (!_isActive) return;
    if (_isDirectional) {
        UpdateDirectionalMovement();
        return;
    }
    BaseEnemyController* target = _target.Get();
    // An empty reference means that the enemy object no longer exists, so there is no position
    // left to head for and the star ends here.
    if (!target) {
        DestroyShuriken();
        return;
    }
    engine::Node* node = GetNode();
    // A dead or pooled enemy can still be a live object behind a valid reference, so these states
    // need their own tests beside the null test above.
    if (!target->IsAlive() || target->IsInPool() || target->IsBeingDestroyed()) {
        // Its enemy is gone: it flies on the way it was heading and strikes what it meets.
        engine::Vec2 heading = UnitOrZero(target->Position() - node->Position());
        if (heading == engine::Vec2{}) heading = engine::Vec2{1, 0}.Rotated(node->Rotation());
        _direction = heading;
        _shouldPenetrateOnDirectional = false;
        _isDirectional = true;
        _target = {};
        _hitEnemies.clear();
        return;
    }
    const engine::Vec2 from = node->Position();
    const engine::Vec2 heading = UnitOrZero(target->Position() - from);
    node->SetPosition(from + heading * (_moveSpeed * engine::Time::Delta()));
    FaceAlong(heading);
    const engine::Vec2 to = node->Position();
    // Tested against the whole step just made, since the star may have moved past the enemy within
    // it.
    if (Passed(from, to, target->Position(), _hitDistance)) OnHitEnemy(target);
}

void ShurikenProjectile::UpdateDirectionalMovement() {
    engine::Node* node = GetNode();
    const engine::Vec2 from = node->Position();
    node->SetPosition(from + _direction * (_moveSpeed * engine::Time::Delta()));
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, _sourceUnit ? _sourceIsOpponent : false,
                                                 &_factionScanBuffer);
    // The walk runs over its own copy, so that a strike whose consequences refill or change the
    // member buffer cannot invalidate the loop.
    const std::vector<EnemyRef> scan = _factionScanBuffer;
    const engine::Vec2 to = node->Position();
    for (const EnemyRef& ref : scan) {
        BaseEnemyController* enemy = ref.Get();
        if (!Usable(enemy)) continue;
        if (HasStruck(enemy) || !Passed(from, to, enemy->Position(), _hitDistance)) continue;
        // No balance values means no strike: the enemy is not recorded, and the star flies on and
        // may try it again next frame.
        if (!StrikeInPassing(enemy, to)) return;
        // Without this record a piercing star would strike the same enemy frame after frame.
        // Crossing a hit circle of radius 0.3 at speed 10 takes 0.06 s, about four frames at 60
        // per second.
        _hitEnemies.emplace_back(ref, enemy->SpawnVersion());
        PlayHitEffect();
        if (_shurikenType == EShurikenType::Normal) CreateSplitShurikens(to);
        // A piercing star has split by now if it is normal, and goes on to the next enemy in the
        // scan; the relic explosion and the release below are for stars that stop.
        if (_shouldPenetrateOnDirectional) continue;
        if (_shurikenType == EShurikenType::Normal)
            if (NinjaController* ninja = _ninjaController.Get()) ninja->ApplyRelicShurikenExplosion(to);
        DestroyShuriken();
        // The star is back in its pool after the release, so the walk must not go on with it.
        return;
    }
}

// Whether the shuriken struck this enemy in this life of it already.
bool ShurikenProjectile::HasStruck(const BaseEnemyController* enemy) const {
    // Compares the spawn version too, so an enemy that came back from its pool counts as a new one
    // and can be struck.
    return HoldsInThisLife(_hitEnemies, enemy);
}

// The straight flight's damage to an enemy it passes, by the factor of its kind of shuriken; false
// without the balance values, which ends the frame's walk.
bool ShurikenProjectile::StrikeInPassing(BaseEnemyController* enemy, engine::Vec2 to) {
    UnitController* source = _sourceUnit.Get();
    // With the source unit gone the strike deals no damage but still counts, so the star is used
    // up as usual.
    if (!source) return true;
    auto balance = Managers::Find<BalanceValueManager>();
    if (!balance) return false;
    const float factor =
        balance->GetValue(_shurikenType == EShurikenType::Normal ? NinjaController::kNormalStraightFactorId
                                                                 : NinjaController::kSmallStraightFactorId);
    if (NinjaController* ninja = _ninjaController.Get()) {
        const DamageResult result =
            ninja->CalculateCurrentDamage(ninja->DamageMultiplier(), 0, enemy->Position());
        enemy->TakeDamage(result.finalDamage * factor, source->UnitRace(), result.isCritical,
                          source->UnitType(), to);
    }
    return true;
}

void ShurikenProjectile::OnHitEnemy(BaseEnemyController* enemy) {
    if (!_isActive) return;
    // Taken before the damage is dealt, so the later steps work from the place of impact.
    const engine::Vec2 here = GetNode()->Position();
    UnitController* source = _sourceUnit.Get();
    if (NinjaController* ninja = _ninjaController.Get(); source && ninja && Usable(enemy)) {
        const DamageResult result =
            ninja->CalculateCurrentDamage(ninja->DamageMultiplier(), 0, enemy->Position());
        const float share = _shurikenType == EShurikenType::Normal ? NinjaController::kHomingNormalShare
                                                                   : NinjaController::kHomingSmallShare;
        enemy->TakeDamage(result.finalDamage * share, source->UnitRace(), result.isCritical,
                          source->UnitType(), here);
    }
    // Splitting comes before the release: this star is still out of the pool and cannot be handed
    // out as one of its own small stars.
    if (_shurikenType == EShurikenType::Normal) CreateSplitShurikens(enemy ? enemy->Position() : here);
    PlayHitEffect();
    if (_shurikenType == EShurikenType::Normal)
        if (NinjaController* ninja = _ninjaController.Get()) ninja->ApplyRelicShurikenExplosion(here);
    DestroyShuriken();
}

// Small stars come from the Shade's own star template: a pool keyed by this very star would grow
// one pool per star object.
void ShurikenProjectile::CreateSplitShurikens(engine::Vec2 position) {
    NinjaController* ninja = _ninjaController.Get();
    // A chance of zero or less means no split at all, not even the pair.
    if (!_sourceUnit || _splitChance <= 0) return;
    auto pools = Managers::Find<ObjectPoolManager>();
    ShurikenProjectile* starTemplate = ninja ? ninja->ShurikenTemplate() : nullptr;
    if (!pools || !starTemplate) return;
    ObjectPool<ShurikenProjectile>* pool = pools->GetPool(starTemplate);
    if (!pool) return;
    const float smallSplit = ninja ? ninja->AllShurikenSplitBonus() / 100 : 0;
    // Any chance above zero yields at least two stars; the roll only decides on four. At 0.25
    // about one strike in four gives four stars and the others two.
    const int count = engine::Random::Global().Value() < _splitChance ? 4 : 2;
    for (int i = 0; i < count; ++i) try {
            if (ShurikenProjectile* small = pool->Get())
                small->LaunchShurikenDirectional(position, GetRandomUpperHemisphereDirection(),
                                                 EShurikenType::Small, smallSplit, _sourceUnit.Get(), false);
        } catch (const std::exception&) {
            // One star that cannot be thrown leaves the others.
        }
}

engine::Vec2 ShurikenProjectile::GetRandomUpperHemisphereDirection() {
    // The angle is measured from straight up, so sine gives x and cosine y: 0 degrees is (0, 1),
    // 90 is (1, 0) and minus 90 is (-1, 0). The stars thus fan out over the upper half.
    const float angle = engine::RadiansOf(engine::Random::Global().Range(-90.0f, 90.0f));
    return UnitOrZero({std::sin(angle), std::cos(angle)});
}

void ShurikenProjectile::PlayHitEffect() {
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Shuriken_Hit, GetNode()->Position());
}

void ShurikenProjectile::DestroyShuriken() {
    if (!_isActive) return;
    // Cleared first, so that a second call, or a lifetime wait ending now, finds the star inactive
    // and cannot release it twice.
    _isActive = false;
    _lifetimeCts->Cancel();
    ReleasePool();
}

// Wipes the last flight and leaves the star inactive until a launch. The kind of star and the
// opponent flag are not reset here because both launches set them.
void ShurikenProjectile::OnSpawn() {
    _isActive = false;
    _splitChance = 0;
    _target = {};
    _sourceUnit = {};
    _ninjaController = {};
    _isDirectional = false;
    _shouldPenetrateOnDirectional = false;
    _direction = {};
    _hitEnemies.clear();
    GetNode()->SetLocalRotation(0);
    for (auto& trail : _trailRenderers)
        if (trail) {
            trail->SetEnabled(false);
            // Drops the points of the last flight, which would otherwise show as a streak from the
            // place where the star vanished.
            trail->Clear();
            trail->SetEnabled(true);
        }
}

// Cancels here as well, for a release that did not come through DestroyShuriken, and leaves a
// fresh source behind for the next life.
void ShurikenProjectile::OnDespawn() {
    _isActive = false;
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    _target = {};
}

// The lifetime wait reads members when it ends normally; cancelled, it returns without using the
// destroyed star.
void ShurikenProjectile::OnDestroy() { _lifetimeCts->Cancel(); }

}  // namespace cb
