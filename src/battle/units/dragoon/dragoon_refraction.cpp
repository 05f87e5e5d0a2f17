// Refraction beams: branches that fan out from the main target to its nearest neighbours, from a
// slowed enemy when a chip asks for it, or from a fixed point that another unit gives. They grow
// once, hang between their ends, and deal half a tick on every tick of the main beam.
#include <algorithm>

#include "engine/values/stable_sort.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "core/managers/managers.h"
#include "engine/render/particle_emitter.h"
#include "engine/tween/tweens.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// A tick whose finalDamage is 40 costs a branch's target 20.
constexpr float kRefractionDamageShare = 0.5f;
// Growing takes 0.8 of _laserMoveSpeed, so at its initial value of 0.15 a branch reaches its
// target in 0.12.
constexpr float kGrowFactor = 0.8f;
constexpr float kSameStart = 0.01f;
constexpr float kRefractionExplosionDamageShare = 0.25f;
// The blast radius is the range multiplier times this, so a multiplier of 3 gives 1.5.
constexpr float kRefractionExplosionRadiusPerUnit = 0.5f;

// Testing the reference first lets an enemy that no longer exists count as dead instead of being
// dereferenced.
bool Alive(const engine::Ref<BaseEnemyController>& enemy) { return enemy && enemy->IsAlive(); }

// Stricter than Alive: an enemy whose node is inactive is passed over as well, even if it still
// has life.
bool ActiveAlive(const engine::Ref<BaseEnemyController>& enemy) {
    return enemy && enemy->GetNode()->ActiveInHierarchy() && enemy->IsAlive();
}

}  // namespace

// Nearest to the main target first; a vanished enemy sorts last.
const std::vector<UnitController::EnemyRef>& DragoonController::FindRefractionTargets(
    BaseEnemyController* mainTarget) {
    // The result is a reference to this shared buffer, so the next call overwrites it; a caller
    // that needs the list for longer must copy it.
    _refractionCandidates.clear();
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return _refractionCandidates;
    detection->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    for (const EnemyRef& enemy : _detectedBuffer)
        if (enemy && enemy->IsAlive() && enemy->IsOpponent == IsOpponent && enemy.Get() != mainTarget)
            _refractionCandidates.push_back(enemy);
    if (_refractionCandidates.size() > 1 && mainTarget) {
        const engine::Vec2 main = mainTarget->Position();
        engine::StableSortRange(_refractionCandidates.begin(), _refractionCandidates.end(),
                                [main](const EnemyRef& a, const EnemyRef& b) {
                                    // True only when a exists and b does not. Two vanished enemies
                                    // compare as equal, which keeps the ordering valid for the
                                    // sort.
                                    if (!a || !b) return static_cast<bool>(a);
                                    return (a->Position() - main).LengthSquared() <
                                           (b->Position() - main).LengthSquared();
                                });
    }
    return _refractionCandidates;
}

// Rebuilds the fan around the main target. The clear empties the whole list, so beams added from
// fixed points or by the slow chip go too. A dead or null main target returns before that and
// leaves the existing beams alone.
void DragoonController::CreateRefractionLasers(BaseEnemyController* mainTarget) {
    if (!mainTarget || !mainTarget->IsAlive()) return;
    EnemyRef main(mainTarget);
    ClearRefractionLasers();
    // Copied out of the shared buffer, so a later search cannot change the list under the loop.
    const std::vector<EnemyRef> candidates = FindRefractionTargets(mainTarget);
    // A negative limit must become 0 before the cast, or it would turn into a huge size_t. A limit
    // of 3 with 2 candidates gives 2 beams.
    const size_t count = std::min(static_cast<size_t>(std::max(_branchLimit, 0)), candidates.size());
    for (size_t i = 0; i < count && main; ++i) CreateSingleRefractionLaser(main.Get(), candidates[i].Get());
}

void DragoonController::CreateSingleRefractionLaser(BaseEnemyController* from, BaseEnemyController* to) {
    if (!_laserLineTemplate || !from || !to) return;
    CreateSingleRefractionLaserFromPosition(from->Position(), to, from);
}

// `from` may be null: the beam then has no source enemy to follow and hangs from `start`. Without
// a line template, a target or a line from TakeLine, nothing is added to the list.
void DragoonController::CreateSingleRefractionLaserFromPosition(engine::Vec2 start, BaseEnemyController* to,
                                                                BaseEnemyController* from) {
    if (!_laserLineTemplate || !to) return;
    LineRef line = TakeLine();
    if (!line) return;
    RefractionBeam beam;
    beam.line = line;
    beam.target = EnemyRef(to);
    beam.sourceTarget = EnemyRef(from);
    beam.sourcePosition = start;
    if (_connectEffectTemplate) beam.connectEffect = TakeConnectEffect(to->Position());
    // The side the beam bows to is chosen once and kept for its life, even if the enemies later
    // cross. A start at x 2 and a target at x 5 give 1, the reverse gives -1, and equal x gives 1.
    beam.waveDirection = to->Position().x >= start.x ? 1.0f : -1.0f;
    // The line is collapsed to zero length before it is enabled, so points it held earlier never
    // show.
    UpdateLineRenderer(line.Get(), start, start, beam.waveDirection);
    line->SetEnabled(true);
    // The tween captures copies, not the beam itself, because the beam is moved into a vector
    // whose elements shift as others are added or erased.
    const EnemyRef target = beam.target;
    const float wave = beam.waveDirection;
    engine::Tween* grow = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [this, line, target, start, wave](const float& p) {
            // The end is worked out from the target's present position, so the growing beam tracks
            // a moving enemy while its start stays put. At p 0.5, from (0,0) to an enemy at
            // (10,0), it reaches (5,0).
            if (!line || !target || !target->IsAlive()) return;
            UpdateLineRenderer(line.Get(), start, start + (target->Position() - start) * p, wave);
        },
        1.0f, _laserMoveSpeed * kGrowFactor);
    grow->SetEase(engine::Ease::OutQuad);
    beam.sequence = engine::Ref<engine::Tween>(grow);
    _refractionLasers.push_back(std::move(beam));
}

void DragoonController::UpdateRefractionLasers() {
    // Runs backwards because removal erases in place: taking out index 1 of 3 only shifts the beam
    // at index 2, which has already been handled.
    for (size_t i = _refractionLasers.size(); i-- > 0;) {
        const RefractionBeam& beam = _refractionLasers[i];
        // A source that exists but is dead ends the beam. An empty source reference does not,
        // which is what keeps fixed-point beams up.
        const bool sourceDied = beam.sourceTarget && !beam.sourceTarget->IsAlive();
        if (!Alive(beam.target) || sourceDied)
            RemoveRefractionLaser(i);
        else
            UpdateSingleRefractionLaser(i);
    }
}

void DragoonController::UpdateSingleRefractionLaser(size_t index) {
    if (index >= _refractionLasers.size()) return;
    RefractionBeam& beam = _refractionLasers[index];
    // While the grow tween runs it alone draws the line; redrawing here would show the beam at
    // full length too early.
    if (!beam.line || !beam.line->Enabled() || !Alive(beam.target) || IsTweenRunning(beam.sequence)) return;
    engine::Vec2 start;
    // The start is chosen in order: the living source, the recorded start point, then the current
    // main target or the unit itself. A recorded point of exactly (0,0) counts as not set.
    if (Alive(beam.sourceTarget))
        start = beam.sourceTarget->Position();
    else if (beam.sourcePosition != engine::Vec2{})
        start = beam.sourcePosition;
    else
        start = Alive(_currentTarget) ? _currentTarget->Position() : GetNode()->Position();
    UpdateLineRenderer(beam.line.Get(), start, beam.target->Position(), beam.waveDirection);
    if (beam.connectEffect) beam.connectEffect->SetPosition(beam.target->Position());
}

void DragoonController::RemoveRefractionLaser(size_t index) {
    if (index >= _refractionLasers.size()) return;
    RefractionBeam& beam = _refractionLasers[index];
    // The tween holds its own reference to the line, so it is stopped before the line goes back to
    // the pool, where another beam may pick it up.
    SafeKillSequence(beam.sequence);
    if (beam.line) ReturnToLineRendererPool(beam.line.Get());
    if (beam.connectEffect) ReturnToConnectEffectPool(beam.connectEffect.Get());
    // Later beams move down one index and `beam` no longer refers to this one, so the erase comes
    // last.
    _refractionLasers.erase(_refractionLasers.begin() + static_cast<std::ptrdiff_t>(index));
}

void DragoonController::ClearRefractionLasers() {
    std::vector<RefractionBeam> beams;
    // The member list is emptied before anything is returned, so code reached from here sees no
    // half-cleared beams.
    beams.swap(_refractionLasers);
    for (RefractionBeam& beam : beams) {
        SafeKillSequence(beam.sequence);
        if (beam.line) ReturnToLineRendererPool(beam.line.Get());
        if (beam.connectEffect) ReturnToConnectEffectPool(beam.connectEffect.Get());
    }
}

// Fixed-point beams: two start points are one when they lie within 0.01 of each other.
void DragoonController::RemoveRefractionLasersByStartPos(engine::Vec2 start) {
    // Compares the start recorded at creation, not where the source stands now, so a beam that
    // follows an enemy also matches if it was created at this point.
    for (size_t i = _refractionLasers.size(); i-- > 0;)
        if (engine::Vec2::Distance(_refractionLasers[i].sourcePosition, start) < kSameStart)
            RemoveRefractionLaser(i);
}

int32_t DragoonController::GetRefractionLaserCountByStartPos(engine::Vec2 start) const {
    int32_t count = 0;
    // Beams that lost their line or their target are left out, even though they stay in the list
    // until the next update removes them.
    for (const RefractionBeam& beam : _refractionLasers)
        if (engine::Vec2::Distance(beam.sourcePosition, start) < kSameStart && beam.line &&
            Alive(beam.target))
            ++count;
    return count;
}

// Moves just the first matching beam in creation order; calling again with the same start moves
// that same beam again.
void DragoonController::UpdateRefractionLaserTarget(engine::Vec2 start, BaseEnemyController* newTarget) {
    if (!newTarget || !newTarget->IsAlive()) return;
    for (RefractionBeam& beam : _refractionLasers) {
        if (engine::Vec2::Distance(beam.sourcePosition, start) >= kSameStart) continue;
        beam.target = EnemyRef(newTarget);
        if (beam.connectEffect) beam.connectEffect->SetPosition(newTarget->Position());
        if (beam.line) UpdateLineRenderer(beam.line.Get(), start, newTarget->Position(), beam.waveDirection);
        return;
    }
}

// Every beam deals half a tick to its target; one enemy at the end of two beams is hit twice.
void DragoonController::ApplyRefractionDamageToAllTargets() {
    if (_refractionLasers.empty()) return;
    // Damage can set off reactions that add or remove beams, so the loop walks a copy of the
    // references and checks each one again at its turn.
    std::vector<std::pair<EnemyRef, LineRef>> snapshot;
    snapshot.reserve(_refractionLasers.size());
    for (const RefractionBeam& beam : _refractionLasers) snapshot.emplace_back(beam.target, beam.line);
    for (auto& [target, line] : snapshot) {
        try {
            if (!ActiveAlive(target) || !line || !line->Enabled()) continue;
            const DamageResult result = CalculateCurrentDamage(BeamModifier(), 0, target->Position());
            const bool wasAlive = target->IsAlive();
            target->TakeDamage(result.finalDamage * kRefractionDamageShare, UnitRace(), result.isCritical,
                               EUnitType::Dragoon, {});
            // The kill is recorded only by the hit that took the enemy from alive to dead. If two
            // beams end on one enemy and the first kills it, the second is skipped above.
            if (target && wasAlive && !target->IsAlive() && _killStatsBoostEnabled)
                RecordKillForStatsBoost(target.Get());
            if (ActiveAlive(target)) ApplyRefractionCardEffects(target.Get());
        } catch (const std::exception&) {
            // One failing enemy does not stop the other beams.
        }
    }
}

// Any effect may remove the enemy, so it is held by reference and its presence is tested again
// before each one.
void DragoonController::ApplyRefractionCardEffects(BaseEnemyController* target) {
    EnemyRef held(target);
    auto present = [&held] { return held && held->GetNode()->ActiveInHierarchy(); };
    if (!present()) return;
    try {
        const engine::Vec2 position = held->Position();
        if (_explosionOnDamageEnabled && present()) TriggerExplosion(position);
        if (_miniBlizzardEnabled && present()) TriggerMiniBlizzard(held->Position(), held.Get());
        if (_refractionPullEnabled && _currentTarget && present()) {
            const engine::Vec2 toward = _currentTarget->Position() - held->Position();
            const float length = toward.Length();
            // The pull is a knockback towards the main target. An offset of (3,4) has length 5 and
            // gives the direction (0.6,0.8); an enemy practically on top of the target gets a zero
            // direction, which avoids dividing by almost nothing.
            held->ApplyKnockback(length > kShortestDirection ? toward / length : engine::Vec2{},
                                 _refractionPullForce);
        }
        if (_refractionExplosionEnabled && present()) TriggerRefractionExplosion(held->Position()).Forget();
    } catch (const std::exception&) {
        // The beam goes on whatever its effects met.
    }
}

engine::Task<> DragoonController::TriggerRefractionExplosion(engine::Vec2 position) {
    // Taken from BaseDamage rather than the current tick's result, and dealt below as
    // non-critical: a base of 80 gives 20.
    const float damage = BaseDamage * kRefractionExplosionDamageShare;
    const float radius = _refractionExplosionRangeMultiplier * kRefractionExplosionRadiusPerUnit;
    AudioUtils::RequestPlaySFX("TurretHit", 0.3f, 1);
    try {
        if (auto effects = Managers::Find<EffectManager>())
            co_await effects->PlayEffectAsync(EEffectType::VFX_ChainVFX_Hit_Explo, position, {});
        // Enemies are gathered only after the effect has been awaited, so the blast hits those in
        // range by then. With no effect manager the damage follows at once.
        DetectionManager* detection = GetDetectionManager();
        if (!detection) co_return;
        // A local buffer: the hits below may raise events that reach the shared one.
        std::vector<EnemyRef> enemies;
        detection->GetDetectedEnemiesNonAlloc(&enemies);
        // The enemy that set off the blast is not excluded and is hit too if it is still within
        // the radius, whose edge counts as inside.
        for (const EnemyRef& enemy : enemies)
            if (enemy && enemy->IsAlive() && enemy->IsOpponent == IsOpponent &&
                engine::Vec2::Distance(enemy->Position(), position) <= radius)
                enemy->TakeDamage(damage, UnitRace(), false, EUnitType::Dragoon, {});
    } catch (const std::exception&) {
        // Nobody waits for the blast; a failure just ends it.
    }
}

// A chip branches the beam off slowed enemies, on every hit, towards their nearest neighbours.
std::vector<UnitController::EnemyRef> DragoonController::FindRefractionTargetsFromTarget(
    BaseEnemyController* source) {
    std::vector<EnemyRef> out;
    if (!source) return out;
    const engine::Vec2 from = source->Position();
    for (const EnemyRef& enemy : GetFieldAliveEnemies())
        if (enemy && enemy.Get() != source) out.push_back(enemy);
    // The filter above dropped empty references, so this comparison can dereference both sides
    // without a test.
    engine::StableSortRange(out.begin(), out.end(), [from](const EnemyRef& a, const EnemyRef& b) {
        return (a->Position() - from).LengthSquared() < (b->Position() - from).LengthSquared();
    });
    return out;
}

// Adds to the existing beams instead of replacing them, and ignores _branchLimit: the number comes
// from the chip's value.
void DragoonController::TryCreateRefractionOnSlow(BaseEnemyController* enemy) {
    if (!enemy || !enemy->IsAlive()) return;
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const std::vector<AppliedChipEffect> effects =
        chips->GetEffectsOfType(EUnitType::Dragoon, EChipEffectType::DragoonRefractionOnSlow, IsOpponent);
    if (effects.empty()) return;
    DebuffController* debuffs = enemy->Debuffs();
    if (!debuffs || !debuffs->HasDebuff(EDebuffType::Slow)) return;
    EnemyRef held(enemy);
    // Each chip effect searches afresh and starts at the nearest neighbour, so two effects of
    // value 1 normally put two beams on the same enemy.
    for (const AppliedChipEffect& effect : effects) {
        if (!held) return;
        const std::vector<EnemyRef> candidates = FindRefractionTargetsFromTarget(held.Get());
        if (candidates.empty()) return;
        int count = engine::SaturatingCast<int>(effect.effectValue);
        // A value that is not finite or is below 1 still gives one beam; a value of 5 with 3
        // candidates gives 3.
        if (!std::isfinite(effect.effectValue) || count < 1) count = 1;
        count = std::min(count, static_cast<int>(candidates.size()));
        for (int i = 0; i < count; ++i)
            CreateSingleRefractionLaser(held.Get(), candidates[static_cast<size_t>(i)].Get());
    }
}

}  // namespace cb
