// What a Turret missile's blast asks of its unit: small missiles from the blast and from kills,
// the chained small missile, chained missiles of the chip, the skin's super-missile salvo, the
// relic's delayed blast, burning ground and Thor's mini hammer. Each starts at the blast point.
#include <algorithm>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/turret/burn_area_controller.h"
#include "battle/units/turret/missile_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/app/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "engine/values/scratch_list.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

constexpr float kSmallMissileReachSqr =
    TurretController::SMALL_MISSILE_DETECT_RANGE * TurretController::SMALL_MISSILE_DETECT_RANGE;

bool Valid(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }
float RandomAngle() { return engine::Random::Global().Range(0.0f, 360.0f); }
template <class T>
T& RandomPick(std::vector<T>& list) {
    return list[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())))];
}

// The shared buffer of the delayed blasts; each reads its results before its next wait.
std::vector<engine::ColliderId>& RelicExplosionBuffer() {
    static std::vector<engine::ColliderId> buffer;
    return buffer;
}

}  // namespace

// One random angle per missile, drawn before the targets are: the draws come in that order.
void TurretController::CalculateSmallMissileAngles(int32_t count, std::vector<float>& angles) const {
    angles.clear();
    for (int32_t i = 0; i < count; ++i) angles.push_back(RandomAngle());
}

// The valid ones of the half's living enemies within reach of a point, in the unit's scratch list.
// Nothing a launch does comes back to a search, so the list stands while its missiles are sent.
std::vector<UnitController::EnemyRef>& TurretController::FieldEnemiesNear(
    engine::Vec2 point, const std::vector<EnemyRef>& field) {
    _reusableEnemyList.clear();
    for (const EnemyRef& enemy : field)
        if (Valid(enemy.Get()) &&
            (enemy->GetNode()->Position() - point).LengthSquared() <= kSmallMissileReachSqr)
            _reusableEnemyList.push_back(enemy);
    return _reusableEnemyList;
}

void TurretController::CreateSmallMissiles(engine::Vec2 point) {
    if (_smallMissileCount < 1) return;
    engine::ScratchList<EnemyRef> field;
    GetFieldAliveEnemies(*field);
    if (field->empty()) return;
    engine::ScratchList<float> angles;
    CalculateSmallMissileAngles(_smallMissileCount, *angles);
    std::vector<EnemyRef>& candidates = FieldEnemiesNear(point, *field);
    if (candidates.empty()) return;
    for (int32_t i = 0; i < _smallMissileCount; ++i) {
        EnemyRef& pick = RandomPick(candidates);
        if (Valid(pick.Get()))
            LaunchSmallMissileFrom(point, pick.Get(), (*angles)[static_cast<size_t>(i)], false);
    }
}

// Chip 517: each effect sends its own number of small missiles; the unit's count is lent out and
// given back.
void TurretController::TriggerSmallMissilesOnKill(engine::Vec2 point) {
    ChipEffectManager* chips = GetChipEffectManager();
    if (!chips) return;
    for (const AppliedChipEffect& effect : chips->GetAppliedEffects(UnitType(), IsOpponent)) {
        if (effect.effectType != EChipEffectType::TurretSmallMissileOnKill) continue;
        const int32_t count = engine::SaturatingCast<int32_t>(effect.effectValue);
        if (count <= 0) continue;
        const int32_t own = _smallMissileCount;
        _smallMissileCount = count;
        CreateSmallMissiles(point);
        _smallMissileCount = own;
    }
}

void TurretController::CreateSingleChainSmallMissile(engine::Vec2 point) {
    BaseEnemyController* nearest = nullptr;
    float nearestSqr = 0;
    engine::ScratchList<EnemyRef> field;
    GetFieldAliveEnemies(*field);
    for (const EnemyRef& enemy : *field) {
        if (!Valid(enemy.Get())) continue;
        const float sqr = (enemy->GetNode()->Position() - point).LengthSquared();
        if (!nearest || sqr < nearestSqr) {
            nearest = enemy.Get();
            nearestSqr = sqr;
        }
    }
    if (nearest && nearestSqr <= kSmallMissileReachSqr)
        LaunchSmallMissileFrom(point, nearest, RandomAngle(), true);
}

void TurretController::CreateChainedMissilesAtPosition(engine::Vec2 point, int32_t count) {
    if (count < 1) return;
    engine::ScratchList<EnemyRef> field;
    GetFieldAliveEnemies(*field);
    if (field->empty()) return;
    engine::ScratchList<float> angles;
    CalculateSmallMissileAngles(count, *angles);
    std::vector<EnemyRef>& candidates = FieldEnemiesNear(point, *field);
    if (candidates.empty()) return;
    for (int32_t j = 0; j < count; ++j) {
        EnemyRef& pick = RandomPick(candidates);
        if (Valid(pick.Get())) LaunchChainedMissileFrom(point, pick.Get(), (*angles)[static_cast<size_t>(j)]);
    }
}

void TurretController::LaunchSmallMissileFrom(engine::Vec2 start, BaseEnemyController* target, float angle,
                                              bool chained) {
    auto pools = Managers::Find<ObjectPoolManager>();
    MissileController* source = ActiveSmallMissileTemplate();
    if (!pools || !source) return;
    ObjectPool<MissileController>* pool = pools->GetPool(source);
    MissileController* missile = pool ? pool->Get() : nullptr;
    if (!missile) return;
    missile->GetNode()->SetPosition(start);
    missile->SetUpAs(chained ? MissileController::EKind::ChainedSmall : MissileController::EKind::Small, this,
                     target, angle);
    missile->Launch();
}

void TurretController::LaunchChainedMissileFrom(engine::Vec2 start, BaseEnemyController* target,
                                                float angle) {
    auto pools = Managers::Find<ObjectPoolManager>();
    MissileController* source = ActiveMissileTemplate();
    if (!Valid(target) || !pools || !source) return;
    ObjectPool<MissileController>* pool = pools->GetPool(source);
    MissileController* missile = pool ? pool->Get() : nullptr;
    if (!missile) return;
    missile->GetNode()->SetPosition(start);
    missile->SetUpAs(MissileController::EKind::Chained, this, target, angle);
    missile->Launch();
}

// ---- Super missiles ----

void TurretController::OnMainMissileHit(int32_t hitCount, engine::Vec2) {
    if (hitCount <= 0 || !_hasSpecialAttackOnHitSkill) return;
    _mainMissileHitCounter += hitCount;
    if (_mainMissileHitCounter < _specialAttackHitRequired) return;
    _mainMissileHitCounter = 0;
    TriggerSuperMissiles();
}

// The whole salvo goes for the first usable enemy of the field.
void TurretController::TriggerSuperMissiles() {
    engine::ScratchList<EnemyRef> field;  // a list of its own, apart from the candidate search's
    GetFieldAliveEnemies(*field);
    if (field->empty()) return;
    SetAnimationState("Attack");
    AudioUtils::RequestPlaySFX("TurretAttack", 1, 1);
    engine::ScratchList<float> angles;
    CalculateLaunchAngles(_specialAttackMissileCount, *angles);
    for (int32_t i = 0; i < _specialAttackMissileCount; ++i) {
        auto first = std::find_if(field->begin(), field->end(),
                                  [](const EnemyRef& e) { return e && e->IsAlive() && !e->IsStealthed(); });
        if (first == field->end()) continue;
        PlayMuzzleFlashEffect((*angles)[static_cast<size_t>(i)]);
        LaunchSuperMissileFrom(WorldPosition(), first->Get(), (*angles)[static_cast<size_t>(i)]);
    }
    DelayedSetIdle().Forget();
}

void TurretController::LaunchSuperMissileFrom(engine::Vec2 start, BaseEnemyController* target, float angle) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools || !_superMissileTemplate) return;
    ObjectPool<MissileController>* pool = pools->GetPool(_superMissileTemplate.Get());
    MissileController* missile = pool ? pool->Get() : nullptr;
    if (!missile) return;
    missile->GetNode()->SetPosition(start);
    missile->SetUpAs(MissileController::EKind::Super, this, target, angle);
    missile->Launch();
}

// ---- The relic's delayed blast ----

void TurretController::CreateDelayedExplosion(engine::Vec2 point) {
    if (!_hasRelicSkill) return;
    RunDelayedExplosion(point, _relicExplosionDelay, _relicDamagePercent, _relicZoneDamageMultiplier,
                        _relicIgniteDuration)
        .Forget();
}

// The blast outlives its missile, so it carries its own copies of the relic's values.
engine::Task<> TurretController::RunDelayedExplosion(engine::Vec2 point, float delay, float damagePercent,
                                                     float zoneMultiplier, float igniteDuration) {
    co_await engine::DelayMs(engine::WholeMilliseconds(delay));
    if (!StillFighting()) co_return;
    const float base = CalculateExplosionDamage(_damagePercentageModifier, point);
    const float hit = base * damagePercent / 100 * (zoneMultiplier > 0 ? zoneMultiplier : 1);
    std::vector<engine::ColliderId>& buffer = RelicExplosionBuffer();
    engine::Physics::SyncTransforms();
    const int found = PhysicsQueryUtil::OverlapCircle(point, _explosionRadius * _explosionRangeMultiplier,
                                                      PhysicsQueryUtil::EnemyLayerMask(), buffer);
    // Copied out: a hit can kill and move an enemy, and another Turret's blast reuses the buffer.
    std::vector<engine::Ref<engine::Collider>> colliders;
    for (int i = 0; i < std::min(found, kRelicExplosionBufferSize); ++i)
        colliders.push_back(engine::Physics::OwnerOf(buffer[static_cast<size_t>(i)]));
    bool any = false;
    for (const auto& collider : colliders) {
        BaseEnemyController* enemy = EnemyBodyOf(collider.Get());
        if (!Valid(enemy) || enemy->IsOpponent != IsOpponent) continue;
        enemy->TakeDamage(hit, UnitRace(), false, EUnitType::Turret, engine::Vec2{});
        any = true;
        if (igniteDuration > 0 && enemy->IsAlive())
            enemy->ApplyDebuff(EDebuffType::Ignite, 1, 1, hit * _igniteDamageMultiplier,
                               engine::Ref<UnitController>(this), igniteDuration, 1);
    }
    if (any) PlayDelayedExplosionEffect(point);
}

void TurretController::PlayDelayedExplosionEffect(engine::Vec2 point) {
    EffectManager* effects = Effects();
    if (!effects) return;
    const float scale = _explosionRadius * _explosionRangeMultiplier;
    effects->PlayEffectWithScaleUnawaited(EEffectType::TurretHitExplosion, point, {scale, scale, scale}, {},
                                          {});
}

// ---- Burning ground and the mini hammer ----

// The burning ground keeps the plain radius: the range multiplier widens only the blasts.
void TurretController::CreateBurnArea(engine::Vec2 point) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_hasBurnAfterExplosion || !_burnAreaTemplate || !pools) return;
    ObjectPool<BurnAreaController>* pool = pools->GetPool(_burnAreaTemplate.Get());
    BurnAreaController* area = pool ? pool->Get() : nullptr;
    if (!area) return;
    area->Initialize(point, _explosionRadius, _burnDuration, CalculateBurnDamage(point), UnitRace());
}

float TurretController::CalculateBurnDamage(engine::Vec2 point) {
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    if (!calculator) return BaseDamage * _burnDamageMultiplier;
    return calculator
               ->CalculateUnitDamage(UnitType(), _damagePercentageModifier, 0, point, false, IsOpponent, 1)
               .baseDamage *
           _burnDamageMultiplier;
}

// The Thor of the Turret's side throws its mini hammer at the blast.
void TurretController::CreateWhirlpoolOnExplosion(engine::Vec2 position) {
    if (!_hasWhirlpoolOnExplosion) return;
    if (auto* thor = unit_pattern::PartnerOnSide<ThorController>(IsOpponent))
        thor->CreateMiniHammer(position).Forget();
}

// No blast calls it as the cards stand; a kill would pass its point here.
void TurretController::TriggerLightningOnKill(engine::Vec2 point) {
    if (!_hasLightningOnKill) return;
    if (engine::Random::Global().Range(0.0f, 1.0f) > _lightningOnHitChance) return;
    if (auto* templer = unit_pattern::PartnerOnSide<TemplerController>(IsOpponent))
        templer->CreateMiniStormAtPosition(point);
}

}  // namespace cb
