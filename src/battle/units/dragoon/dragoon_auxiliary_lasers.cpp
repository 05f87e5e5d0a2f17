// The auxiliary beam of the Dragoon's card and the beams its chips add by chance: extra beams from
// its start point that each hit their own enemy on every tick of the main beam.
#include <cmath>
#include <limits>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

namespace {

constexpr float kAuxiliaryMinDistanceFromMain = 3.0f;
// Applied to the finished damage: a result of 80 deals 40.
constexpr float kAuxiliaryDamageShare = 0.5f;
// Applied to the modifier that goes into the damage calculation, not to its result.
constexpr float kChipModifierShare = 0.5f;

bool Alive(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

// Nearest to a point, in x and y; on equal distances the earlier in the list wins.
template <class Accept>
UnitController::EnemyRef NearestTo(const std::vector<UnitController::EnemyRef>& enemies, engine::Vec2 point,
                                   Accept accept) {
    UnitController::EnemyRef best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const UnitController::EnemyRef& enemy : enemies) {
        // Dead and vanished enemies are dropped before accept is asked, so the callers' conditions
        // receive living enemies only. If none passes, the returned handle is empty.
        if (!enemy || !enemy->IsAlive() || !accept(enemy.Get())) continue;
        const float d = (enemy->Position() - point).LengthSquared();
        if (d < bestDistance) {
            bestDistance = d;
            best = enemy;
        }
    }
    return best;
}

}  // namespace

// One hit of an extra beam: a calculated hit scaled by its share, then the kill record and the
// card effects. A failing enemy is dropped quietly so that the tick goes on.
void DragoonController::HitWithBeam(BaseEnemyController* target, float modifier, float damageFactor,
                                    bool withCardEffects) {
    try {
        // Taken before the damage, because the hit may destroy the enemy; the handle then reads
        // empty and the plain pointer is not touched again.
        EnemyRef held(target);
        if (!target || !target->GetNode()->ActiveInHierarchy() || !target->IsAlive()) return;
        const DamageResult result = CalculateCurrentDamage(modifier, 0, target->Position());
        target->TakeDamage(result.finalDamage * damageFactor, UnitRace(), result.isCritical,
                           EUnitType::Dragoon, {});
        if (!held) return;
        // The target was alive on entry, so being dead here means it died during this hit. Card
        // effects go to survivors only.
        if (!target->IsAlive() && _killStatsBoostEnabled) RecordKillForStatsBoost(target);
        if (withCardEffects && target->IsAlive()) ApplyCardEffects(target);
    } catch (const std::exception&) {
    }
}

// ---- the auxiliary beam -----------------------------------------------------------------------------

void DragoonController::CreateAuxiliaryLaser() {
    if (!_laserLineTemplate) return;
    // The old beam goes first, since the new one takes its place in the same slot and its tweens
    // and objects would otherwise be left behind.
    ClearAuxiliaryLaser();
    _auxiliaryLaser = MakeHiddenBeam();
}

// It prefers an enemy at least 3 units from the main target, nearest to the start point.
UnitController::EnemyRef DragoonController::FindAuxiliaryTarget(BaseEnemyController* mainTarget) {
    const std::vector<EnemyRef> enemies = GetFieldAliveEnemies();
    const engine::Vec2 start = StartPosition();
    const engine::Vec2 main = mainTarget ? mainTarget->Position() : engine::Vec2{};
    const float minSquared = kAuxiliaryMinDistanceFromMain * kAuxiliaryMinDistanceFromMain;
    auto notMain = [mainTarget](const BaseEnemyController* e) { return e != mainTarget; };
    // Distances are compared squared. With the main target at (0, 0), an enemy at (2, 0) gives 4,
    // below 9, and is passed over, while one at (5, 0) gives 25 and qualifies even if it is
    // farther from the start point.
    if (EnemyRef far = NearestTo(enemies, start, [&](const BaseEnemyController* e) {
            return notMain(e) && (!mainTarget || (e->Position() - main).LengthSquared() >= minSquared);
        }))
        return far;
    // With nobody far enough away, any living enemy except the main target will do. The result is
    // empty when the main target stands alone.
    return NearestTo(enemies, start, notMain);
}

void DragoonController::MoveAuxiliaryLaserToTargetAsync(EnemyRef target) {
    // The index has no meaning for this kind, because BeamAt finds the single auxiliary beam
    // without it.
    SwingBeamAsync(BeamKind::Auxiliary, 0, target).Forget();
}

void DragoonController::ProcessAuxiliaryLaserImmediate(BaseEnemyController* mainTarget) {
    if (!_auxiliaryLaser || !mainTarget) return;
    EnemyRef chosen = FindAuxiliaryTarget(mainTarget);
    if (chosen) {
        // The target is chosen anew on every tick, so the beam may leave a living enemy for a
        // nearer one. The swing takes over the new target before it waits, so the hit below
        // already goes to that enemy, unlike with the chip beams.
        if (chosen != _auxiliaryLaser->target) MoveAuxiliaryLaserToTargetAsync(chosen);
        if (_auxiliaryLaser && Alive(_auxiliaryLaser->target.Get()))
            ApplyAuxiliaryDamageToTarget(_auxiliaryLaser->target.Get());
    } else if (_auxiliaryLaser->target) {
        // Only the drawing and the target go; the beam itself stays and can swing again when
        // another enemy appears.
        _auxiliaryLaser->target = {};
        if (_auxiliaryLaser->line) _auxiliaryLaser->line->SetEnabled(false);
        if (_auxiliaryLaser->connectEffect) _auxiliaryLaser->connectEffect->Destroy();
        _auxiliaryLaser->connectEffect = {};
    }
}

void DragoonController::ApplyAuxiliaryDamageToTarget(BaseEnemyController* target) {
    HitWithBeam(target, BeamModifier(), kAuxiliaryDamageShare, true);
}

void DragoonController::UpdateAuxiliaryLaser() {
    if (!_auxiliaryLaser || !_auxiliaryLaser->IsShown() || !_auxiliaryLaser->target) return;
    DragoonBeam& beam = *_auxiliaryLaser;
    if (beam.target->IsAlive()) {
        // While the swing runs, its tween draws the line; drawing here as well would pull the end
        // straight onto the target.
        if (IsTweenRunning(beam.moveSequence)) return;
        UpdateLineRenderer(beam.line.Get(), StartPosition(), beam.target->Position(), beam.signedWave);
        if (beam.connectEffect) beam.connectEffect->SetPosition(beam.target->Position());
        return;
    }
    const EnemyRef old = beam.target;
    // Cleared before the search, so the beam holds no dead enemy if no successor is found. A new
    // one is sought only while the main target lives.
    beam.target = {};
    if (Alive(_currentTarget.Get()))
        if (EnemyRef next = FindAuxiliaryTarget(_currentTarget.Get()); next && next != old)
            MoveAuxiliaryLaserToTargetAsync(next);
}

// The auxiliary beam's objects are not reused: they go with the beam.
void DragoonController::ClearAuxiliaryLaser() {
    if (!_auxiliaryLaser) return;
    DragoonBeam& beam = *_auxiliaryLaser;
    // The tweens stop before the objects they draw on are destroyed. The slot is emptied last,
    // because beam refers into it.
    SafeKillSequence(beam.moveSequence);
    SafeKillSequence(beam.effectSequence);
    if (beam.line) {
        beam.line->SetEnabled(false);
        beam.line->GetNode()->Destroy();
    }
    if (beam.connectEffect) beam.connectEffect->Destroy();
    _auxiliaryLaser.reset();
}

// ---- the chip beams ---------------------------------------------------------------------------------

// One draw per attack for all chips together, against the sum of their chances.
void DragoonController::TryCreateChipAuxiliaryLasers() {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const std::vector<AppliedChipEffect> effects =
        chips->GetEffectsOfType(UnitType(), EChipEffectType::DragoonProcAuxiliaryLaser, IsOpponent);
    if (effects.empty()) return;
    int count = 0;
    float chance = 0;
    for (const AppliedChipEffect& effect : effects) {
        // The sub-value is the number of beams, and a value that is not finite counts as one. The
        // saturating cast keeps huge values within int, and the lower bound of 1 makes each chip
        // add at least one beam.
        const int beams =
            std::isfinite(effect.subEffectValue) ? engine::SaturatingCast<int>(effect.subEffectValue) : 1;
        count += std::max(1, beams);
        chance += effect.effectValue;
    }
    // Chips with chances 10 and 15 and sub-values 2 and 0 give one draw against 25 that yields
    // three beams or none. A sum of 100 or more always succeeds.
    if (engine::Random::Global().Range(0.0f, 100.0f) > chance) return;
    for (int i = 0; i < count; ++i) CreateSingleChipAuxiliaryLaser();
}

void DragoonController::CreateSingleChipAuxiliaryLaser() {
    // The beam starts hidden and without a target; the next processing gives it one. Adding to the
    // list may move its elements, so a running swing finds its beam by index and not by pointer.
    if (std::optional<DragoonBeam> beam = MakeHiddenBeam()) _chipAuxiliaryLasers.push_back(std::move(*beam));
}

UnitController::EnemyRef DragoonController::FindChipAuxiliaryTarget(BaseEnemyController* mainTarget,
                                                                    size_t index) {
    // Keeps the extra beams on different enemies. With the main beam on A, the auxiliary on B and
    // chip beam 0 on C, chip beam 1 can take only a fourth enemy and otherwise gets none. The
    // beam's own slot is skipped, so its present target does not block it.
    auto excluded = [&](const BaseEnemyController* e) {
        if (e == mainTarget) return true;
        for (size_t i = 0; i < _chipAuxiliaryLasers.size(); ++i)
            if (i != index && _chipAuxiliaryLasers[i].target.Get() == e && Alive(e)) return true;
        return _auxiliaryLaser && _auxiliaryLaser->target.Get() == e && Alive(e);
    };
    return NearestTo(GetFieldAliveEnemies(), StartPosition(),
                     [&](const BaseEnemyController* e) { return !excluded(e); });
}

// A chip beam keeps its target while it lives, and does not hit on the tick on which it swings.
void DragoonController::ProcessChipAuxiliaryLasersImmediate(BaseEnemyController* mainTarget) {
    if (!mainTarget || _chipAuxiliaryLasers.empty()) return;
    for (size_t i = 0; i < _chipAuxiliaryLasers.size(); ++i) {
        DragoonBeam& beam = _chipAuxiliaryLasers[i];
        if (!beam.line) continue;
        if (!Alive(beam.target.Get())) {
            const EnemyRef old = beam.target;
            if (EnemyRef next = FindChipAuxiliaryTarget(mainTarget, i)) {
                if (next != old) {
                    SwingBeamAsync(BeamKind::ChipAuxiliary, i, next).Forget();
                    continue;
                }
            } else {
                // The glow is only switched off and stays with the beam. When a later swing shows
                // the line again, PlaceConnectEffect puts the old glow back in the queue and takes
                // one from there.
                beam.line->SetEnabled(false);
                if (beam.connectEffect) beam.connectEffect->SetActive(false);
                continue;
            }
        }
        if (i < _chipAuxiliaryLasers.size() && Alive(_chipAuxiliaryLasers[i].target.Get()))
            ApplyChipAuxiliaryDamageToTarget(_chipAuxiliaryLasers[i].target.Get());
    }
}

void DragoonController::ApplyChipAuxiliaryDamageToTarget(BaseEnemyController* target) {
    // The share is already in the modifier, so the damage factor is 1. An additional multiplier of
    // 2 goes into the calculation as 1.
    HitWithBeam(target, _additionalDamageMultiplier * kChipModifierShare, 1, true);
}

void DragoonController::UpdateChipAuxiliaryLasers() {
    // Outside an active attack, or without a living main target, the empty handle makes
    // UpdateBeamList hide a beam whose enemy is gone instead of swinging it.
    UpdateBeamList(_chipAuxiliaryLasers, BeamKind::ChipAuxiliary, [this](size_t i) {
        return _isLightningActive && Alive(_currentTarget.Get())
                   ? FindChipAuxiliaryTarget(_currentTarget.Get(), i)
                   : EnemyRef();
    });
}

void DragoonController::UpdateBeamList(std::vector<DragoonBeam>& beams, BeamKind kind,
                                       const std::function<EnemyRef(size_t)>& findNext) {
    // Counts down with the test before the decrement, so an empty list is skipped and the unsigned
    // index never wraps inside the body.
    for (size_t i = beams.size(); i-- > 0;) {
        DragoonBeam& beam = beams[i];
        if (!Alive(beam.target.Get())) {
            // Asked while the beam still holds its old target, which is cleared only afterwards.
            // With no successor the line is hidden but the beam stays in the list.
            EnemyRef next = findNext(i);
            beam.target = {};
            if (next)
                SwingBeamAsync(kind, i, next).Forget();
            else if (beam.line)
                beam.line->SetEnabled(false);
            continue;
        }
        // A beam in mid-swing is left to its tween. Otherwise both ends are redrawn, so the line
        // follows the enemy as it moves.
        if (beam.IsShown() && !IsTweenRunning(beam.moveSequence)) {
            UpdateLineRenderer(beam.line.Get(), StartPosition(), beam.target->Position(), beam.signedWave);
            if (beam.connectEffect) beam.connectEffect->SetPosition(beam.target->Position());
        }
    }
}

void DragoonController::ClearBeamList(std::vector<DragoonBeam>& beams) {
    std::vector<DragoonBeam> cleared;
    // The list is emptied before anything is released, so a swing callback that still runs finds
    // no beam at its index and does nothing.
    cleared.swap(beams);
    for (DragoonBeam& beam : cleared) {
        // Tweens stop first, because a line back in the queue may soon belong to another beam.
        // Unlike the auxiliary beam's objects, these lines and glows are kept for reuse.
        SafeKillSequence(beam.moveSequence);
        SafeKillSequence(beam.effectSequence);
        if (beam.line) ReturnToLineRendererPool(beam.line.Get());
        if (beam.connectEffect) ReturnToConnectEffectPool(beam.connectEffect.Get());
    }
}

void DragoonController::ClearChipAuxiliaryLasers() { ClearBeamList(_chipAuxiliaryLasers); }

}  // namespace cb
