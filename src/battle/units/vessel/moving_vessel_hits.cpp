// What a moving vessel's hits do: the damage of each hit with its stacks, bounce and relic bonuses,
// the ignite roll, the hit counters and what they fire (buckshot, stacks, shockwaves, radiation
// fields), the split, the small-vessel drops, the relic blast at the return, and the effects.
#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "battle/units/vessel/radiation_field_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/values/scratch_list.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// Turns a whole percent into a fraction, so 25 becomes 0.25.
constexpr float kPercent = 0.01f;
constexpr float kHitVolume = 0.4f;
constexpr float kDegreesToRadians = 3.14159265f / 180;

// Without an effect manager nothing is played and the caller goes on as usual.
void PlayEffect(EEffectType type, engine::Vec2 at) {
    if (auto effects = Managers::Find<EffectManager>()) effects->PlayEffectUnawaited(type, at);
}

}  // namespace

float MovingVesselController::OwnerDamageModifierBonus() const {
    const VesselController* unit = _vesselController.Get();
    return unit ? unit->VesselDamagePercentageModifier() - 1 : 0;
}

// Grows in whole steps of flight time. With 10 percent per step and a 2 s interval, 5 s of flight
// make floor(2.5) = 2 steps and a bonus of 0.2. The guard also keeps a zero interval out of the
// division.
float MovingVesselController::TimedDamageBonus() const {
    if (_relicTimedDamagePercentPerStep <= 0 || _relicTimedDamageStepInterval <= 0) return 0;
    const float steps = std::floor(FlightTime() / _relicTimedDamageStepInterval);
    return steps >= 1 ? kPercent * _relicTimedDamagePercentPerStep * steps : 0;
}

float MovingVesselController::HitPercentageModifier() const {
    return _cardEffects.currentDamageStackMultiplier + (_cardEffects.currentWallBounceMultiplier - 1) +
           OwnerDamageModifierBonus() + TimedDamageBonus();
}

// Every enemy in reach whose interval has passed takes one hit; what the hits fire comes once per
// frame in which anything was hit.
void MovingVesselController::TickHits() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    // A list of its own: what a hit fires (a shockwave) asks the field again.
    engine::ScratchList<DetectionManager::EnemyRef> inReach;
    // The snapshot and collider buffers are members that the shockwave and the trail use as well,
    // so the loop below must read inReach and not the snapshot.
    vessel_field::AliveEnemiesOfSideInReach(_detectionManager.Get(), OwnerOpponent(), GetNode()->Position(),
                                            _currentDamageRadius, _cachedEnemiesSnapshot, *inReach,
                                            _cachedColliderBuffer);
    // Stands before the early return, so the record is tidied even on frames with nobody in reach.
    vessel_field::ForgetGone(_enemyLastDamageTime);
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator || inReach->empty()) return;
    const float now = Now();
    bool anyHit = false;
    for (const auto& handle : *inReach) {
        BaseEnemyController* enemy = handle.Get();
        // An earlier hit in this same pass may have killed or pooled an enemy further down the
        // list, so each handle is asked again.
        if (!enemy || !enemy->IsAlive()) continue;
        if (vessel_field::HitWithin(_enemyLastDamageTime, enemy, now, _currentDamageInterval)) continue;
        HitEnemy(*calculator, handle, now);
        anyHit = true;
        // A hit can end the flight. Leaving here also skips the attack time and FireHitCounters,
        // so a vessel that is back in its pool or waiting fires no shockwave or fields.
        if (IsReturnedToPool() || _currentState == EMovingVesselState::Waiting) return;
    }
    if (!anyHit) return;
    _lastAttackTime = now;
    FireHitCounters();
}

// One hit with its ignite roll, effects and counters. The hit may kill and pool its enemy, so the
// rest works from the enemy's position taken before it and asks the handle whether it still lives.
void MovingVesselController::HitEnemy(DamageCalculationManager& calculator,
                                      const engine::Ref<BaseEnemyController>& handle, float now) {
    BaseEnemyController* enemy = handle.Get();
    const engine::Vec2 at = enemy->Position();
    // The modifier is worked out anew for each hit, but FireHitCounters raises the damage stack
    // after the loop, so a stack earned by this frame's hits first counts on a later frame.
    const DamageResult result = calculator.CalculateUnitDamage(EUnitType::Vessel, HitPercentageModifier(), 0,
                                                               at, false, OwnerOpponent(), 1);
    float damage = result.finalDamage;
    // The shield relic multiplies the finished damage instead of joining the additive modifier: 25
    // percent turns 100 into 125, whatever the other bonuses are.
    if (_relicShieldDamageBonusEnabled) damage *= 1 + _relicShieldDamageBonusPercent * kPercent;
    // Stamped before the damage lands, while the enemy pointer is still good and before anything
    // the hit sets off can look at the record.
    vessel_field::Stamp(_enemyLastDamageTime, enemy, now);
    enemy->TakeDamage(damage, _unitRace, result.isCritical, EUnitType::Vessel, engine::Vec2{});
    // The test for a chance above 0 matters because the roll may be exactly 0 and is compared with
    // <=. The ignite's strength comes from _currentDamage, not from the damage just dealt, so
    // criticals and stacks do not raise it.
    if (_cardEffects.igniteChance > 0 &&
        engine::Random::Global().Range(0.0f, 1.0f) <= _cardEffects.igniteChance && handle &&
        handle->IsAlive())
        if (DebuffController* debuffs = handle->Debuffs())
            debuffs->ApplyDebuff(EDebuffType::Ignite, 1, 1, _currentDamage * kIgniteDamageShare,
                                 engine::Ref<UnitController>(_vesselController.Get()), std::nullopt, 1, false,
                                 0);
    PlayHitEffects(at);
    // Separate counts, because each is compared with its own threshold and reset on its own. The
    // first three run whether or not their effect is enabled; the radiation count runs only while
    // its skill is on.
    ++_cardEffects.currentHitCount;
    ++_cardEffects.currentShockwaveHitCount;
    ++_cardEffects.chipCurrentHitCount;
    if (_radiationFieldOnHitEnabled) ++_radiationFieldCurrentHitCount;
    // The unit is given the vessel's position, not the enemy's.
    if (VesselController* unit = _vesselController.Get()) unit->OnEnemyHitByVessel(GetNode()->Position());
}

// Each hit counter that reached its threshold fires what it counts toward and starts again.
void MovingVesselController::FireHitCounters() {
    CardEffectSettings& effects = _cardEffects;
    // This count rises here, once per frame with a hit, and not once per enemy as the others do.
    // With a threshold of 3 it takes three such frames, even if each of them hit five enemies.
    if (effects.penetratingShotsEnabled &&
        ++effects.penetratingShotsHitCount >= effects.penetratingShotsHitThreshold) {
        // The count starts again even when there was no Bruiser to fire.
        FirePenetratingShots();
        effects.penetratingShotsHitCount = 0;
    }
    // Hits beyond the threshold are dropped: with a threshold of 10, a count of 9 and four hits in
    // one frame, 13 gives one stack and the count returns to 0, not 3.
    if (effects.damageStackOnHitEnabled && effects.currentHitCount >= effects.hitCountForDamageStack) {
        effects.currentHitCount = 0;
        // The cap is on the whole multiplier: with 0.2 per stack and a maximum of 0.5 it goes 1.0,
        // 1.2, 1.4 and then stays at 1.5.
        effects.currentDamageStackMultiplier = std::min(
            effects.currentDamageStackMultiplier + effects.damageStackPercent, 1 + effects.maxDamageStack);
    }
    if (effects.shockwaveOnHitEnabled && effects.currentShockwaveHitCount >= effects.hitCountForShockwave) {
        TriggerShockwave();
        effects.currentShockwaveHitCount = 0;
    }
    // The chip has its own count and threshold, so it can fire a second shockwave in the same
    // frame as the card's.
    if (effects.chipShockwaveEnabled && effects.chipCurrentHitCount >= effects.chipShockwaveHitThreshold) {
        TriggerShockwave();
        effects.chipCurrentHitCount = 0;
    }
    // Comes after the stack step, so fields dropped in this frame already carry a stack gained in
    // it.
    if (_radiationFieldOnHitEnabled && _radiationFieldCurrentHitCount >= _radiationFieldHitThreshold) {
        SpawnRadiationFields();
        _radiationFieldCurrentHitCount = 0;
    }
}

void MovingVesselController::PlayHitEffects(engine::Vec2 at) {
    if (auto effects = Managers::Find<EffectManager>()) {
        effects->PlayEffectUnawaited(
            _relicHitVfxEnabled ? EEffectType::VFX_Vessel_Relic_Hit : EEffectType::VFX_Vessel_Hit, at);
        // The spark is turned to point from the vessel to the hit. Trail hits come through here
        // too, and for them the angle is still taken from the vessel's present place, not from the
        // trail point.
        const float angle = vessel_field::AngleDegrees(at - GetNode()->Position());
        effects->PlayEffectUnawaited(EEffectType::VFX_Vessel_Hit_Spark, at, EffectVector3{0, 0, angle}, {});
    }
    AudioUtils::RequestPlaySFX("VesselHit", kHitVolume, 1);
}

// The paralysing shockwave deals no damage.
void MovingVesselController::TriggerShockwave() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    engine::ScratchList<DetectionManager::EnemyRef> caught;
    vessel_field::AliveEnemiesOfSide(_detectionManager.Get(), OwnerOpponent(), _cachedEnemiesSnapshot,
                                     *caught);
    const engine::Vec2 centre = GetNode()->Position();
    for (const auto& enemy : *caught) {
        if (!enemy || !enemy->IsAlive()) continue;
        // Measured to the enemy's position, so an enemy whose edge alone reaches into the circle
        // is not caught.
        if (engine::Vec2::Distance(enemy->Position(), centre) > _cardEffects.shockwaveRadius) continue;
        if (DebuffController* debuffs = enemy->Debuffs())
            debuffs->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, std::nullopt, 1, false, 0);
    }
    const VesselController* unit = _vesselController.Get();
    // The size multiplier scales only the picture; the reach above is the card's radius as it
    // stands.
    const float scale = unit ? unit->MovingVesselSizeMultiplier() : 1;
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectWithScaleUnawaited(EEffectType::VesselShockwave, centre,
                                              EffectVector3{scale, scale, scale}, {}, {});
}

// The buckshot comes from the Bruiser of the vessel's own half; without one nothing fires.
void MovingVesselController::FirePenetratingShots() {
    auto spawner = Managers::Find<UnitSpawnManager>();
    MarauderController* marauder =
        spawner ? spawner->GetUnitOfType<MarauderController>(OwnerOpponent()) : nullptr;
    if (!marauder) return;
    marauder->FirePenetratingBuckshotsFromPosition(GetNode()->Position(), _cardEffects.penetratingShotsCount,
                                                   engine::Vec2{});
}

void MovingVesselController::SpawnRadiationFields() {
    if (_radiationFieldController.empty()) return;
    // The same sum as HitPercentageModifier without the timed bonus. It is taken once here, so the
    // fields keep it even if the vessel's stack grows later.
    const float modifier = _cardEffects.currentDamageStackMultiplier +
                           (_cardEffects.currentWallBounceMultiplier - 1) + OwnerDamageModifierBonus();
    // Additive as well: a trail multiplier of 0.5 and a field multiplier of 1.2 give 0.5 + 0.2 =
    // 0.7.
    const float coefficient = _cardEffects.trailDamageMultiplier + (_radiationFieldDamageMultiplier - 1);
    const engine::Vec2 centre = GetNode()->Position();
    for (int32_t i = 0; i < _radiationFieldCount; ++i) {
        const engine::Vec2 at = centre + InsideUnitCircle() * _radiationFieldSpawnRadius;
        engine::Node* node = PrefabLibrary::Instantiate(_radiationFieldController, at.x, at.y);
        // A failed instantiation ends the whole batch, while a node without the component only
        // skips its own turn.
        if (!node) return;
        node->SetPosition(at);
        node->SetLocalRotation(0);
        if (!node->ActiveSelf()) node->SetActive(true);
        auto* field = node->GetComponent<RadiationFieldController>();
        if (!field) continue;
        // Everything the field needs is handed over by value, side and race included, so it can go
        // on after this vessel has returned.
        field->Initialize(_radiationFieldRadius, _radiationFieldDuration, _currentDamageInterval, modifier,
                          coefficient, _radiationFieldVfxScalePerRadius, _unitRace, OwnerOpponent(),
                          _relicHitVfxEnabled);
    }
}

// The split vessels leave at equal angles around the heading and all end with this one.
void MovingVesselController::Split() {
    VesselController* unit = _vesselController.Get();
    if (!unit || _cardEffects.splitCount < 1) return;
    // The split vessels get only the time left, which is what makes them end together with this
    // one; with none left there is no split.
    const float remaining = _currentDuration - FlightTime();
    if (remaining <= 0) return;
    const float heading = vessel_field::AngleDegrees(_moveDirection);
    const engine::Vec2 here = GetNode()->Position();
    const int32_t count = _cardEffects.splitCount;
    for (int32_t i = 1; i <= count; ++i) {
        // The circle is cut into count + 1 shares and the heading itself is left to this vessel.
        // With a count of 3 and a heading of 90 degrees the new ones leave at 180, 270 and 360.
        const float angle =
            (heading + 360.0f / static_cast<float>(count + 1) * static_cast<float>(i)) * kDegreesToRadians;
        unit->CreateSplitVessel(here, {std::cos(angle), std::sin(angle)}, _currentDamage,
                                _currentDamageRadius, _currentMoveSpeed, remaining, _currentDamageInterval,
                                _unitRace, _storedDamageResult);
    }
    PlayEffect(EEffectType::VesselShockwave, here);
    AudioUtils::RequestPlaySFX("VesselStart", 1, 1);
}

void MovingVesselController::DropSmallVessels() {
    const float now = Now();
    if (now - _cardEffects.lastSmallVesselSpawnTime < _cardEffects.smallVesselSpawnInterval) return;
    VesselController* unit = _vesselController.Get();
    if (unit && _currentState == EMovingVesselState::OutsideBase)
        for (int32_t i = 0; i < _cardEffects.smallVesselCount; ++i)
            unit->SpawnSmallVesselAt(GetNode()->Position());
    // The interval starts again even when the vessel was not outside the base and dropped nothing,
    // so the first drop after leaving can be up to one interval away.
    _cardEffects.lastSmallVesselSpawnTime = now;
}

// The relic's blast at the main vessel's return takes every enemy collider in the circle, of
// either half; an enemy with several colliders there is hit once for each.
void MovingVesselController::TriggerRelicExplosion() {
    const engine::Vec2 centre = GetNode()->Position();
    PlayEffect(EEffectType::VFX_Vessel_Relic_Explo, centre);
    // The radius follows the node's present scale: scale 2 at 150 percent gives 3.
    const float radius = GetNode()->LocalScale().x * _relicExplosionRadiusPercent / 100;
    // The count is held to the buffer's size, and the loop checks the vector's real size too, so
    // no index runs past the colliders stored.
    const int found = std::min(PhysicsQueryUtil::OverlapCircle(
                                   centre, radius, PhysicsQueryUtil::EnemyLayerMask(), _relicExplosionBuffer),
                               kRelicExplosionBufferSize);
    // The enemies are gathered first and hit afterwards. The second loop asks each reference
    // again, so an enemy that dies from its first hit is skipped at its later entries.
    std::vector<engine::Ref<BaseEnemyController>> caught;
    for (int i = 0; i < found && i < static_cast<int>(_relicExplosionBuffer.size()); ++i) {
        if (BaseEnemyController* enemy = EnemyBodyOf(_relicExplosionBuffer[static_cast<size_t>(i)]))
            caught.emplace_back(enemy);
    }
    // The blast goes round the damage calculator: it cannot be critical, and it neither reads nor
    // stamps the hit record, so a recent hit does not shield an enemy from it.
    const float damage = _currentDamage * _relicExplosionDamagePercent;
    for (const auto& enemy : caught)
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(damage, _unitRace, false, EUnitType::Vessel, engine::Vec2{});
}

// Takes null for an effect that is not there, and leaves a node alone that is already in the
// wanted state.
void MovingVesselController::SetEffect(engine::Node* effect, bool on) {
    if (effect && effect->ActiveSelf() != on) effect->SetActive(on);
}

void MovingVesselController::StopEffects() {
    SetEffect(_expandGasEffect.Get(), false);
    SetEffect(_radiationTrailEffect.Get(), false);
    SetEffect(_radiationTrailEffect2.Get(), false);
    SetEffect(_defensiveShieldEffect.Get(), false);
    std::vector<engine::AudioSource*> sources;
    GetNode()->GetComponentsInChildren(sources, true);
    for (engine::AudioSource* source : sources)
        if (source && source->IsPlaying()) source->Stop();
}

}  // namespace cb
