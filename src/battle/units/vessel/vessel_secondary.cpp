// The Drifter's secondary bodies: small vessels dropped at a point, split vessels thrown off by the
// main vessel, the skin skill's extra vessels beside every fourth launch, and the per-hit rolls
// that shorten the cooldown or drop small vessels.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/unit_pattern.h"
#include "battle/units/vessel/moving_vessel_controller.h"
#include "battle/units/vessel/small_vessel_controller.h"
#include "battle/units/vessel/vessel_controller.h"
#include "battle/units/vessel/vessel_field.h"
#include "core/managers/managers.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace cb {

bool VesselController::IsInsideBase(engine::Vec2 position) {
    return vessel_field::IsInsideBase(position, _overlapPointResults);
}

// The unit rides on the hero, so the point its vessel waits at and snaps back to goes with it.
void VesselController::UpdateUnitSpecific() {
    if (MovingVesselController* vessel = _mainVessel.Get()) vessel->SetWaitingPosition(WorldPosition());
    std::erase_if(_activeSmallVessels, [this](const engine::Ref<SmallVesselController>& small) {
        return !small || !small->IsActive() || small->Owner() != this;
    });
}

// ---- Small vessels ----

void VesselController::SpawnSmallVesselAt(engine::Vec2 position) {
    if (!_smallVesselTemplate || !_objectPoolManager) return;
    if (IsInsideBase(position)) return;
    CreateSmallVessel(position, UnitOrZero(InsideUnitCircle()));
}

void VesselController::CreateSmallVessel(engine::Vec2 position, engine::Vec2 direction) {
    if (!_objectPoolManager || !_smallVesselTemplate) return;
    ObjectPool<SmallVesselController>* pool = _objectPoolManager->GetPool(_smallVesselTemplate.Get());
    SmallVesselController* small = pool ? pool->Get() : nullptr;
    if (!small) return;
    const float damage =
        CalculateCurrentDamage(_vesselDamagePercentageModifier * _smallVesselDamageMultiplier, 0, position)
            .finalDamage;
    small->ApplySmallVesselLifetimeMultiplier(_smallVesselLifetimeMultiplier);
    small->GetNode()->SetPosition(position);
    small->Initialize(damage, _vesselDamageRadius * _movingVesselSizeMultiplier * kSmallVesselRadiusShare,
                      _vesselSpeed, _vesselLifetime * kSmallVesselLifetimeShare, _vesselDamageInterval,
                      direction, this, UnitRace(), DamageResult{});
    small->ApplySkin(_equippedSkinId);
    _activeSmallVessels.emplace_back(small);
}

// ---- Split vessels ----

MovingVesselController* VesselController::CreateSplitVessel(engine::Vec2 position, engine::Vec2 direction,
                                                            float damage, float damageRadius, float moveSpeed,
                                                            float duration, float damageInterval,
                                                            EUnitRaceType unitRace,
                                                            const DamageResult& damageResult) {
    if (!_movingVesselTemplate || !_objectPoolManager || IsInsideBase(position)) return nullptr;
    MovingVesselController* split = TakeMovingVessel();
    if (!split) return nullptr;
    split->Initialize(damage, damageRadius, moveSpeed, duration, damageInterval, WorldPosition(), this,
                      unitRace, damageResult);
    split->GetNode()->SetPosition(position);
    split->MarkAsSplitVessel();
    split->LaunchVessel(direction, nullptr);
    ApplyCardEffectsToVessel(split, true);
    split->ApplySkin(_equippedSkinId);
    return split;
}

// ---- The skin skill's extra vessels ----

void VesselController::ProcessSkinSkillMultiAttack(EnemyRef target, engine::Vec2 direction) {
    if (!_hasMultiAttackSkill || _multiAttackExtraCount < 1) return;
    if (++_skinSkillAttackCounter < kMultiAttackEvery) return;
    _skinSkillAttackCounter = 0;
    LaunchExtraVessels(std::move(target), direction, _multiAttackExtraCount).Forget();
}

engine::Task<> VesselController::LaunchExtraVessels(EnemyRef target, engine::Vec2 direction, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            co_await engine::DelayMs(kExtraVesselGapMs);
            if (!StillFighting()) co_return;
        }
        LaunchExtraVessel(i, count, target && target->IsAlive() ? target.Get() : nullptr, direction);
    }
}

// The fan spreads 15 degrees between vessels around the launch direction: two fly at -7.5 and
// +7.5 degrees, three at -15, 0 and +15.
void VesselController::LaunchExtraVessel(int32_t index, int32_t count, BaseEnemyController* target,
                                         engine::Vec2 direction) {
    if (!_movingVesselTemplate || !_objectPoolManager) return;
    MovingVesselController* extra = TakeMovingVessel();
    if (!extra) return;
    if (!extra->GetNode()->ActiveSelf()) extra->GetNode()->SetActive(true);
    const engine::Vec2 from = WorldPosition();
    const float damage = CalculateCurrentDamage(_vesselDamagePercentageModifier, 0, from).finalDamage;
    extra->Initialize(damage, _vesselDamageRadius * _movingVesselSizeMultiplier, _vesselSpeed,
                      _vesselLifetime, _vesselDamageInterval, from, this, UnitRace(), DamageResult{});
    extra->GetNode()->SetPosition(from);
    extra->MarkAsSplitVessel();
    const float offset =
        (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * kExtraVesselSpreadDegrees;
    extra->LaunchVessel(UnitOrZero(direction.Rotated(engine::RadiansOf(offset))), target);
    ApplyCardEffectsToVessel(extra, true);
    extra->ApplySkin(_equippedSkinId);
}

// ---- Per-hit rolls ----

// Hits made inside the bunker area count for nothing. A lucky hit takes seconds off the cooldown
// for the rest of the battle, up to the card's cap.
void VesselController::OnEnemyHitByVessel(engine::Vec2 vesselPosition) {
    if (IsInsideBase(vesselPosition)) return;
    if (_cooldownReductionPerChange > 0 && unit_pattern::RollPercent(kLuckyHitPercent))
        _currentCooldownReduction =
            std::min(_currentCooldownReduction + _cooldownReductionPerChange, _maxCooldownReduction);
    if (_vesselSpawnOnKillEnabled && unit_pattern::RollPercent(static_cast<float>(_vesselPerSpawnPercent)))
        for (int32_t i = 0; i < _vesselPerKill; ++i) SpawnSmallVesselAt(vesselPosition);
}

}  // namespace cb
