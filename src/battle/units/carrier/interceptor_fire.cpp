// The drone's firing side: volleys with their damage, penetration and extra shots; pulse waves;
// the three evolution stages and their looks; the split on a kill; the V4 and relic drones.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/carrier/interceptor_projectile.h"
#include "battle/units/carrier/pulse_projectile.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// Largest count a shot can hold, given to the special interceptor's shots, so that running into
// enemies does not use them up and they fly on until their lifetime ends.
constexpr int32_t kUnlimitedPenetration = std::numeric_limits<int32_t>::max();
constexpr int32_t kTurretCarrierBuffId = 100025;
constexpr int32_t kHeroCarrierBuffId = 100028;
constexpr const char* kAttackSound = "InterceptorAttack";

bool IsChestBody(const BaseEnemyController* enemy) {
    // The cast gives null both for a null enemy and for one that is not a snake body, so either
    // one counts as no chest.
    auto* body = dynamic_cast<const SnakeBody*>(enemy);
    return body && body->BodyType() != ESnakeBodyType::Normal;
}

// A chip total as a whole count; a negative, infinite or undefined total counts as none.
int32_t WholeCount(float total) {
    // The finite test is needed beside the comparison: NaN <= 0 is false, so an undefined total
    // would otherwise reach the cast. Positive infinity also gives 0 here, not the largest count.
    if (!std::isfinite(total) || total <= 0) return 0;
    return engine::SaturatingCast<int32_t>(total);
}

}  // namespace

// Without a fire point of its own the drone fires from its centre.
engine::Vec2 InterceptorController::FirePoint() const {
    return _interceptorFirePoint ? _interceptorFirePoint->Position() : GetNode()->Position();
}

// Finds the pool manager on first use and keeps it. The result is null without a manager or a shot
// template, and FireSingleProjectile then leaves the shot out.
ObjectPool<InterceptorProjectile>* InterceptorController::ShotPool() {
    if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
    if (!_objectPoolManager || !_projectileTemplate) return nullptr;
    return _objectPoolManager->GetPool(_projectileTemplate.Get());
}

// ---- attacks ----

void InterceptorController::TryAttack(BaseEnemyController* target) {
    // A refused attack returns before the attack time or any counter changes, so the drone may try
    // again on the next call at no cost.
    if (!target || !target->IsAlive() || target->IsStealthed() || _remainingAttacks < 1) return;
    CarrierController* carrier = Carrier();
    // The target has to be on the same side of the field as the carrier. A drone without a carrier
    // skips this test, though FireProjectile then fires nothing.
    if (carrier && target->IsOpponent != carrier->IsOpponent) return;
    if (Now() - _lastAttackTime < _attackInterval || !IsGameActive()) return;
    _lastAttackTime = Now();
    // The volley may kill the target and send its object back to a pool, so the pulses below ask
    // this reference again and do not use the bare pointer.
    LifeRef<BaseEnemyController> kept(target);
    // Set afresh for each attack, so the shares that RaiseDamageForShot adds to this field do not
    // pile up from one attack to the next. The stacking card grows through _damageStackCount
    // instead.
    damagePercentageModifier = carrier ? carrier->CommonDamagePercentageModifier() : 1;
    // The multiplier is in percent: 50 adds 0.5. With a base of 1 and chest priority active,
    // RaiseDamageForShot adds the same 0.5 again and a chest body is hit at 2.
    if (IsChestBody(target)) damagePercentageModifier += chestDamageMultiplier / 100;
    FireProjectile(target);
    ++_attacksMade;
    --_remainingAttacks;
    // V4 and special drones stay out of the carrier's two attack counts. The carrier is asked for
    // again because the volley has called out to other objects in the meantime.
    if (!_isV4Interceptor && !_isSpecialInterceptorMode)
        if (CarrierController* owner = Carrier()) {
            owner->CountV4InterceptorAttack();
            owner->CountBombingFormationAttack();
        }
    // Has to come after the counters, which it compares, and before the pulse test below. An
    // evolution refills _remainingAttacks, so a drone that evolves on its last attack goes on
    // firing and sends no last-attack pulse.
    CheckEvolution();
    if (_isV4Interceptor)
        FireUltraEnergyPulse(kept.Get());
    else if (_remainingAttacks < 1 && _pulseWaveOnLastAttack)
        TriggerPulseWave(kept.Get());
}

// Asks the damage calculator for one result with the given modifier. Without a carrier or a
// calculator the result is a default one. The position is the target's, or the drone's own when
// there is no target.
DamageResult InterceptorController::CalculateVolleyDamage(float percentageModifiers,
                                                          const BaseEnemyController* target) const {
    CarrierController* carrier = Carrier();
    auto calculator = Managers::Instance() ? Managers::Find<DamageCalculationManager>()
                                           : engine::Ref<DamageCalculationManager>();
    if (!carrier || !calculator) return {};
    const engine::Vec2 at = target ? target->Position() : GetNode()->Position();
    return calculator->CalculateUnitDamage(EUnitType::Carrier, percentageModifiers, 0, at, false,
                                           carrier->IsOpponent, 1);
}

// Fires one volley: the main shots, the side shots of stage 3 and the horde dungeon's fans. They
// all share the aim, the penetration and one damage result.
void InterceptorController::FireProjectile(BaseEnemyController* target) {
    CarrierController* carrier = Carrier();
    if (!carrier) return;
    AudioUtils::RequestPlaySFX(kAttackSound, kAttackVolume, 1);
    // Must run before the damage is calculated, or this volley would miss its own shares.
    RaiseDamageForShot();
    // Calculated once for the volley, so its shots are critical together or not at all.
    const DamageResult damage = CalculateVolleyDamage(damagePercentageModifier, target);
    const engine::Vec2 from = FirePoint();
    // With no target the volley goes straight up.
    const engine::Vec2 aim = target ? UnitOrZero(target->Position() - from) : engine::Vec2{0, 1};
    const int32_t penetration = _isSpecialInterceptorMode
                                    ? kUnlimitedPenetration
                                    : GetPenetrationCountByStage() + ChipPenetrationBonus();

    // The count is of shots beyond the first, so the loop below fires extra + 1. They fly in
    // parallel, centred on the fire point: extra = 2 gives offsets of -1, 0 and +1 times
    // kShotSpacing, extra = 1 gives -0.5 and +0.5.
    const int32_t extra = _additionalProjectilesPerAttack;
    if (extra <= 0) {
        FireSingleProjectile(aim, penetration, damage, 0);
    } else {
        for (int32_t i = 0; i <= extra; ++i)
            FireSingleProjectile(
                aim, penetration, damage,
                static_cast<float>(i) * kShotSpacing - static_cast<float>(extra) * kShotSpacing * 0.5f);
    }
    // These come on top of the main shots, however many those were.
    if (_evolutionStage >= 3) Fire3rdStageAdditionalProjectiles(aim, penetration, damage);
    if (IsHordeDungeonContext()) FireHordeBuffProjectiles(aim, penetration, damage);
    if (CarrierController* owner = Carrier()) owner->OnInterceptorAttack(from);
}

// What each shot adds to the damage modifier, which stays: the stacking card's share for every shot
// before this one, the chest priority's and the special interceptor's.
void InterceptorController::RaiseDamageForShot() {
    if (_damageStackEnabled) {
        // The share uses the count from before this shot. At 5 percent per attack the first three
        // volleys add 0, 0.05 and 0.10.
        damagePercentageModifier += _damageStackPerAttack / 100 * static_cast<float>(_damageStackCount);
        ++_damageStackCount;
    }
    // Chest priority adds its share on every target, so a chest body receives it twice.
    if (isChestBodyAttackActive) damagePercentageModifier += chestDamageMultiplier / 100;
    if (_isSpecialInterceptorMode && _specialDamagePercent > 0)
        damagePercentageModifier += _specialDamagePercent / 100;
}

// The horde dungeon's Turret-Carrier and hero Carrier buffs each add their shots.
void InterceptorController::FireHordeBuffProjectiles(engine::Vec2 aim, int32_t penetration,
                                                     const DamageResult& damage) {
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!horde.IsPresent()) return;
    // The two buffs are tested apart, so with both active two fans leave in the same volley, each
    // with its own count.
    if (horde.IsBuffActive(kTurretCarrierBuffId))
        FireTurretCarrierBuffProjectiles(
            aim, horde.GetBuffValueByEffectType(HordeBuffEffectType::TurretCarrierProjectile), penetration,
            damage);
    if (horde.IsBuffActive(kHeroCarrierBuffId))
        FireTurretCarrierBuffProjectiles(
            aim, horde.GetBuffValueByEffectType(HordeBuffEffectType::HeroCarrierProjectile), penetration,
            damage);
}

// Stage 3 passes through as many enemies as stage 2, since there is one value for both.
int32_t InterceptorController::GetPenetrationCountByStage() const {
    return _evolutionStage >= 2 ? kStagePenetration : 0;
}

int32_t InterceptorController::ChipPenetrationBonus() const {
    CarrierController* carrier = Carrier();
    auto chips =
        Managers::Instance() ? Managers::Find<ChipEffectManager>() : engine::Ref<ChipEffectManager>();
    // The carrier tells which side's chips to read, so without one there is no bonus.
    if (!carrier || !chips) return 0;
    const bool side = carrier->IsOpponent;
    const int32_t own = WholeCount(
        chips->GetTotalEffectValue(EUnitType::Carrier, EChipEffectType::CarrierInterceptorPenetration, side));
    const int32_t shared = WholeCount(
        chips->GetTotalEffectValue(EUnitType::Carrier, EChipEffectType::UnitPenetrationBonus, side));
    // Both counts are zero or more, so the subtraction cannot overflow. Testing it first caps the
    // bonus at the largest count, where adding first could overflow.
    return own > kUnlimitedPenetration - shared ? kUnlimitedPenetration : own + shared;
}

// Takes one shot from the pool, places and scales it, then starts its flight. If the pool gives
// none, this shot is skipped and the rest of the volley goes on.
void InterceptorController::FireSingleProjectile(engine::Vec2 direction, int32_t penetration,
                                                 const DamageResult& damage, float offset) {
    ObjectPool<InterceptorProjectile>* pool = ShotPool();
    InterceptorProjectile* shot = pool ? pool->Get() : nullptr;
    if (!shot) return;
    // The position has to be set before Initialize, which takes it as the start of the flight and
    // switches the trails on there. The offset runs along the x axis whatever the aim.
    shot->GetNode()->SetPosition(FirePoint() + engine::Vec2{offset, 0});
    float scale = kShotScale;
    if (_isSpecialInterceptorMode && _specialBulletScaleMultiplier > 1)
        scale *= _specialBulletScaleMultiplier;
    // Set for every shot, as a pooled one may still have the larger scale of a special
    // interceptor's shot.
    shot->GetNode()->SetLocalScale(scale);
    // The drone goes along as the owner, so a kill made after the drone's present life has ended
    // does not reach OnEnemyKilled.
    shot->SetOnEnemyKillCallback(this, [this](BaseEnemyController* enemy) { OnEnemyKilled(enemy); });
    shot->Initialize(direction, _unitRace, penetration, damage, this);
}

void InterceptorController::Fire3rdStageAdditionalProjectiles(engine::Vec2 aim, int32_t penetration,
                                                              const DamageResult& damage) {
    FireSingleProjectile(RotatedDegrees(aim, kSideShotAngle), penetration, damage, 0);
    FireSingleProjectile(RotatedDegrees(aim, -kSideShotAngle), penetration, damage, 0);
}

void InterceptorController::FireTurretCarrierBuffProjectiles(engine::Vec2 aim, int32_t count,
                                                             int32_t penetration,
                                                             const DamageResult& damage) {
    if (count < 1) return;
    for (int32_t i = 1; i <= count; ++i) {
        // The fan is cut into count + 1 equal parts and its edges stay empty. One shot goes along
        // the aim, two go at -1/6 and +1/6 of kHordeFanAngle, three at -1/4, 0 and +1/4.
        const float angle =
            kHordeFanAngle / static_cast<float>(count + 1) * static_cast<float>(i) - kHordeFanAngle / 2;
        FireSingleProjectile(RotatedDegrees(aim, angle), penetration, damage, 0);
    }
}

// ---- pulse waves ----

void InterceptorController::TriggerPulseWave(BaseEnemyController* target) {
    if (!target || target->IsStealthed() || !_pulseTemplate) return;
    // The wave is aimed from the fire point, where it also starts, and not from the drone's
    // centre.
    TriggerPulseWaveInDirection(UnitOrZero(target->Position() - FirePoint()));
}

void InterceptorController::TriggerPulseWaveInDirection(engine::Vec2 direction) {
    try {
        CarrierController* carrier = Carrier();
        if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
        if (!carrier || !_pulseTemplate || !_objectPoolManager) return;
        ObjectPool<PulseProjectile>* pool = _objectPoolManager->GetPool(_pulseTemplate.Get());
        PulseProjectile* pulse = pool ? pool->Get() : nullptr;
        if (!pulse) return;
        // Uses the carrier's common modifier and not damagePercentageModifier, so the stacking,
        // chest and special shares do not count for an ordinary pulse.
        const DamageResult full =
            CalculateVolleyDamage(carrier->CommonDamagePercentageModifier(), CurrentTarget());
        // Base and final damage are cut by the same share, while the critical flag and the
        // calculation data pass on as they are.
        const DamageResult share(full.baseDamage * kPulseDamageShare, full.finalDamage * kPulseDamageShare,
                                 full.isCritical, full.calculationData);
        pulse->Initialize(FirePoint(), UnitOrZero(direction), share.finalDamage, _pulseSlowEffectEnabled,
                          _unitRace, share, 0, 1);
    } catch (const std::exception&) {
        // A pulse that cannot be fired is left out; the drone carries on.
    }
}

void InterceptorController::TriggerPulseWaveMultiple(engine::Vec2 baseDirection, int32_t count) {
    if (count <= 0 || !_pulseTemplate) return;
    // A single wave goes straight ahead. It has to be handled apart because the fan below divides
    // by count - 1.
    if (count == 1) {
        TriggerPulseWaveInDirection(baseDirection);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Unlike the horde fan, this one reaches its edges: three waves go at -1/2, 0 and +1/2 of
        // kPulseFanAngle. Each wave calculates its own damage.
        const float angle =
            kPulseFanAngle / static_cast<float>(count - 1) * static_cast<float>(i) - kPulseFanAngle / 2;
        TriggerPulseWaveInDirection(RotatedDegrees(baseDirection, angle));
    }
}

void InterceptorController::FireUltraEnergyPulse(BaseEnemyController* target) {
    // The V4 template is preferred, with the ordinary pulse standing in when it is not set.
    PulseProjectile* pulseTemplate = _v4PulseTemplate ? _v4PulseTemplate.Get() : _pulseTemplate.Get();
    if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
    if (!pulseTemplate || !_objectPoolManager || !target) return;
    const engine::Vec2 from = FirePoint();
    const engine::Vec2 direction = UnitOrZero(target->Position() - from);
    CarrierController* carrier = Carrier();
    // A local sum built from the carrier's common modifier, so the chest shares that the volley
    // added to the field do not count here.
    float modifier = carrier ? carrier->CommonDamagePercentageModifier() : 1;
    // The stack advances here as well, so a V4 drone's stack takes two steps per attack.
    modifier += _damageStackPerAttack / 100 * static_cast<float>(_damageStackCount);
    // With the stacking card on and the count at 0, the volley takes step 0, this pulse step 1 and
    // the next volley step 2.
    ++_damageStackCount;
    if (_isSpecialInterceptorMode && _specialDamagePercent > 0) modifier += _specialDamagePercent / 100;
    const DamageResult damage = CalculateVolleyDamage(modifier, target);
    ObjectPool<PulseProjectile>* pool = _objectPoolManager->GetPool(pulseTemplate);
    PulseProjectile* pulse = pool ? pool->Get() : nullptr;
    if (!pulse) return;
    pulse->Initialize(from, direction, damage.finalDamage, _pulseSlowEffectEnabled, _unitRace, damage,
                      V4_PULSE_LIFETIME, _ultraEnergyPulseDamage);
}

// ---- evolution ----

void InterceptorController::CheckEvolution() {
    if (_isV4Interceptor || _isSpecialInterceptorMode) return;
    // Both limits are compared with the attacks made in total, as an evolution does not reset that
    // count. With limits of 10 and 25, stage 3 comes 15 attacks after stage 2. A limit of 0 or
    // less switches its step off, and one call moves up at most one stage.
    if (_evolutionStage == 1 && _evolveToStage2After > 0 && _attacksMade >= _evolveToStage2After)
        EvolveToStage2();
    else if (_evolutionStage == 2 && _evolveToStage3After > 0 && _attacksMade >= _evolveToStage3After)
        EvolveToStage3();
}

void InterceptorController::EvolveToStage2() {
    // The stage has to be set before the sprite is applied, because ApplyCurrentStageSprite picks
    // the look from it.
    _evolutionStage = 2;
    _remainingAttacks = _maxAttacks;
    _currentMoveSpeed *= kStage2SpeedFactor;
    ApplyCurrentStageSprite();
    PlayEvolutionEffect();
}

void InterceptorController::EvolveToStage3() {
    _evolutionStage = 3;
    _remainingAttacks = _maxAttacks;
    // The factor applies to the speed already changed by stage 2, so a stage 3 drone carries both
    // factors.
    _currentMoveSpeed *= kStage3SpeedFactor;
    ApplyCurrentStageSprite();
    PlayEvolutionEffect();
}

void InterceptorController::TryChipEvolution(int32_t targetStage) {
    // An evolution by chip moves upwards only; a drone at or past the wanted stage stays as it is.
    if (_isV4Interceptor || _isSpecialInterceptorMode || _evolutionStage >= targetStage) return;
    if (targetStage == 3) {
        if (_evolutionStage == 2) {
            EvolveToStage3();
        } else {
            // From stage 1 the drone goes through stage 2 first, so it gets both speed factors,
            // both refills and both effects. The spawn version ties the later step to the present
            // life.
            EvolveToStage2();
            DelayedEvolveToStage3(SpawnVersion()).Forget();
        }
    } else if (targetStage == 2 && _evolutionStage == 1) {
        EvolveToStage2();
    }
}

engine::Task<> InterceptorController::DelayedEvolveToStage3(uint32_t life) {
    co_await engine::DelayMs(kDelayedEvolutionMs);
    // During the wait the drone may have been destroyed, begun a new life, or reached stage 3 by
    // its attacks. Without these tests the stage 3 speed factor could be applied twice or to a
    // newly spawned drone.
    if (!IsDestroyed() && SpawnVersion() == life && _evolutionStage == 2) EvolveToStage3();
}

void InterceptorController::PlayEvolutionEffect() {
    try {
        if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
        if (_effectManager)
            _effectManager->PlayEffectUnawaited(EEffectType::InterceptorEvolution, GetNode()->Position(),
                                                engine::Ref<engine::Node>(GetNode()));
    } catch (const std::exception&) {
        // A missing effect changes nothing of the drone.
    }
}

void InterceptorController::PlaySplitEffect() { PlayEvolutionEffect(); }

// V4 is tested before the special mode, and both ignore the stage and the skin. The result refers
// to one of the drone's own strings, so it must not be kept beyond the drone.
const std::string& InterceptorController::GetSpriteForStage(int32_t stage) const {
    if (_isV4Interceptor) return _stage4Sprite;
    if (_isSpecialInterceptorMode) return _relicLaserSprite;
    // A skin sprite replaces the drone's own only where it is filled in, stage by stage. The
    // written return type matters: without it the lambda would return a copy, and the function a
    // reference to a string already gone.
    auto pick = [this](const std::string& skin, const std::string& own) -> const std::string& {
        return _hasSkinSprites && !skin.empty() ? skin : own;
    };
    switch (stage) {
        case 3:
            return pick(_skinStage3Sprite, _stage3Sprite);
        case 2:
            return pick(_skinStage2Sprite, _stage2Sprite);
        case 1:
            return pick(_skinStage1Sprite, _stage1Sprite);
        default:
            return _stage1Sprite;
    }
}

void InterceptorController::ApplyCurrentStageSprite() {
    const std::string& look = GetSpriteForStage(_evolutionStage);
    // An empty name leaves the sprite shown before.
    if (_spriteRenderer && !look.empty()) _spriteRenderer->sprite = look;
}

const std::string& InterceptorController::ShownSprite() const {
    // Static because the function returns a reference, which has to outlive the call even when
    // there is no renderer.
    static const std::string kNone;
    return _spriteRenderer ? _spriteRenderer->sprite : kNone;
}

// ---- split ----

void InterceptorController::OnEnemyKilled(BaseEnemyController* enemy) {
    CarrierController* carrier = Carrier();
    // A drone born from a split does not split again, and other drones do so once until _hasSplit
    // is cleared.
    if (!_splitOnKillEnabled || _hasSplit || _isSplitInterceptor || !enemy || !carrier) return;
    // Set before the carrier is called, so a further kill reported during that call cannot start a
    // second split.
    _hasSplit = true;
    carrier->OnInterceptorSplit(this, enemy->Position());
}

bool InterceptorController::IsHordeDungeonContext() const {
    try {
        return Managers::Instance() && unit_pattern::IsHordeDungeonContext();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace cb
