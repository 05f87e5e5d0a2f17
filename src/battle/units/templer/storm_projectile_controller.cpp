/*
 * Moves a storm in a straight line each frame, tests the stretch just covered for an enemy, and
 * turns a strike into damage, card options and either a bounce or the end of the flight. OnSpawn
 * wipes the state of the last flight, an initialiser then sets owner, speed and direction, and the
 * option setters come last. Update leads through CheckCollisions to HitEnemy, which runs Strike,
 * ApplyHitOptions and the bounce in that order. _hitEnemies keeps a flight from striking the same
 * life of an enemy twice, and _scanBuffer is shared by every enemy scan. Delayed hits run as tasks
 * that carry their own references, since the pooled storm may be reused before they finish.
 */
#include "battle/units/templer/storm_projectile_controller.h"

#include <cmath>
#include <limits>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/templer/move_reach.h"
#include "battle/units/templer/projectile_effect_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(StormProjectileController, "_radiationTrailVisual");

namespace {

constexpr const char* kHitSound = "TemplerHit";

// Accepts null, so the result of a Ref's Get() can be passed in directly.
bool Usable(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

// Copies the template fields alone. Flight state starts from the header's defaults, and
// _trailRenderers starts empty so that Awake fills it from the copy's own node instead of sharing
// the source's trails.
StormProjectileController::StormProjectileController(const StormProjectileController& other)
    : PooledObject<StormProjectileController>(other),
      _maxLifetime(other._maxLifetime),
      _radiationTrailVisual(other._radiationTrailVisual),
      _trailTime(other._trailTime),
      _trailWidth(other._trailWidth),
      _trailColor(other._trailColor) {}

void StormProjectileController::Awake() {
    PooledObject::Awake();
    // Hidden until EnableRadiationTrailOnPath shows it; OnSpawn, OnDespawn and DestroyProjectile
    // hide it again.
    if (_radiationTrailVisual) _radiationTrailVisual->SetActive(false);
    CollectTrails(*GetNode(), _trailRenderers);
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(_trailRenderers);
    if (auto stages = Managers::Find<StageManager>()) _is360Mode = stages->Is360AttackModeEnabled;
    _spawnTime = Now();
}

BaseEnemyController* StormProjectileController::Target() const { return _target.Get(); }

void StormProjectileController::CommonInitialize(BaseEnemyController* target, float speed,
                                                 int32_t bounceCount, float bounceRange,
                                                 TemplerController* templerController, engine::Node* effect,
                                                 EUnitRaceType unitRace) {
    // The launcher has already moved the storm to its start, so trail points from before that move
    // are dropped rather than drawn as a streak to the new place.
    ClearTrails();
    _target = engine::Ref<BaseEnemyController>(target);
    _currentMoveSpeed = speed;
    // Both start equal; their difference later tells how many bounces the storm has made, which
    // Strike uses for the chain bonus.
    _remainingBounces = _maxBounces = bounceCount;
    _bounceRange = bounceRange;
    _templerController = engine::Ref<TemplerController>(templerController);
    _currentEffect = engine::Ref<engine::Node>(effect);
    // Restarts the clock that OnSpawn set, so the lifetime counts from the launch.
    _spawnTime = Now();
    _unitRace = unitRace;
    _effectManager = Managers::Find<EffectManager>();
    if (auto stages = Managers::Find<StageManager>()) _is360Mode = stages->Is360AttackModeEnabled;
}

void StormProjectileController::Initialize(BaseEnemyController* target, float speed, int32_t bounceCount,
                                           float bounceRange, TemplerController* templerController,
                                           engine::Node* effect, EUnitRaceType unitRace) {
    // Must come before the direction is chosen, which reads the target and the 360 mode set here.
    CommonInitialize(target, speed, bounceCount, bounceRange, templerController, effect, unitRace);
    _isPhantom = false;
    _isMiniStorm = false;
    ChooseLaunchDirection();
}

void StormProjectileController::InitializeAsPhantom(BaseEnemyController* target, float speed,
                                                    int32_t bounceCount, float bounceRange,
                                                    TemplerController* templerController,
                                                    engine::Node* effect, EUnitRaceType unitRace) {
    CommonInitialize(target, speed, bounceCount, bounceRange, templerController, effect, unitRace);
    _isPhantom = true;
    _isMiniStorm = false;
    ChooseLaunchDirection();
}

void StormProjectileController::InitializeAsMiniStorm(float speed, int32_t bounceCount, float bounceRange,
                                                      TemplerController* templerController,
                                                      engine::Node* effect, EUnitRaceType unitRace) {
    // There is no target yet, but the owner has to be in place first: PickMiniStormTarget scans
    // the field that OwnerField names.
    CommonInitialize(nullptr, speed, bounceCount, bounceRange, templerController, effect, unitRace);
    _isPhantom = false;
    _isMiniStorm = true;
    PickMiniStormTarget();
}

// Outside the fight from the middle a storm flies straight up the field whatever its target, and
// strikes the first enemy its column crosses; there it flies at its target.
void StormProjectileController::ChooseLaunchDirection() {
    if (!_is360Mode) {
        _direction = {0, 1};
        return;
    }
    if (BaseEnemyController* target = _target.Get()) {
        const engine::Vec2 toTarget = target->Position() - GetNode()->Position();
        const float distance = toTarget.Length();
        // Dividing by the length gives a unit vector, so speed alone sets the pace: an offset of
        // (3, 4) has length 5 and becomes (0.6, 0.8). Under kMinAimDistance the offset is too
        // short to aim by, and the storm flies along +x.
        _direction = distance < kMinAimDistance ? engine::Vec2{1, 0} : toTarget * (1 / distance);
        return;
    }
    // With no target the storm goes the way its node is turned, so the launcher's rotation matters
    // here.
    const engine::Vec2 forward = engine::Vec2{1, 0}.Rotated(GetNode()->Rotation());
    _direction = forward.Length() > kMinDirectionLength ? forward.Normalized() : engine::Vec2{1, 0};
}

void StormProjectileController::PickMiniStormTarget() {
    // The fallback heading: it stands when there is no detection manager, no usable enemy, or a
    // nearest enemy closer than kMinAimDistance. Unlike the other two kinds, a mini storm aims at
    // its target in both modes.
    _direction = {1, 0};
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, OwnerField(), &_scanBuffer);
    const engine::Vec2 here = GetNode()->Position();
    BaseEnemyController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : _scanBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!Usable(enemy)) continue;
        // Squared distances order the same as real ones and need no square root. The strict
        // comparison keeps the first found of two equally near enemies.
        const float d = (enemy->Position() - here).LengthSquared();
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    if (!nearest) return;
    _target = engine::Ref<BaseEnemyController>(nearest);
    const engine::Vec2 toTarget = nearest->Position() - here;
    const float distance = toTarget.Length();
    if (distance >= kMinAimDistance) _direction = toTarget * (1 / distance);
}

// The Templer's side decides while it can be reached. Otherwise the flag from SetOwnerlessField
// does, and since OnSpawn puts that back to false, it has to be set again for each flight.
bool StormProjectileController::OwnerField() const {
    const TemplerController* owner = _templerController.Get();
    return owner ? owner->IsOpponent : _ownerlessFieldIsOpponent;
}

void StormProjectileController::EnableParalysisEffect(float durationMultiplier) {
    _paralysisEffectEnabled = true;
    _paralysisDurationMultiplier = durationMultiplier;
}
void StormProjectileController::EnableMiniStormOnParalysis() { _miniStormOnParalysisEnabled = true; }
void StormProjectileController::EnableMaxHealthDamageOnParalysis() { _maxHealthDamageOnParalysis = true; }
// Compared directly with a draw of Value(), so this is a fraction, whereas the number kept by
// EnableKnockbackToAllLightning is compared with a draw from 0 to 100.
void StormProjectileController::SetLightningOnHitChance(float chance) { _lightningOnHitChance = chance; }
// Caps the mini storms of one flight: with 3, the first three strikes raise one each and later
// strikes none. Calling it again starts the count over.
void StormProjectileController::EnableMiniLightningOnHit(int32_t triggerCount) {
    _miniLightningOnHitEnabled = true;
    _miniLightningTriggerCount = triggerCount;
    _currentMiniLightningCount = 0;
}
void StormProjectileController::EnableMiniLightningOnDamage(float duration) {
    _miniLightningOnDamageEnabled = true;
    _miniLightningDamageTrackingDuration = duration;
}
void StormProjectileController::EnableRadiationTrailOnPath(float duration) {
    _radiationTrailEnabled = true;
    _radiationTrailDuration = duration;
    if (_radiationTrailVisual) _radiationTrailVisual->SetActive(true);
}
// The number serves as a percent chance to slow the struck enemy, so 5 slows on about one strike
// in twenty.
void StormProjectileController::EnableKnockbackToAllLightning(float knockbackForce) {
    _paralyzingEnabled = true;
    _paralyzingChange = knockbackForce;
}
// A duration of zero or less leaves this option without effect, and ApplySlow raises shorter ones
// to kCardSlowDuration.
void StormProjectileController::EnableSlowEffect(float duration) {
    _applySlowEnabled = true;
    _chipSlowDuration = duration;
}
void StormProjectileController::EnableDelayedMiniLightning(float delay, int32_t count) {
    _delayedMiniLightningEnabled = true;
    _delayedMiniLightningDelay = delay;
    _delayedMiniLightningCount = count;
}
void StormProjectileController::EnableUltraEnergyFirstHit() {
    _ultraEnergyFirstHitEnabled = true;
    _isFirstHit = true;
}

void StormProjectileController::Update() {
    if (!_isActive || IsReturnedToPool()) return;
    const float now = Now();
    // Ends a storm that meets nothing, since no other check here bounds how far it flies.
    if (now - _spawnTime > _maxLifetime) {
        DestroyProjectile();
        return;
    }
    engine::Node* node = GetNode();
    const engine::Vec2 from = node->Position();
    // OnSpawn leaves the direction at zero, so a storm that was never initialised ends here
    // instead of hanging in place.
    if (_direction.Length() < kMinDirectionLength) {
        DestroyProjectile();
        return;
    }
    node->SetPosition(from + _direction * (_currentMoveSpeed * engine::Time::Delta()));
    FaceDirection();
    // Drops at most one point a frame, at least kTrailDropInterval apart; a long frame is not made
    // up for with extra points.
    if (_radiationTrailEnabled && now - _lastTrailTime >= kTrailDropInterval) {
        DropTrailPoint();
        _lastTrailTime = now;
    }
    std::erase_if(_radiationTrails, [now](const StormTrailPoint& p) { return p.IsExpired(now); });
    // Passes both ends of the move, because a fast storm could otherwise jump over an enemy: at
    // speed 30 a frame of 0.05 s covers 1.5 units, more than the hit circle's width of 1.
    CheckCollisions(from, node->Position());
}

void StormProjectileController::FaceDirection() {
    GetNode()->SetRotation(engine::RadiansOf(LookDegrees(_direction) + 90));
}

// At most one strike a frame: the first unhit enemy in the scan that the storm passed.
void StormProjectileController::CheckCollisions(engine::Vec2 from, engine::Vec2 to) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, OwnerField(), &_scanBuffer);
    // A copy, because HitEnemy can reach BounceToNearbyEnemies, which refills _scanBuffer while
    // this loop still stands on an entry.
    const std::vector<engine::Ref<BaseEnemyController>> scan = _scanBuffer;
    for (const auto& ref : scan) {
        BaseEnemyController* enemy = ref.Get();
        if (!Usable(enemy)) continue;
        const bool hit = HoldsInThisLife(_hitEnemies, enemy);
        if (hit || !MoveReaches(from, to, enemy->Position(), kHitRadius)) continue;
        HitEnemy(enemy);
        return;
    }
}

void StormProjectileController::HitEnemy(BaseEnemyController* enemy) {
    if (!Usable(enemy)) return;
    AudioUtils::RequestPlaySFX(kHitSound, 1, 1);
    TemplerController* owner = _templerController.Get();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return;
    const engine::Vec2 at = enemy->Position();
    // The place and the life are read before any damage, as the strike may kill the enemy and its
    // object may then start another life.
    const uint32_t version = enemy->SpawnVersion();
    const engine::Ref<BaseEnemyController> held(enemy);
    Strike(*calculator, owner, held, version, at);
    // The rest acts on a living enemy only; an enemy the strike killed is done with.
    BaseEnemyController* alive = Usable(held.Get()) && enemy->SpawnVersion() == version ? enemy : nullptr;
    ApplyHitOptions(owner, alive, held, version, at);
    if (!_isActive) return;  // an option above may have ended the storm
    // The launch itself costs no bounce, so a count of 2 allows up to three strikes and a count of
    // 0 ends the storm at its first.
    if (_remainingBounces < 1)
        DestroyProjectile();
    else
        BounceToNearbyEnemies(enemy);
}

// The storm's damage (a share of it for a phantom or a mini storm), and for the main storm the
// relic's extra on a paralysed enemy and its follow-up hits.
void StormProjectileController::Strike(DamageCalculationManager& calculator, TemplerController* owner,
                                       const engine::Ref<BaseEnemyController>& held, uint32_t version,
                                       engine::Vec2 at) {
    BaseEnemyController* enemy = held.Get();
    const bool secondary = _isPhantom || _isMiniStorm;
    float modifier = owner ? owner->DamageMultiplier() : 1;
    // The bonus grows with the bounces already made. At 10 percent, the first strike adds 0 and
    // the third, with 3 bounces at the start and 1 left, adds 10 * 0.01 * 2 = 0.2 to the modifier.
    if (owner && owner->RelicChainDamageBoostEnabled())
        modifier += owner->RelicChainDamageBoostPercent() * 0.01f *
                    static_cast<float>(_maxBounces - _remainingBounces);
    const DamageResult result =
        calculator.CalculateUnitDamage(EUnitType::Templer, modifier, 0, at, false, OwnerField(), 1);
    // A result of 100 deals 25 from a phantom or mini storm. The relic hits below start from the
    // unshared result, as the main storm alone reaches them.
    const float dealt = result.finalDamage * (secondary ? kShareOfSecondaryStorms : 1);
    enemy->TakeDamage(dealt, _unitRace, result.isCritical, EUnitType::Templer, {});
    const bool main = !secondary;
    // Looks for a paralysis that was there before this storm's own option applies one, which
    // happens later in ApplyHitOptions. The enemy is checked again because the damage above may
    // have killed it.
    if (main && owner && owner->RelicParalysisExtraDamageEnabled() && Usable(held.Get()) &&
        enemy->HasDebuff(EDebuffType::Paralysis))
        enemy->TakeDamage(result.finalDamage * owner->RelicParalysisExtraDamagePercent() * 0.01f, _unitRace,
                          false, EUnitType::Templer, {});
    // The relic's follow-up hits keep the Templer and its figures from this hit: the storm itself
    // may be back in its pool, or flying for someone else, by the time they land.
    if (main && owner && owner->RelicMultiHitCount() > 0)
        TriggerRelicMultiHitAsync(held, version, engine::Ref<TemplerController>(owner), result.finalDamage)
            .Forget();
    // Stored with the version read before the damage, so the entry names the life that was struck
    // even if the enemy has since died.
    _hitEnemies.emplace_back(held, version);
    if (main && owner) owner->OnProjectileHitEnemy();
    if (auto effects = _effectManager.Get())
        effects->PlayEffectUnawaited(EEffectType::TemplerHitEffect, GetNode()->Position());
}

// What the cards add to a strike at `at`: debuffs on the enemy if it lives, lightning, mini storms,
// the storm's next look.
void StormProjectileController::ApplyHitOptions(TemplerController* owner, BaseEnemyController* alive,
                                                const engine::Ref<BaseEnemyController>& held,
                                                uint32_t version, engine::Vec2 at) {
    // Paralysis may also take health and kill, so the later steps that need a living enemy test it
    // again. `alive` may be null here, and the steps that work from `at` still run.
    if (_paralysisEffectEnabled && alive) ApplyParalysis(alive);
    if (_applySlowEnabled && _chipSlowDuration > 0 && Usable(alive)) ApplySlow(alive);
    // Mini storms are left out here and in the delayed option below, so those two effects do not
    // set themselves off again.
    if (_lightningOnHitChance > 0 && !_isMiniStorm && owner &&
        engine::Random::Global().Value() < _lightningOnHitChance)
        owner->RequestFloatingLightning(at);
    if (_miniLightningOnHitEnabled && _currentMiniLightningCount < _miniLightningTriggerCount && owner) {
        owner->CreateMiniStormAtPosition(at);
        ++_currentMiniLightningCount;
    }
    if (_miniLightningOnDamageEnabled && owner && Usable(alive))
        owner->AddDamagedEnemyForMiniLightning(alive);
    if (_paralyzingEnabled && Usable(alive) &&
        engine::Random::Global().Range(0.0f, 100.0f) <= _paralyzingChange)
        ApplySlow(alive);
    if (_delayedMiniLightningEnabled && !_isMiniStorm && owner)
        TriggerDelayedMiniLightning(held, version, engine::Ref<TemplerController>(owner),
                                    _delayedMiniLightningCount, _delayedMiniLightningDelay)
            .Forget();
    // _isFirstHit is used up only when the burst is raised, so it happens once in a flight.
    if (_ultraEnergyFirstHitEnabled && _isFirstHit && owner) {
        owner->CreateUltraEnergyMiniLightnings(at);
        _isFirstHit = false;
    }
    // The owner hands back the node that now rides the storm; keeping the old one would make
    // DestroyProjectile fade the wrong look.
    if (owner && _currentEffect)
        _currentEffect = engine::Ref<engine::Node>(
            owner->SwitchProjectileEffect(GetNode(), _currentEffect.Get(), _isPhantom, _isMiniStorm));
}

// Aims once at the nearest unhit enemy near the one just struck, then flies on straight: the storm
// strikes whatever unhit enemy its path crosses first.
void StormProjectileController::BounceToNearbyEnemies(BaseEnemyController* hitEnemy) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) {
        DestroyProjectile();
        return;
    }
    detection->GetDetectedEnemiesByFieldNonAlloc(true, OwnerField(), &_scanBuffer);
    // The range is measured from the struck enemy, while the heading below is taken from the
    // storm's own position, which may be up to about the hit radius away.
    BaseEnemyController* nearest = NearestUnhitEnemy(hitEnemy->Position());
    if (!nearest) {
        DestroyProjectile();
        return;
    }
    const engine::Vec2 toCandidate = nearest->Position() - GetNode()->Position();
    const float distance = toCandidate.Length();
    if (distance < kMinAimDistance) {
        DestroyProjectile();
        return;
    }
    _direction = toCandidate * (1 / distance);
    // Paid only once a new heading is set; the exits above end the storm instead.
    --_remainingBounces;
}

// Of the enemies just scanned, the nearest usable one within the bounce's range of a point that the
// storm has not struck in this life of it; the first found of those as near.
BaseEnemyController* StormProjectileController::NearestUnhitEnemy(engine::Vec2 centre) const {
    BaseEnemyController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // Compared squared, with the edge included: a range of 4 accepts a squared distance of 16
    // exactly.
    const float rangeSqr = _bounceRange * _bounceRange;
    for (const auto& ref : _scanBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!Usable(enemy)) continue;
        const bool hit = HoldsInThisLife(_hitEnemies, enemy);
        const float d = (enemy->Position() - centre).LengthSquared();
        if (hit || d > rangeSqr || d >= best) continue;
        best = d;
        nearest = enemy;
    }
    return nearest;
}

void StormProjectileController::ApplyParalysis(BaseEnemyController* enemy) {
    DebuffController* debuffs = enemy->Debuffs();
    if (!debuffs) return;
    TemplerController* owner = _templerController.Get();
    debuffs->ApplyDebuff(EDebuffType::Paralysis, _paralysisDurationMultiplier, 1, 0,
                         engine::Ref<UnitController>(owner), std::nullopt, 1);
    // Taken from the health left after the strike, so 200 remaining loses 6. This may kill, hence
    // the check before the mini storm is registered.
    if (_maxHealthDamageOnParalysis && Usable(enemy))
        enemy->TakeDamage(enemy->CurrentHealth * kParalysisHealthShare, _unitRace, false, EUnitType::Templer,
                          {});
    if (!_miniStormOnParalysisEnabled || !owner || !Usable(enemy)) return;
    // The multiplier stands in when no active paralysis is found; otherwise the time really left
    // on the debuff is handed to the owner.
    float duration = _paralysisDurationMultiplier;
    if (DebuffController* after = enemy->Debuffs())
        if (const auto* paralysis = after->ActiveDebuffs().Find(EDebuffType::Paralysis))
            duration = paralysis->remainingTime;
    owner->AddParalyzedEnemyForMiniStorm(enemy, duration);
}

void StormProjectileController::ApplySlow(BaseEnemyController* enemy) {
    DebuffController* debuffs = enemy->Debuffs();
    if (!debuffs) return;
    // A card duration of 3 becomes 5 and one of 8 stays 8. The chance-based slow may arrive with a
    // duration of 0 and so gets the full 5.
    debuffs->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, engine::Ref<UnitController>(_templerController.Get()),
                         std::max(_chipSlowDuration, kCardSlowDuration), kSlowStrength);
}

// A trail point hurts what stands on it when it is dropped; after that it only waits to expire.
void StormProjectileController::DropTrailPoint() {
    const engine::Vec2 at = GetNode()->Position();
    _radiationTrails.push_back({at, Now(), _radiationTrailDuration});
    auto detection = Managers::Find<DetectionManager>();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!detection || !calculator) return;
    TemplerController* owner = _templerController.Get();
    const float modifier = owner ? owner->DamageMultiplier() : 1;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, OwnerField(), &_scanBuffer);
    // Walks a copy so that the loop does not depend on the shared buffer while damage is being
    // dealt.
    const std::vector<engine::Ref<BaseEnemyController>> scan = _scanBuffer;
    for (const auto& ref : scan) {
        BaseEnemyController* enemy = ref.Get();
        // Trail damage is not entered in _hitEnemies, so the storm can still strike these enemies
        // and spends no bounce on them. Several points can hurt the same enemy: at speed 2 they
        // lie about 0.4 apart, within the 0.5 radius.
        if (!Usable(enemy) || (enemy->Position() - at).LengthSquared() > kTrailHitRadius * kTrailHitRadius)
            continue;
        const DamageResult result = calculator->CalculateUnitDamage(
            EUnitType::Templer, modifier, 0, enemy->Position(), false, OwnerField(), 1);
        enemy->TakeDamage(result.finalDamage * kShareOfSecondaryStorms, _unitRace, result.isCritical,
                          EUnitType::Templer, {});
    }
}

engine::Task<> StormProjectileController::TriggerRelicMultiHitAsync(engine::Ref<BaseEnemyController> enemy,
                                                                    uint32_t spawnVersion,
                                                                    engine::Ref<TemplerController> templer,
                                                                    float baseDamage) {
    // Everything needed from the storm and the relic is read before the first wait, so the loop
    // never touches the storm again. With a base of 50 and 20 percent, each hit deals 10.
    const int32_t count = templer->RelicMultiHitCount();
    const float hit = baseDamage * templer->RelicMultiHitDamagePercent() * 0.01f;
    const int intervalMs =
        engine::RoundToInt<int>(engine::RoundHalfEven(templer->RelicMultiHitInterval() * 1000));
    const EUnitRaceType race = _unitRace;
    for (int32_t done = 0; done < count; ++done) {
        co_await engine::DelayMs(intervalMs);
        BaseEnemyController* target = enemy.Get();
        // Checked after every wait: the hits stop once the Templer is gone or the enemy is dead or
        // in a new life.
        if (!templer || !Usable(target) || target->SpawnVersion() != spawnVersion) co_return;
        target->TakeDamage(hit, race, false, EUnitType::Templer, {});
    }
}

engine::Task<> StormProjectileController::TriggerDelayedMiniLightning(engine::Ref<BaseEnemyController> enemy,
                                                                      uint32_t spawnVersion,
                                                                      engine::Ref<TemplerController> templer,
                                                                      int32_t count, float delay) {
    if (!enemy || !templer) co_return;
    co_await engine::DelayMs(engine::WholeMilliseconds(delay));
    BaseEnemyController* target = enemy.Get();
    if (!Usable(target) || target->SpawnVersion() != spawnVersion || !templer) co_return;
    // Read after the delay, so the mini storms rise where the enemy is by then. From here on the
    // enemy may die without stopping them.
    const engine::Vec2 at = target->Position();
    for (int32_t i = 0; i < count; ++i) {
        // The first comes at once and the rest at kDelayedStormGapMs steps: three rise 0, 100 and
        // 200 ms after the delay.
        if (i > 0) co_await engine::DelayMs(kDelayedStormGapMs);
        if (!templer) co_return;
        templer->CreateMiniStormAtPosition(at);
    }
}

void StormProjectileController::DestroyProjectile() {
    // Makes a second call harmless, so the storm is not returned to its pool twice.
    if (!_isActive) return;
    _isActive = false;
    if (_radiationTrailVisual) _radiationTrailVisual->SetActive(false);
    // Lets the look go before the storm returns to the pool; StartFadeOut detaches it, and it then
    // finds its own way back to its pool.
    if (engine::Node* effect = _currentEffect.Get()) {
        if (auto* visual = effect->GetComponent<ProjectileEffectController>())
            visual->StartFadeOut(kVisualFadeSeconds);
    }
    _currentEffect = {};
    ReturnToPool();
}

// Restores the header's defaults. A new option needs its line here too, or it would carry over
// into the next flight of a pooled storm.
void StormProjectileController::ResetOptions() {
    _paralysisEffectEnabled = false;
    _paralysisDurationMultiplier = 1;
    _miniStormOnParalysisEnabled = false;
    _maxHealthDamageOnParalysis = false;
    _lightningOnHitChance = 0;
    _miniLightningOnHitEnabled = false;
    _miniLightningTriggerCount = 0;
    _currentMiniLightningCount = 0;
    _miniLightningOnDamageEnabled = false;
    _miniLightningDamageTrackingDuration = 2;
    _radiationTrailEnabled = false;
    _radiationTrailDuration = 2;
    _paralyzingEnabled = false;
    _paralyzingChange = 5;
    _applySlowEnabled = false;
    _chipSlowDuration = 0;
    _delayedMiniLightningEnabled = false;
    _delayedMiniLightningDelay = 0;
    _delayedMiniLightningCount = 0;
    _ultraEnergyFirstHitEnabled = false;
}

void StormProjectileController::ClearTrails() {
    for (auto& trail : _trailRenderers)
        if (trail) trail->Clear();
}

// Runs before the launcher's calls, as it wipes the owner, the ownerless field and the options;
// any of these set earlier would be lost.
void StormProjectileController::OnSpawn() {
    _isActive = true;
    _spawnTime = Now();
    _hitEnemies.clear();
    _currentEffect = {};
    _target = {};
    _templerController = {};
    _direction = {};
    _maxBounces = 0;
    _isPhantom = false;
    _isMiniStorm = false;
    _ownerlessFieldIsOpponent = false;
    ResetOptions();
    _isFirstHit = true;
    _radiationTrails.clear();
    // Starting from now puts the first trail point a full interval after the spawn.
    _lastTrailTime = Now();
    if (_radiationTrailVisual) _radiationTrailVisual->SetActive(false);
}

// Drops the references and lists so that a storm waiting in the pool keeps no hold on the last
// fight. Tasks still running are unaffected, having their own references.
void StormProjectileController::OnDespawn() {
    _isActive = false;
    _target = {};
    _templerController = {};
    _currentEffect = {};
    _hitEnemies.clear();
    _radiationTrails.clear();
    ClearTrails();
    if (_radiationTrailVisual) _radiationTrailVisual->SetActive(false);
}

}  // namespace cb
