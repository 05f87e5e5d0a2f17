/*
 * Flies a wind along its direction, keeps a list of the enemies touching it, pulls them in every
 * frame and hurts them on a timer. The collider events fill and empty that list, and Update runs
 * movement, damage, pull and lightning over it in that order, stopping as soon as one step has
 * ended the flight. A wind comes from a pool: OnSpawn clears the last flight, the setters and
 * LaunchProjectile prepare the new one, and Expire gives it back. Hit damage is worked out by the
 * owning unit at the moment of the hit, and several effects are carried out by calling back into
 * it.
 */
#include "battle/units/airman/airman_projectile.h"

#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/airman/airman_contacts.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/airman/whirlpool_effect.h"
#include "battle/units/enemy_handle.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_circle.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

REGISTER_COMPONENT(AirManProjectile, "_collider2D _mainObject");

namespace {

// A wall turns the wind when it has both this tag and the Wall layer; one of the two is not
// enough.
constexpr const char* kReflectionTag = "Reflection";

// Counts the flights of every wind in a run; an enemy tells three distinct flights apart by it.
engine::Resettable<int32_t> s_whirlwindLaunchCounter("wind flight counter", 0);

using airman_area::IsSnakeSegment;
using airman_area::Valid;

}  // namespace

// Copies the template parts alone. Flight state, cached skin copies and collider connections
// belong to one instance and are built again by Awake and OnSpawn.
AirManProjectile::AirManProjectile(const AirManProjectile& other)
    : PooledObject<AirManProjectile>(other),
      _collider2D(other._collider2D),
      _mainObject(other._mainObject),
      _whirlpoolPrefab(other._whirlpoolPrefab),
      _skinObjectPrefab(other._skinObjectPrefab) {}

void AirManProjectile::Awake() {
    PooledObject::Awake();
    // Remembered because ChooseVisual later points _mainObject at a skin and needs a way back to
    // the standard look.
    _defaultVisual = _mainObject;
    if (!_collider2D) _collider2D = engine::TriggerOrNewCircle(*GetNode(), kDefaultColliderRadius);
    _baseColliderRadius = _collider2D->Radius();
    _collider2D->OnTriggerEnter().Connect(this, &AirManProjectile::OnEnter);
    _collider2D->OnTriggerExit().Connect(this, &AirManProjectile::OnExit);
    _wallLayer = engine::Physics::World().Layers().Define("Wall").value_or(-1);
    _detectionManager = Managers::Find<DetectionManager>();
}

// Gives null when the unit is gone or is not an AirManController; DamageTick then hits nobody.
AirManController* AirManProjectile::Owner() const {
    return dynamic_cast<AirManController*>(_unitController.Get());
}

bool AirManProjectile::OwnerIsOpponent() const {
    const UnitController* owner = _unitController.Get();
    return owner && owner->IsOpponent;
}

// Replaces the whole set of card effects and writes the node's scale outright. It has to follow
// OnSpawn, which puts the scale back to 1 but leaves the card effects of the previous flight in
// place.
void AirManProjectile::SetCardEffects(const WindCardEffects& effects) {
    _cards = effects;
    GetNode()->SetLocalScale(_cards.rangeMultiplier);
}

// Starts the flight of a wind that OnSpawn has already reset. Growth, additional scale and the
// list of counted enemies are left alone here, so the relic setters may be called before or after
// it. The damage passed in feeds debuffs and the whirlpool; direct hits ask the owner for their
// damage instead.
void AirManProjectile::LaunchProjectile(engine::Vec2 startPos, engine::Vec2 direction, float damage,
                                        EUnitRaceType unitRace, EUnitType unitType, float moveSpeed,
                                        float maxDistance, float damageInterval, float damageRadius,
                                        float tractionForce, UnitController* unitController,
                                        bool isMainProjectile) {
    _isMainProjectile = isMainProjectile;
    GetNode()->SetPosition(startPos);
    _moveDirection = UnitOrZero(direction);
    _unitRace = unitRace;
    _unitType = unitType;
    _damage = damage;
    _moveSpeed = moveSpeed;
    _maxDistance = maxDistance;
    _damageInterval = damageInterval;
    _tractionForce = tractionForce;
    _baseColliderRadius = damageRadius;
    if (_collider2D) _collider2D->SetRadius(damageRadius);
    _unitController = engine::Ref<UnitController>(unitController);
    _traveledDistance = 0;
    // The first damage tick comes one interval after launch, not on the first frame.
    _lastDamageTime = Now();
    _lastWallReflectionTime = 0;
    _lastWrathLightningTime = Now();
    _isActive = true;
    // Every flight gets a new number, even when the same pooled wind is used again, so an enemy
    // can tell two flights of one object apart.
    _whirlwindLaunchId = ++*s_whirlwindLaunchCounter;
    _thirdHitChipActive = false;
    _thirdHitChipPercent = 0;
    if (auto chips = Managers::Find<ChipEffectManager>(); chips && unitController) {
        // The chip is read once per flight; a change of chips takes effect with the next launch.
        _thirdHitChipPercent =
            chips->GetTotalEffectValue(EUnitType::AirMan, EChipEffectType::AirManThirdHitCurrentHealthDamage,
                                       unitController->IsOpponent);
        _thirdHitChipActive = _thirdHitChipPercent > 0;
    }
    GetNode()->SetActive(true);
    // A zero direction has no angle, so the node keeps the rotation it had.
    if (_moveDirection.LengthSquared() > 0)
        GetNode()->SetRotation(std::atan2(_moveDirection.y, _moveDirection.x));
}

// Also writes the scale outright, so between this and SetCardEffects the later call decides the
// size, until Move works out the product of both when growth by distance is on.
void AirManProjectile::SetAdditionalWindScale(float scale) {
    _additionalWindScale = scale;
    GetNode()->SetLocalScale(scale);
}

void AirManProjectile::SetRelicGrowthEffect(float growthRate, float interval) {
    _growthEnabled = true;
    _growthBonusMultiplier = 0;
    _growthTimer = 0;
    _growthInterval = interval > 0 ? interval : 0.5f;
    // Percent to fraction: a rate of 10 becomes 0.1 per interval, so with an interval of 0.5
    // seconds the bonus is 0.2 after one second.
    _growthRate = growthRate / 100;
}

void AirManProjectile::Update() {
    if (!_isActive) return;
    // A wind lives on its unit: once the unit is gone (a duel round ended) it ends too.
    if (!_unitController) {
        Expire();
        return;
    }
    Move();
    // Move may have sent the wind back to the pool, and the damage callbacks below may end it as
    // well, so the flag is tested after each.
    if (!_isActive) return;
    DamageTick();
    if (!_isActive) return;
    Pull();
    WrathLightning();
}

void AirManProjectile::Move() {
    const float step = _moveSpeed * engine::Time::Delta();
    engine::Node* node = GetNode();
    node->SetPosition(node->Position() + _moveDirection * step);
    // Counts the length of the path, not the distance from the start, so wall bounces do not
    // lengthen the flight and a wind without a direction still expires.
    _traveledDistance += step;
    // The factors multiply: an additional scale of 0.5, a range of 1.2 and 0.1 per unit after 3
    // units give 0.5 x 1.2 x 1.3 = 0.78.
    if (_cards.rangeIncreaseByDistance > 0)
        node->SetLocalScale(_additionalWindScale * _cards.rangeMultiplier *
                            (1 + _cards.rangeIncreaseByDistance * _traveledDistance));
    if (_growthEnabled) {
        _growthTimer += engine::Time::Delta();
        if (_growthTimer >= _growthInterval) {
            // Subtracting the interval instead of zeroing the timer keeps the leftover time, so
            // growth does not drift with the frame rate.
            _growthTimer -= _growthInterval;
            _growthBonusMultiplier += _growthRate;
        }
    }
    if (_traveledDistance < _maxDistance) return;
    // The whirlpool is made before Expire because it uses this flight's damage and position. A
    // wind that ends because its unit is gone leaves none.
    if (_cards.whirlpoolOnExpireEnabled) CreateWhirlpool(node->Position());
    Expire();
}

void AirManProjectile::Expire() {
    // Cleared first, so an enter event raised while the wind is being put away is ignored by
    // OnEnter.
    _isActive = false;
    _enemiesInRange.clear();
    if (_mainObject) _mainObject->SetActive(true);
    if (_collider2D) _collider2D->SetEnabled(true);
    ReleasePool();
}

void AirManProjectile::CreateWhirlpool(engine::Vec2 position) {
    auto pools = Managers::Find<ObjectPoolManager>();
    engine::Node* node = _whirlpoolPrefab.empty() ? nullptr : PrefabLibrary::Load(_whirlpoolPrefab);
    auto* whirlpoolTemplate = node ? node->GetComponent<WhirlpoolEffect>() : nullptr;
    // Without a pool manager or a usable prefab the wind simply ends with no whirlpool.
    if (!pools || !whirlpoolTemplate) return;
    ObjectPool<WhirlpoolEffect>* pool = pools->GetPool(whirlpoolTemplate);
    WhirlpoolEffect* whirlpool = pool ? pool->Get() : nullptr;
    if (!whirlpool) return;
    whirlpool->GetNode()->SetPosition(position);
    whirlpool->GetNode()->SetRotation(0);
    // A wind damage of 40 with a ratio of 0.25 and a multiplier of 1.2 gives 12; the pull is twice
    // the wind's own before its multiplier, so 3 becomes 6.
    whirlpool->Initialize(_damage * _cards.whirlpoolBaseDamageRatio * _cards.whirlpoolDamageMultiplier,
                          _tractionForce * 2 * _cards.whirlpoolTractionMultiplier,
                          _cards.whirlpoolRangeMultiplier, _cards.whirlpoolDuration, _damageInterval,
                          _unitRace, _unitType);
}

void AirManProjectile::DropFromRange(const std::vector<EnemyRef>& drop) {
    // Compares the objects behind the refs, so one ref that reads null removes every null entry in
    // the list.
    for (const EnemyRef& gone : drop)
        std::erase_if(_enemiesInRange, [&](const EnemyRef& held) { return held.Get() == gone.Get(); });
}

// One tick over the enemies in range: each is hit, then the vulnerability spreads and the
// paralysed get their lightning.
void AirManProjectile::DamageTick() {
    // The reduction is a fraction, not a percent: an interval of 0.5 and a value of 0.2 give a
    // tick every 0.4 seconds.
    const float threshold = _damageInterval - (_cards.whirlpoolDamageReduceTimePercent > 0
                                                   ? _damageInterval * _cards.whirlpoolDamageReduceTimePercent
                                                   : 0);
    const float now = Now();
    if (now - _lastDamageTime < threshold) return;
    // The tick is spent even when nobody is in range, so an enemy that enters just afterwards
    // waits for the next one.
    _lastDamageTime = now;
    AirManController* owner = Owner();
    if (!owner) return;
    // The loops run over a copy because a hit can kill or move an enemy, and an exit event would
    // then erase from _enemiesInRange in the middle of the loop.
    _damageSnapshotBuffer = _enemiesInRange;
    _damageRemoveBuffer.clear();
    // Arming comes before the percentage is read, so a buff started by this tick can already count
    // in it.
    ArmIgnitedDamageBuff(*owner);
    TickHits hits{
        .hitPosition = GetNode()->Position(),
        .ignitedPercent = owner->IsIgnitedDamageBuffActive() ? owner->GetIgnitedMaxHealthDamagePercent() : 0};
    const engine::Vec2 source = hits.hitPosition;
    for (const EnemyRef& ref : _damageSnapshotBuffer) {
        if (!Valid(ref.Get())) {
            _damageRemoveBuffer.push_back(ref);
            continue;
        }
        // Counted before the damage, so an enemy killed by this hit still counts and its position
        // is read while it is valid.
        if (_isMainProjectile) CountMainHit(ref, hits);
        HitEnemy(*owner, ref.Get(), source, hits);
    }
    // Spreading waits until everyone has been hit, so the vulnerability it adds does not depend on
    // the order of enemies in the list.
    if (hits.anyVulnerable) SpreadVulnerability(*owner);
    if (hits.anyParalysed)
        for (const EnemyRef& ref : _damageSnapshotBuffer)
            if (Valid(ref.Get()) && ref->HasDebuff(EDebuffType::Paralysis))
                owner->CreateMiniLightningAtPosition(ref->Position());
    DropFromRange(_damageRemoveBuffer);
    // Reported last, with the owner looked up once more, since the calls above may have ended the
    // flight and let go of the unit.
    if (_isMainProjectile && hits.uniqueHits > 0 && Owner())
        owner->OnMainProjectileHit(hits.uniqueHits, hits.hitPosition);
}

// An ignited enemy in range starts the owner's ignited-damage buff.
void AirManProjectile::ArmIgnitedDamageBuff(AirManController& owner) {
    if (!_cards.ignitedMaxHealthDamageEnabled) return;
    for (const EnemyRef& ref : _damageSnapshotBuffer)
        if (Valid(ref.Get()) && ref->HasDebuff(EDebuffType::Ignite)) {
            owner.ActivateIgnitedDamageBuff();
            return;
        }
}

// The main projectile counts each enemy once a cycle (a respawned one anew).
void AirManProjectile::CountMainHit(const EnemyRef& ref, TickHits& hits) {
    BaseEnemyController* enemy = ref.Get();
    // The list lasts for the whole flight, so staying in range over many ticks counts once. The
    // spawn version lets a pooled enemy that has come back count as a new one.
    if (HoldsInThisLife(_hitEnemiesThisCycle, enemy)) return;
    _hitEnemiesThisCycle.emplace_back(ref, enemy->SpawnVersion());
    ++hits.uniqueHits;
    hits.hitPosition = enemy->Position();
}

// The damage, with the distance bonus, then the chips' and cards' effects on a survivor.
void AirManProjectile::HitEnemy(AirManController& owner, BaseEnemyController* enemy, engine::Vec2 source,
                                TickHits& hits) {
    float distanceBonus = 0;
    // At 150 and half the distance the bonus is (1.5 - 1) x 0.5 = 0.25, which turns a damage
    // multiplier of 1 into 1.25. The clamp keeps an overshoot of the last step from raising it
    // further.
    if (_cards.distanceFinalMultiplier > 0 && _maxDistance > 0)
        distanceBonus = (_cards.distanceFinalMultiplier / 100 - 1) *
                        std::clamp(_traveledDistance / _maxDistance, 0.0f, 1.0f);
    const DamageResult result = owner.CalculateCurrentDamage(
        distanceBonus + owner.DamageMultiplier() + _growthBonusMultiplier, 0, enemy->Position());
    enemy->TakeDamage(result.finalDamage, _unitRace, result.isCritical, _unitType, source);
    if (!Valid(enemy)) return;
    // The flight number goes along, so repeated ticks of one wind can be told from hits by
    // different winds.
    if (_thirdHitChipActive)
        enemy->RegisterAirManWhirlwindHit(_whirlwindLaunchId, _thirdHitChipPercent, _unitRace, _unitType);
    if (hits.ignitedPercent > 0) ApplyIgnitedMaxHealthDamage(enemy, hits.ignitedPercent);
    // The chip's and the ignited damage can both kill, so the enemy is checked again before any
    // debuff is applied.
    if (!Valid(enemy)) return;
    const engine::Ref<UnitController> sourceUnit(&owner);
    if (_cards.disruptDebuffEnabled)
        enemy->ApplyDebuff(EDebuffType::Disruption, 1, 1, _damage, sourceUnit, std::nullopt, 1);
    if (_cards.slowDebuffEnabled)
        enemy->ApplyDebuff(EDebuffType::Slow, 1, 1, _damage, sourceUnit, std::nullopt,
                           _cards.slowDebuffPercentage / 100);
    if (_cards.vulnerableSpreadEnabled && enemy->HasDebuff(EDebuffType::Vulnerable))
        hits.anyVulnerable = true;
    if (enemy->HasDebuff(EDebuffType::Paralysis)) hits.anyParalysed = true;
}

// A vulnerable enemy makes every enemy in range vulnerable, for the first one's damage.
void AirManProjectile::SpreadVulnerability(AirManController& owner) {
    // Fallback for when the first enemy in the list has died. Otherwise the damage is worked out
    // anew with a plain multiplier of 1, without the distance and growth bonuses passed for a hit.
    float sourceDamage = _damage;
    if (!_damageSnapshotBuffer.empty())
        if (BaseEnemyController* first = _damageSnapshotBuffer.front().Get(); first && first->IsAlive())
            sourceDamage = owner.CalculateCurrentDamage(1, 0, first->Position()).finalDamage;
    const engine::Ref<UnitController> sourceUnit(&owner);
    for (const EnemyRef& ref : _damageSnapshotBuffer)
        if (Valid(ref.Get()))
            ref->ApplyDebuff(EDebuffType::Vulnerable, 1, 1, sourceDamage, sourceUnit, std::nullopt,
                             1 + _cards.vulnerableEffectBonus / 100);
}

void AirManProjectile::ApplyIgnitedMaxHealthDamage(BaseEnemyController* enemy, float percent) {
    if (!enemy || !enemy->IsAlive()) return;
    float damage = percent / 100 * enemy->FinalMaxHealth;
    // At 5 percent an enemy with 2000 maximum health loses 100, unless the cap is lower. Without
    // the calculator there is no cap.
    if (auto calculator = Managers::Find<DamageCalculationManager>())
        damage = std::min(damage, kIgnitedDamageCap * calculator->BaseAttackPower());
    enemy->TakeDamage(damage, _unitRace, false, _unitType, GetNode()->Position());
}

// Walkers are pulled towards the centre; snake segments ride their path and are only hurt.
void AirManProjectile::Pull() {
    _tractionSnapshotBuffer = _enemiesInRange;
    _tractionRemoveBuffer.clear();
    const engine::Vec2 centre = GetNode()->Position();
    for (const EnemyRef& ref : _tractionSnapshotBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!Valid(enemy)) {
            _tractionRemoveBuffer.push_back(ref);
            continue;
        }
        if (IsSnakeSegment(enemy)) continue;
        const engine::Vec2 toCentre = centre - enemy->Position();
        // Close to the centre the direction is almost zero and cannot be normalised reliably, so
        // the enemy is left where it is.
        if (toCentre.LengthSquared() < MinDirectionMagnitudeSqr) continue;
        enemy->MaintainKnockback(toCentre.Normalized(), _tractionForce);
    }
    DropFromRange(_tractionRemoveBuffer);
}

void AirManProjectile::WrathLightning() {
    if (_cards.wrathLightningInterval <= 0) return;
    const float now = Now();
    if (now - _lastWrathLightningTime < _cards.wrathLightningInterval) return;
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    if (!_detectionManager) return;
    // The timer restarts only after an enemy was found near, so a wind that has waited out its
    // interval over empty ground strikes as soon as one comes within reach.
    const engine::Vec2 here = GetNode()->Position();
    if (!_detectionManager->GetNearestEnemyFromPosition(here, kWrathLightningReach, false, OwnerIsOpponent()))
        return;
    if (AirManController* owner = Owner()) owner->CreateWrathLightningAtPosition(here);
    _lastWrathLightningTime = now;
}

void AirManProjectile::OnEnter(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!collider || !_isActive) return;
    if (BaseEnemyController* enemy = EnemyBodyOf(collider); Valid(enemy)) {
        // Each enemy is held once; a second entry would make it take every tick twice.
        const bool held = std::any_of(_enemiesInRange.begin(), _enemiesInRange.end(),
                                      [enemy](const EnemyRef& e) { return e.Get() == enemy; });
        if (!held) _enemiesInRange.emplace_back(enemy);
    }
    if (_cards.wallReflectionEnabled && collider->GetNode()->Layer() == _wallLayer &&
        collider->GetNode()->CompareTag(kReflectionTag))
        BounceOffWall(collider);
}

// Works for an inactive wind too, so an enemy that leaves late does not linger in the list.
void AirManProjectile::OnExit(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!enemy) return;
    std::erase_if(_enemiesInRange, [enemy](const EnemyRef& held) { return held.Get() == enemy; });
}

void AirManProjectile::BounceOffWall(engine::Collider* wall) {
    const float now = Now();
    // The pause keeps the wind from turning again on the same wall while it still touches it.
    if (now - _lastWallReflectionTime < WALL_REFLECTION_COOLDOWN) return;
    const engine::Vec2 here = GetNode()->Position();
    const engine::Vec2 normal = UnitOrZero(here - wall->ClosestPoint(here));
    const float dot = _moveDirection.Dot(normal);
    // Reflects only when heading into the wall. Moving away or along it gives zero or more, and so
    // does a zero normal, when the closest point is the wind's own position.
    if (dot >= 0) return;
    // Mirrors the direction: (0.6, 0.8) against the normal (0, -1) has a dot of -0.8 and becomes
    // (0.6, -0.8).
    _moveDirection = UnitOrZero(_moveDirection - normal * (2 * dot));
    _lastWallReflectionTime = now;
}

// Hides every look and then shows one, because a pooled wind may return under another skin. Skin
// copies are kept per path, so each is cloned once for this wind; a failed load leaves an empty
// entry, shows the standard look and is tried again on the next spawn.
void AirManProjectile::ChooseVisual() {
    if (_defaultVisual) _defaultVisual->SetActive(false);
    for (auto& [path, instance] : _skinInstanceCache)
        if (instance) instance->SetActive(false);
    if (_skinObjectPrefab.empty()) {
        if (_defaultVisual) _defaultVisual->SetActive(true);
        _mainObject = _defaultVisual;
        return;
    }
    engine::Ref<engine::Node>& cached = _skinInstanceCache[_skinObjectPrefab];
    if (!cached)
        if (engine::Node* skin = PrefabLibrary::Load(_skinObjectPrefab)) {
            engine::Node* copy = skin->Clone(GetNode());
            copy->SetLocalPosition({0, 0});
            copy->SetLocalRotation(0);
            copy->SetLocalScale(1);
            cached = engine::Ref<engine::Node>(copy);
        }
    if (!cached) {
        if (_defaultVisual) _defaultVisual->SetActive(true);
        _mainObject = _defaultVisual;
        return;
    }
    cached->SetActive(true);
    _mainObject = cached;
}

void AirManProjectile::OnSpawn() {
    // Runs first because it decides which node _mainObject names, and that node is switched on at
    // the end.
    ChooseVisual();
    // The wind stays idle until LaunchProjectile; until then Update and OnEnter do nothing.
    _isActive = false;
    _traveledDistance = 0;
    _lastWallReflectionTime = 0;
    _enemiesInRange.clear();
    _hitEnemiesThisCycle.clear();
    _additionalWindScale = 1;
    _growthEnabled = false;
    _growthTimer = _growthInterval = _growthRate = _growthBonusMultiplier = 0;
    _thirdHitChipActive = false;
    _thirdHitChipPercent = 0;
    GetNode()->SetLocalScale(1);
    if (_collider2D) _collider2D->SetEnabled(true);
    if (_mainObject) _mainObject->SetActive(true);
}

void AirManProjectile::OnDespawn() {
    _isActive = false;
    // LaunchProjectile sets this again for each flight, so a main wind's role does not stay with
    // the pooled object.
    _isMainProjectile = false;
    _enemiesInRange.clear();
    _hitEnemiesThisCycle.clear();
    _growthEnabled = false;
    _additionalWindScale = 1;
    _growthBonusMultiplier = 0;
    // Letting go of the unit here keeps a pooled wind from holding on to the owner of its last
    // flight.
    _unitController = {};
    GetNode()->SetLocalScale(1);
    if (_collider2D) _collider2D->SetEnabled(false);
    if (_mainObject) _mainObject->SetActive(true);
    GetNode()->SetActive(false);
}

}  // namespace cb
