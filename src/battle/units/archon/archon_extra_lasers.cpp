// The Archon's lasers beside the main one: sweeping lasers that swing through 60 degrees around
// the hero's aim, the auxiliary lasers that chips add by chance, the relic's fan lasers, and the
// small pool of connect effects that mark where the lasers end.
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/archon/archon_direction.h"
#include "battle/units/kept_nodes.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_emitter.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

namespace {

// Degrees to each side of the aim: a sweep runs from -30 to 30 or from 30 to -30.
constexpr float kSweepHalfAngle = 30;
constexpr float kFollowDistance = 0.1f;
constexpr float kSameEnd = 0.1f;
constexpr float kWallTouchSeconds = 0.5f;
constexpr int32_t kZeroRank = 0;
constexpr int32_t kFlashlightRank = 5;
constexpr int32_t kVulnerableBonusRank = 10;

}  // namespace

// ---- sweeping lasers --------------------------------------------------------------------------------

// With several sweeping lasers even ones swing one way and odd ones the other; a single one picks
// its way at random.
engine::Task<> ArchonController::SimulateSweepingLaser(engine::Vec2 startPos, engine::Vec2 baseDirection,
                                                       int32_t laserIndex) {
    // The pointer leads into _activeSweepingLasers, and a later push or erase there can move the
    // records. So only the line is kept past this point, and the record is looked up anew each
    // frame.
    ActiveSweepingLaser* created = CreateSweepingLaser(startPos, baseDirection, laserIndex);
    if (!created) co_return;
    const LineRef line = created->line;
    // The upper bound of the whole-number Range is left out, so a lone laser draws 0 or 1.
    const int32_t way = _sweepingLaserCount >= 2 ? laserIndex % 2 : engine::Random::Global().Range(0, 2);
    const float from = way == 0 ? -kSweepHalfAngle : kSweepHalfAngle;
    const float to = -from;
    // Read once, so a change of the duration during the sweep doesn't bend its pace.
    const float sweepTime = _currentLaserDuration;
    float elapsed = 0;
    if (!_isLaserActive) {
        RemoveSweepingLaser(line);
        co_return;
    }
    // A sweep time of zero never enters the loop, which also keeps the division below from meeting
    // a zero. A line destroyed elsewhere ends the sweep too.
    while (elapsed < sweepTime && line) {
        // With from -30, to 30 and a sweep of 2 seconds, 0.5 seconds in gives -30 + 0.25 * 60 =
        // -15 degrees.
        const float angle = from + std::clamp(elapsed / sweepTime, 0.0f, 1.0f) * (to - from);
        // The aim and the start point are read every frame, so the swing turns around where the
        // hero aims now, not around baseDirection. With no aim the direction is zero and the line
        // shrinks to its origin.
        const engine::Vec2 dir =
            archon::UnitOrZero(GetMarineGunDirection()).Rotated(angle * std::numbers::pi_v<float> / 180);
        const engine::Vec2 origin = GetLaserStartPosition();
        const engine::Vec2 end = origin + dir * _laserLength;
        line->points = {origin, end};
        // This must come before lastEndPos is written below: it matches the new end against the
        // ends the records still hold, for this laser the one of the frame before.
        ConnectEffectToSweepingLaser(end);
        // The record may be gone or moved since the last frame, hence the fresh search. A glow
        // already attached is carried along with the end.
        if (ActiveSweepingLaser* laser = FindSweeping(line)) {
            if (laser->connectEffect) laser->connectEffect->SetPosition(end);
            laser->lastEndPos = end;
            laser->wasHittingWall = engine::Physics::World()
                                        .RayCast(origin, dir, _laserLength, {_firstLaserReflectMask})
                                        .has_value();
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
        // The attack can stop during the wait, so the flag is tested before another frame is
        // drawn.
        if (!_isLaserActive) {
            RemoveSweepingLaser(line);
            co_return;
        }
    }
    RemoveSweepingLaser(line);
}

// Returns null when no line can be made. Otherwise the result holds only until the list next
// changes.
ActiveSweepingLaser* ArchonController::CreateSweepingLaser(engine::Vec2 startPos, engine::Vec2 baseDirection,
                                                           int32_t laserIndex) {
    LineRef line = MakeLine(_laserWidth);
    if (!line) return nullptr;
    // Two points from the start, since the damage tick skips a sweeping line with fewer.
    line->points = {startPos, startPos};
    ActiveSweepingLaser laser;
    laser.line = line;
    laser.startPos = startPos;
    laser.baseDirection = baseDirection;
    laser.createdTime = Now();
    // Counting from now holds the first hit back by a whole damage interval: with an interval of
    // 0.2, a laser made at 10.0 first hits at about 10.2.
    laser.lastDamageTime = Now();
    laser.laserIndex = laserIndex;
    laser.lastEndPos = startPos;
    laser.followsArchon =
        _laserStartPoint && engine::Vec2::Distance(startPos, _laserStartPoint->Position()) < kFollowDistance;
    _activeSweepingLasers.push_back(std::move(laser));
    return &_activeSweepingLasers.back();
}

ActiveSweepingLaser* ArchonController::FindSweeping(const LineRef& line) {
    for (ActiveSweepingLaser& laser : _activeSweepingLasers)
        if (laser.line == line) return &laser;
    return nullptr;
}

// Pass a copy of the line, not a reference to a record's own: the erase shifts records while it
// still compares against this argument. An empty line skips the destroying but still reaches the
// erase.
void ArchonController::RemoveSweepingLaser(const LineRef& line) {
    if (line) line->GetNode()->Destroy();
    std::erase_if(_activeSweepingLasers,
                  [&line](const ActiveSweepingLaser& laser) { return laser.line == line; });
}

// Marks only the moment of touching: a laser that was at a wall already brings no new effect. It
// reads wasHittingWall and leaves the writing to the sweep.
void ArchonController::HandleSweepingLaserWallCollision(ActiveSweepingLaser& laser,
                                                        engine::Vec2 currentEndPos, bool isHittingWall) {
    if (isHittingWall && !laser.wasHittingWall) SpawnConnectEffect(currentEndPos, kWallTouchSeconds).Forget();
}

// ---- auxiliary lasers by chance ---------------------------------------------------------------------

int32_t ArchonController::TryGetProcAuxiliaryLaserCount() {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return 0;
    int32_t count = 0;
    // Each effect rolls by itself, effectValue being its chance in percent and subEffectValue the
    // lasers it adds. With effects of 25 percent for 1 and 40 percent for 2, rolls of 20 and 60
    // give 1 laser.
    for (const AppliedChipEffect& effect :
         chips->GetEffectsOfType(EUnitType::Archon, EChipEffectType::ArchonProcAuxiliaryLaser, IsOpponent))
        if (engine::Random::Global().Range(0.0f, 100.0f) <= effect.effectValue)
            count += engine::SaturatingCast<int32_t>(effect.subEffectValue);
    return count;
}

// ---- connect effects --------------------------------------------------------------------------------

engine::Node* ArchonController::GetPooledConnectEffect() {
    return TakeKeptOrClone(_connectEffectPool, _connectEffectTemplate);
}

// Callers take the effect off _activeConnectEffects first, or one node would stand in both lists.
// Once the pool is full, further effects are destroyed instead of kept.
void ArchonController::ReturnConnectEffectToPool(engine::Node* effect) {
    if (!effect) return;
    effect->SetActive(false);
    if (_connectEffectPool.size() < MAX_CONNECT_POOL_SIZE)
        _connectEffectPool.emplace_back(effect);
    else
        effect->Destroy();
}

// Unlike SpawnConnectEffect, this hands the node back at once, so that a laser can hold it and
// move it while a separate task counts down its time. Null when the pool yields no effect.
engine::Node* ArchonController::SpawnConnectEffectForLaser(engine::Vec2 position, float duration) {
    engine::Node* effect = GetPooledConnectEffect();
    if (!effect) return nullptr;
    effect->SetPosition(position);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>()) particles->Play();
    _activeConnectEffects.emplace_back(effect);
    ReturnConnectEffectAfterDuration(NodeRef(effect), duration).Forget();
    return effect;
}

engine::Task<> ArchonController::SpawnConnectEffect(engine::Vec2 position, float duration) {
    engine::Node* effect = GetPooledConnectEffect();
    if (!effect) co_return;
    effect->SetPosition(position);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>()) particles->Play();
    _activeConnectEffects.emplace_back(effect);
    // The node can be destroyed during the wait, as ClearConnectEffectPool does, so it is held by
    // a reference that can be tested afterwards.
    const NodeRef held(effect);
    co_await engine::DelayMs(engine::WholeMilliseconds(duration));
    if (!held) co_return;
    std::erase(_activeConnectEffects, held);
    ReturnConnectEffectToPool(held.Get());
}

engine::Task<> ArchonController::ReturnConnectEffectAfterDuration(NodeRef effect, float duration) {
    co_await engine::DelayMs(engine::WholeMilliseconds(duration));
    // An effect no longer listed as active has been returned or cleared already. Returning it
    // again would put it in the pool twice and let two lasers share one node.
    if (!effect || std::find(_activeConnectEffects.begin(), _activeConnectEffects.end(), effect) ==
                       _activeConnectEffects.end())
        co_return;
    std::erase(_activeConnectEffects, effect);
    ReturnConnectEffectToPool(effect.Get());
}

// The glow goes on the segment whose end is still where the segment began; a laser that the aim
// moved away while it grew gets none.
void ArchonController::ConnectEffectToLaser(engine::Vec2 endPos, LaserType laserType) {
    // The nearest end closer than 0.1 wins, and on equal distances the newest laser, since the
    // walk goes backwards and the test is strict.
    ActiveLaser* found = nullptr;
    float best = kSameEnd;
    for (size_t i = _activeLasers.size(); i-- > 0;) {
        ActiveLaser& laser = _activeLasers[i];
        if (!laser.line || laser.laserType != laserType) continue;
        const float d = engine::Vec2::Distance(laser.endPos, endPos);
        if (d < best) {
            best = d;
            found = &laser;
        }
    }
    // When the nearest laser already has its glow nothing is spawned, and the next nearest isn't
    // tried.
    if (found && !found->connectEffect)
        found->connectEffect = NodeRef(SpawnConnectEffectForLaser(endPos, _currentLaserDuration));
}

// The same search over sweeping lasers, by lastEndPos. It runs every frame of every sweep, so the
// test for an existing glow is what keeps a laser to one effect at a time.
void ArchonController::ConnectEffectToSweepingLaser(engine::Vec2 endPos) {
    ActiveSweepingLaser* found = nullptr;
    float best = kSameEnd;
    for (size_t i = _activeSweepingLasers.size(); i-- > 0;) {
        ActiveSweepingLaser& laser = _activeSweepingLasers[i];
        if (!laser.line) continue;
        const float d = engine::Vec2::Distance(laser.lastEndPos, endPos);
        if (d < best) {
            best = d;
            found = &laser;
        }
    }
    if (found && !found->connectEffect)
        found->connectEffect = NodeRef(SpawnConnectEffectForLaser(endPos, _currentLaserDuration));
}

// Destroys the effects in use as well as the pooled ones. Countdowns still waiting then find their
// effect missing from the active list and stop.
void ArchonController::ClearConnectEffectPool() {
    for (NodeRef& effect : _activeConnectEffects)
        if (effect) effect->Destroy();
    _activeConnectEffects.clear();
    for (NodeRef& effect : _connectEffectPool)
        if (effect) effect->Destroy();
    _connectEffectPool.clear();
}

// The connect effect goes through the pool; any other template is cloned and the clone destroyed
// after the duration.
void ArchonController::SpawnEffect(engine::Node* effectTemplate, float duration) {
    if (!effectTemplate) return;
    if (effectTemplate == _connectEffectTemplate.Get()) {
        SpawnConnectEffect(GetLaserStartPosition(), duration).Forget();
        return;
    }
    // Hung under the laser's start point so that it moves with it, or under the Archon's own node
    // when there is none.
    engine::Node* effect = effectTemplate->Clone(_laserStartPoint ? _laserStartPoint.Get() : GetNode());
    effect->SetLocalPosition({0, 0});
    effect->SetLocalScale(effect->LocalScale() * _startEffectScaleMultiplier);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleEmitter>()) particles->Play();
    engine::Tweens::DelayedCall(effect, duration, [effect] { effect->Destroy(); });
}

// ---- the relic --------------------------------------------------------------------------------------

void ArchonController::InitializeRelicSkills() {
    _relicDamageIntervalReductionPercent = 0;
    _relicFlashlightEnabled = false;
    _relicFlashlightInterval = 0;
    _relicFlashlightDamageMultiplier = 0.125f;
    _relicVulnerableBonusEnabled = false;
    _relicVulnerableBonusDamage = 0;
    // Called after the resets, so that nothing the base sets up in these fields is wiped by them.
    UnitController::InitializeRelicSkills();
}

void ArchonController::OnApplyRelicRankEffect(const RelicSkillDataData& data) {
    switch (data.rank) {
        case kZeroRank:
            // A percentage: 20 turns a damage interval of 0.5 into 0.5 * 0.8 = 0.4.
            _relicDamageIntervalReductionPercent = data.arg1;
            break;
        case kFlashlightRank:
            _relicFlashlightEnabled = true;
            _relicFlashlightInterval = data.arg1;
            _relicFlashlightDamageMultiplier = data.arg2;  // a factor, 0.125 an eighth of a hit
            break;
        case kVulnerableBonusRank:
            _relicVulnerableBonusEnabled = true;
            // Also a percentage, of the hit just dealt: at 30, a hit of 100 on a vulnerable enemy
            // is followed by a second one of 30.
            _relicVulnerableBonusDamage = data.arg1;
            break;
        default:
            break;
    }
}

// While the laser lasts, a short fan laser at a random enemy in range every interval.
engine::Task<> ArchonController::StartRelicFlashlightAsync() {
    const engine::CancelToken destroyed = DestroyToken();
    try {
        while (_isLaserActive) {
            // Waiting comes first, so the first fan laser fires one interval into the attack, and
            // each continue below costs a full interval instead of spinning. Destruction cancels
            // the wait, which lands in the catch and ends the task quietly.
            co_await engine::DelayMs(engine::WholeMilliseconds(_relicFlashlightInterval), destroyed);
            if (!_isLaserActive) co_return;
            if (!GetDetectionManager()) continue;
            const std::vector<EnemyRef> enemies = GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
            if (enemies.empty()) continue;
            // Below needs at least one enemy to draw from, which the test for an empty list
            // ensures.
            const EnemyRef chosen =
                enemies[engine::Random::Global().Below(static_cast<uint32_t>(enemies.size()))];
            if (!chosen || !chosen->IsAlive()) continue;
            // The chain is started without waiting for it, so its length doesn't stretch the
            // interval between shots.
            const engine::Vec2 start = GetLaserStartPosition();
            ProcessLaserChain(start, archon::UnitOrZero(chosen->Position() - start), LaserType::RelicFan,
                              true, 0, 0)
                .Forget();
        }
    } catch (const engine::TaskCanceled&) {
    }
}

// Drawn half as wide as the other lasers; it hits each enemy in its corridor once.
engine::Task<> ArchonController::CreateRelicFanLaserSegmentAsync(engine::Vec2 start, engine::Vec2 end) {
    // Only the drawn line is halved: CastCandidates takes its radius from _laserWidth, so the
    // corridor that hits is as wide as any other laser's.
    LineRef line = MakeLine(_laserWidth * 0.5f);
    if (!line) co_return;
    line->points = {start, start};
    ActiveLaser laser;
    laser.line = line;
    laser.startPos = start;
    // The damage tick casts between startPos and endPos, not along the drawn points, so the whole
    // corridor hits while the line is still growing.
    laser.endPos = end;
    laser.createdTime = Now();
    laser.lastDamageTime = Now() - _damageInterval;
    laser.laserType = LaserType::RelicFan;
    laser.direction = archon::UnitOrZero(end - start);
    laser.length = engine::Vec2::Distance(start, end);
    laser.customDuration = RELIC_FLASHLIGHT_DURATION;
    // Scales the final damage: at 0.125 a hit of 80 deals 10.
    laser.customDamageMultiplier = _relicFlashlightDamageMultiplier;
    // An empty set is not the same as none: its presence makes LaserMayHit ask whom the laser has
    // met instead of whether the interval has passed.
    laser.singleHitEnemies.emplace();
    // The record has to be listed before the growth is awaited, or the ticks during it would not
    // see this laser. It is moved from here, so the animation works on the line.
    _activeLasers.push_back(std::move(laser));
    co_await AnimateLaserGrowth(line, start, end);
}

}  // namespace cb
