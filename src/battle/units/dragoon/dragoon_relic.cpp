// The Dragoon's relic: extra strikes after a hit (rank 0), a relic beam that binds an enemy near the
// main target (rank 5), and more damage while both beams hold the same enemy (rank 10).
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "engine/app/random.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {

constexpr int32_t kExtraHitRank = 0;
constexpr int32_t kExtraLaserRank = 5;
constexpr int32_t kDualStrikeRank = 10;

// Null counts as dead, so the result of Get() can be passed in untested.
bool Alive(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

// The fields go back to the state without a relic before the base call, so that nothing the base
// set-up switches on is wiped afterwards.
void DragoonController::InitializeRelicSkills() {
    _relicExtraHitEnabled = false;
    _relicExtraHitChance = 0;
    _relicExtraHitCount = 0;
    _relicExtraLaserEnabled = false;
    _relicExtraLaserDamageMultiplier = 1;
    _relicExtraLaserRadius = 0;
    _relicDualStrikeEnabled = false;
    _relicDualStrikeIncreasePercent = 0;
    _currentTargetVersion = 0;
    UnitController::InitializeRelicSkills();
}

// Each case fills only its own rank's fields, and an unlisted rank changes nothing. The arguments
// change meaning with the rank: arg2 is a radius at rank 5 and a number of strikes at rank 0.
void DragoonController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    switch (data.rank) {
        case kDualStrikeRank:
            _relicDualStrikeEnabled = true;
            _relicDualStrikeIncreasePercent = data.arg1;
            break;
        case kExtraLaserRank:
            _relicExtraLaserEnabled = true;
            // The percentage becomes a factor here, 50 giving 0.5, while the chance and the
            // dual-strike increase stay percentages until they are used.
            _relicExtraLaserDamageMultiplier = data.arg1 * 0.01f;
            _relicExtraLaserRadius = data.arg2;
            break;
        case kExtraHitRank:
            _relicExtraHitEnabled = true;
            _relicExtraHitChance = data.arg1;
            _relicExtraHitCount = engine::SaturatingCast<int32_t>(data.arg2);
            break;
        default:
            break;
    }
}

// Each strike rolls its own critical hit; the enemy ignores those that come after its death.
void DragoonController::TryApplyRelicExtraHit(BaseEnemyController* enemy, engine::Vec2 position) {
    if (!_relicExtraHitEnabled || !Alive(enemy)) return;
    // One roll decides for the whole series of strikes. With a chance of 30 the bound is 0.3: a
    // draw of 0.25 goes on and one of 0.31 ends here.
    if (engine::Random::Global().Range(0.0f, 1.0f) > _relicExtraHitChance * 0.01f) return;
    EnemyRef held(enemy);
    // The handle is tested before each strike, because the strike before may have done away with
    // the enemy.
    for (int32_t i = 0; i < _relicExtraHitCount && held; ++i) {
        const DamageResult result = CalculateCurrentDamage(_additionalDamageMultiplier, 0, position);
        held->TakeDamage(result.finalDamage, UnitRace(), result.isCritical, EUnitType::Dragoon, position);
    }
}

float DragoonController::GetRelicDualStrikeDamageMultiplier(BaseEnemyController* enemy) const {
    if (!_relicDualStrikeEnabled || !Alive(enemy) || !_relicExtraLaser) return 1;
    if (_currentTarget.Get() != enemy || _relicExtraLaser->target.Get() != enemy) return 1;
    // Enemy objects are used again for later spawns, so equal pointers are not enough: both beams
    // must have been aimed at this same life of the enemy.
    if (enemy->SpawnVersion() != _currentTargetVersion ||
        enemy->SpawnVersion() != _relicExtraLaser->targetVersion)
        return 1;
    // An increase of 25 gives a factor of 1.25.
    return 1 + _relicDualStrikeIncreasePercent * 0.01f;
}

void DragoonController::CreateRelicExtraLaserIfActive() {
    if (!_relicExtraLaserEnabled || !_laserLineTemplate) return;
    // The old beam goes back to the pools first, since overwriting it would lose its line and
    // effect. The new one may be empty, which is why the other methods test it.
    ClearRelicExtraLaser();
    _relicExtraLaser = MakeHiddenBeam();
}

// Any enemy within the radius of the main target, the main target itself included, drawn at random.
UnitController::EnemyRef DragoonController::FindRelicExtraLaserTarget(BaseEnemyController* mainTarget) {
    if (!mainTarget) return {};
    const engine::Vec2 main = mainTarget->Position();
    std::vector<EnemyRef> candidates;
    for (const EnemyRef& enemy : GetFieldAliveEnemies())
        if (enemy && enemy->IsAlive() &&
            engine::Vec2::Distance(enemy->Position(), main) <= _relicExtraLaserRadius)
            candidates.push_back(enemy);
    // The draw below needs at least one candidate to pick an index from.
    if (candidates.empty()) return {};
    return candidates[engine::Random::Global().Below(static_cast<uint32_t>(candidates.size()))];
}

void DragoonController::ProcessRelicExtraLaserImmediate(BaseEnemyController* mainTarget) {
    if (!_relicExtraLaserEnabled || !_relicExtraLaser || !_relicExtraLaser->line || !mainTarget) return;
    DragoonBeam& beam = *_relicExtraLaser;
    // The distance is measured only for a living target. A dead one is replaced as well, through
    // the other half of the test below.
    const bool outOfReach =
        Alive(beam.target.Get()) &&
        engine::Vec2::Distance(beam.target->Position(), mainTarget->Position()) > _relicExtraLaserRadius;
    if (!Alive(beam.target.Get()) || outOfReach) {
        const EnemyRef old = beam.target;
        if (EnemyRef next = FindRelicExtraLaserTarget(mainTarget)) {
            if (next != old) SwingBeamAsync(BeamKind::Relic, 0, next).Forget();
        } else {
            HideBeam(beam, false);
        }
    }
    // The beam is looked up again, because the swing or the hiding above may have changed it.
    // Damage goes only to a target that lives now.
    if (_relicExtraLaser && Alive(_relicExtraLaser->target.Get()))
        ApplyRelicExtraDamageToTarget(_relicExtraLaser->target.Get());
}

void DragoonController::ApplyRelicExtraDamageToTarget(BaseEnemyController* target) {
    if (!target || !target->GetNode()->ActiveInHierarchy() || !target->IsAlive()) return;
    EnemyRef held(target);
    const DamageResult result = CalculateCurrentDamage(BeamModifier(), 0, target->Position());
    // A hit of 100 with a beam factor of 0.5 and a dual-strike factor of 1.2 deals 60.
    const float damage =
        result.finalDamage * _relicExtraLaserDamageMultiplier * GetRelicDualStrikeDamageMultiplier(target);
    target->TakeDamage(damage, UnitRace(), result.isCritical, EUnitType::Dragoon, {});
    // The raw pointer may be used below only while the handle still holds the enemy, which the
    // damage may have ended.
    if (!held) return;
    if (!target->IsAlive() && _killStatsBoostEnabled) RecordKillForStatsBoost(target);
    if (target->IsAlive()) ApplyCardEffects(target);
    TryCreateRefractionOnSlow(target);
    TryApplyMaxHealthReductionOnParalysis(target);
    TryApplyRelicExtraHit(target, target->Position());
}

void DragoonController::UpdateRelicExtraLaser() {
    if (!_relicExtraLaserEnabled || !_relicExtraLaser || !_relicExtraLaser->IsShown()) return;
    DragoonBeam& beam = *_relicExtraLaser;
    if (!Alive(beam.target.Get())) {
        const EnemyRef old = beam.target;
        EnemyRef next;
        // A replacement is looked for around the main target, so without a living main target the
        // beam is hidden instead.
        if (old && Alive(_currentTarget.Get())) next = FindRelicExtraLaserTarget(_currentTarget.Get());
        if (next && next != old) {
            beam.target = {};
            SwingBeamAsync(BeamKind::Relic, 0, next).Forget();
        } else {
            HideBeam(beam, false);
        }
        return;
    }
    // During a swing the line is left alone. Drawing it here would snap it onto the target in
    // mid-movement.
    if (IsTweenRunning(beam.moveSequence)) return;
    UpdateLineRenderer(beam.line.Get(), StartPosition(), beam.target->Position(), beam.signedWave);
    if (beam.connectEffect) beam.connectEffect->SetPosition(beam.target->Position());
}

void DragoonController::ClearRelicExtraLaser() {
    if (!_relicExtraLaser) return;
    DragoonBeam& beam = *_relicExtraLaser;
    // The sequences end before the line and the effect are handed back, so that they can't go on
    // moving objects that another beam has taken from the pool. The reset comes last because
    // `beam` refers into the optional.
    SafeKillSequence(beam.moveSequence);
    SafeKillSequence(beam.effectSequence);
    if (beam.line) ReturnToLineRendererPool(beam.line.Get());
    if (beam.connectEffect) ReturnToConnectEffectPool(beam.connectEffect.Get());
    _relicExtraLaser.reset();
}

}  // namespace cb
