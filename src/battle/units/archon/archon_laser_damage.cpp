// The Archon's damage: a tick loop over every live laser that damages the enemies in each laser's
// corridor, with the debuffs, the debuff bonus, the ignite explosion, the rupture line and the
// count of distinct enemies the main lasers met.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/hit_walk.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/archon/archon_direction.h"
#include "battle/units/archon/enemies_seen.h"
#include "battle/units/archon/laser_path_crowd.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/object/object_fetch.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "engine/values/scratch_list.h"

namespace cb {

namespace {

// A line's hits meet each enemy cold: its handle's generation and its front lines (the base's and
// the fields every hit reads) are asked for this many enemies ahead, so that the misses overlap.
constexpr size_t kHitFetchAhead = 8;
constexpr float kRuptureHalfLength = 4;
constexpr float kSweepingDamageShare = 0.5f;
constexpr float kAuxiliaryBaseShare = 0.5f;
constexpr float kSlowEffectMultiplier = 0.1f;
constexpr int kParalysisRollMax = 100;
// The loop waits a rounded interval; without a little slack float error would skip every other
// tick of a laser whose interval the wait just met.
constexpr float kIntervalTolerance = 0.001f;

}  // namespace

engine::Task<> ArchonController::ProcessContinuousDamage() {
    while (_isLaserActive && !IsDestroyed()) {
        _hitEnemiesThisFrame.clear();
        CheckAndDamageEnemiesInLaser();
        co_await engine::DelayMs(engine::RoundToInt(_damageInterval * 1000));
    }
}

// Every enemy collider the laser's circle meets, in order along it; each enemy once.
void ArchonController::CastCandidates(engine::Vec2 start, engine::Vec2 end,
                                      std::vector<EnemyRef>& out) const {
    out.clear();
    const engine::Vec2 along = end - start;
    const float distance = along.Length();
    const engine::Vec2 d = distance > kShortestDirection ? along / distance : engine::Vec2{};
    engine::ScratchList<engine::CastHit> hits;
    if (distance > kShortestDirection) {
        engine::Physics::World().CircleCastAll(start, _laserWidth * 0.5f, d, distance, {_enemyLayerMask},
                                               *hits);
    } else {
        engine::ScratchList<engine::ColliderId> found;
        engine::Physics::World().OverlapCircle(start, _laserWidth * 0.5f, {_enemyLayerMask}, *found);
        for (engine::ColliderId id : *found) hits->push_back({id, start, {}, 0, 0});
    }
    // Each living enemy met, in order along the cast; one met by several colliders keeps its first
    // place.
    engine::ScratchList<const BaseEnemyController*> slots;
    EnemiesSeen met(*slots, hits->size());
    for (const engine::CastHit& hit : *hits) {
        engine::Collider* collider = engine::Physics::ColliderOf(hit.collider);
        if (!collider) continue;
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        if (enemy && enemy->IsAlive() && met.Insert(enemy)) out.emplace_back(enemy);
    }
}

// One tick. It walks copies of the laser lists, so lasers added or removed by hits take effect
// from the next tick; each write goes back to the live record of its line.
void ArchonController::CheckAndDamageEnemiesInLaser() {
    if (!_isLaserActive) return;
    // The ruptures that this tick's hits start share one crowd, taken afresh for each tick.
    struct TickScope {
        ArchonController& archon;
        explicit TickScope(ArchonController& a) : archon(a) {
            archon._damageTickRunning = true;
            archon._ruptureCrowdTaken = false;
        }
        ~TickScope() {
            archon._damageTickRunning = false;
            archon._ruptureCrowdTaken = false;
        }
    } scope(*this);
    const DamageCalculationManager::Volley volley(GetDamageCalculationManager());  // the tick's hits
    _hitEnemiesThisFrame.clear();
    _newMainLaserHitsThisTick = 0;
    DamageEnemiesInStraightLasers();
    DamageEnemiesInSweepingLasers();
    RememberHitEnemies();
    if (_newMainLaserHitsThisTick > 0) OnMainLaserHit(_newMainLaserHitsThisTick, _lastHitPosition);
}

void ArchonController::DamageEnemiesInStraightLasers() {
    _lasersSnapshotCache = _activeLasers;
    engine::ScratchList<EnemyRef> candidates;
    for (const ActiveLaser& laser : _lasersSnapshotCache) {
        if (!laser.line) continue;
        CastCandidates(laser.startPos, laser.endPos, *candidates);
        bool damaged = false;
        for (const EnemyRef& enemy : *candidates) {
            if (!enemy || !LaserMayHit(laser, enemy)) continue;
            HitWithStraightLaser(laser, enemy);
            damaged = true;
        }
        if (damaged)
            for (ActiveLaser& record : _activeLasers)
                if (record.line == laser.line) record.lastDamageTime = Now();
    }
}

// A laser that hits each enemy once asks its live record whom it met; the others hit each enemy
// once an interval.
bool ArchonController::LaserMayHit(const ActiveLaser& laser, const EnemyRef& enemy) const {
    if (!laser.singleHitEnemies)
        return !(Now() + kIntervalTolerance < laser.lastDamageTime + _damageInterval);
    const ActiveLaser* live = nullptr;
    for (const ActiveLaser& record : _activeLasers)
        if (record.line == laser.line) live = &record;
    return live && live->singleHitEnemies && !live->singleHitEnemies->Contains(enemy.Get());
}

// The hit of a main or auxiliary laser: its damage, the vulnerable bonus, the ignite explosion,
// the debuffs and the rupture roll; then the enemy counts as met.
void ArchonController::HitWithStraightLaser(const ActiveLaser& laser, const EnemyRef& enemy) {
    float factor = 1;
    if (laser.laserType == LaserType::Main)
        factor = _debuffBasedDamageEnabled ? 1 + CalculateDebuffBasedDamageBonus(enemy.Get()) : 1;
    else if (laser.laserType == LaserType::Auxiliary)
        factor = kAuxiliaryBaseShare + kAuxiliaryBaseShare * _auxiliaryLaserAddDamagePercent;
    const DamageResult result = CalculateCurrentDamage(factor * _damageMultiplier, 0, enemy->Position());
    const float damage = result.finalDamage * laser.customDamageMultiplier.value_or(1);
    const engine::Vec2 position = enemy->Position();
    enemy->TakeDamage(damage, UnitRace(), result.isCritical, EUnitType::Archon, {});
    if (_relicVulnerableBonusEnabled && enemy && enemy->IsAlive() &&
        enemy->HasDebuff(EDebuffType::Vulnerable))
        enemy->TakeDamage(damage * _relicVulnerableBonusDamage * 0.01f, UnitRace(), false, EUnitType::Archon,
                          {});
    if (laser.laserType == LaserType::Main && _igniteExplosionEnabled && enemy)
        CheckAndTriggerIgniteExplosion(enemy.Get());
    if (enemy) ApplyDebuffsToEnemy(enemy.Get(), laser);
    if (enemy) RollRupture(enemy.Get(), laser.startPos, laser.endPos);
    _hitEnemiesThisFrame.push_back(enemy);
    for (ActiveLaser& record : _activeLasers)
        if (record.line == laser.line && record.singleHitEnemies && enemy)
            record.singleHitEnemies->Insert(enemy.Get());
    if (laser.laserType == LaserType::Main && enemy && _mainLaserHitEnemiesThisAttack.Insert(enemy.Get())) {
        ++_newMainLaserHitsThisTick;
        _lastHitPosition = position;
    }
}

// A sweeping laser hits for half the damage and brings only vulnerability.
void ArchonController::DamageEnemiesInSweepingLasers() {
    _sweepingLasersSnapshotCache = _activeSweepingLasers;
    engine::ScratchList<EnemyRef> candidates;
    for (const ActiveSweepingLaser& laser : _sweepingLasersSnapshotCache) {
        if (!laser.line || laser.line->points.size() < 2) continue;
        const engine::Vec2 start = laser.line->points[0];
        const engine::Vec2 end = laser.line->points[1];
        CastCandidates(start, end, *candidates);
        bool damaged = false;
        for (const EnemyRef& enemy : *candidates) {
            if (!enemy || Now() + kIntervalTolerance < laser.lastDamageTime + _damageInterval) continue;
            const DamageResult result = CalculateCurrentDamage(_damageMultiplier, 0, enemy->Position());
            enemy->TakeDamage(result.finalDamage * kSweepingDamageShare, UnitRace(), result.isCritical,
                              EUnitType::Archon, {});
            if (enemy) ApplyDebuffsToEnemyFromSweeping(enemy.Get());
            if (enemy) RollRupture(enemy.Get(), start, end);
            _hitEnemiesThisFrame.push_back(enemy);
            damaged = true;
        }
        if (damaged)
            for (ActiveSweepingLaser& record : _activeSweepingLasers)
                if (record.line == laser.line) record.lastDamageTime = Now();
    }
}

// The enemies this attack has hit, the dead let go: this tick's hits that it did not remember
// join in the order they were first hit.
void ArchonController::RememberHitEnemies() {
    engine::ScratchList<const BaseEnemyController*> slots;
    EnemiesSeen known(*slots, _hitEnemies.size() + _hitEnemiesThisFrame.size());
    for (const EnemyRef& enemy : _hitEnemies)
        if (const BaseEnemyController* live = enemy.Get()) known.Insert(live);
    for (const EnemyRef& hit : _hitEnemiesThisFrame)
        if (const BaseEnemyController* live = hit.Get(); live && known.Insert(live))
            _hitEnemies.push_back(hit);
    std::erase_if(_hitEnemies, [](const EnemyRef& e) { return !e || !e->IsAlive(); });
}

void ArchonController::RollRupture(BaseEnemyController* enemy, engine::Vec2 start, engine::Vec2 end) {
    if (_ruptureEffectChance <= 0 || engine::Random::Global().Range(0.0f, 1.0f) >= _ruptureEffectChance)
        return;
    ApplyRuptureEffect(GetEnemyLaserIntersectionPoint(enemy->Position(), start, end));
}

// Paralysis rolls 3 in 101 a card and comes from main lasers; slow only from auxiliary ones;
// vulnerability only from sweeping lasers.
void ArchonController::ApplyDebuffsToEnemy(BaseEnemyController* enemy, const ActiveLaser& laser) {
    if (!enemy) return;
    engine::Ref<BaseEnemyController> held(enemy);
    auto apply = [&](EDebuffType type, float effectMultiplier) {
        if (held)
            held->ApplyDebuff(type, _debuffDurationMultiplier, 1, BaseDamage,
                              engine::Ref<UnitController>(this), std::nullopt, effectMultiplier);
    };
    auto allowed = [&laser](EDebuffType type) {
        if (type == EDebuffType::Vulnerable) return false;
        if (type == EDebuffType::Slow) return laser.laserType == LaserType::Auxiliary;
        return laser.laserType == LaserType::Main;
    };
    for (const auto& [percent, type] : _activeDebuffTypesWithPercent) {
        if (engine::Random::Global().Range(0, kParalysisRollMax + 1) > percent) continue;
        if (allowed(type)) apply(type, 1);
    }
    for (EDebuffType type : _activeDebuffTypes)
        if (allowed(type)) apply(type, type == EDebuffType::Slow ? kSlowEffectMultiplier : 1);
    if (laser.associatedDebuff) apply(*laser.associatedDebuff, 1);
}

void ArchonController::ApplyDebuffsToEnemyFromSweeping(BaseEnemyController* enemy) {
    engine::Ref<BaseEnemyController> held(enemy);
    for (EDebuffType type : _activeDebuffTypes)
        if (type == EDebuffType::Vulnerable && held)
            held->ApplyDebuff(type, _debuffDurationMultiplier, 1, BaseDamage,
                              engine::Ref<UnitController>(this), std::nullopt, 1);
}

float ArchonController::CalculateDebuffBasedDamageBonus(BaseEnemyController* enemy) const {
    DebuffController* debuffs = enemy ? enemy->Debuffs() : nullptr;
    if (!debuffs) return 0;
    int32_t total = 0;
    for (int32_t raw = static_cast<int32_t>(EDebuffType::Ignite);
         raw <= static_cast<int32_t>(EDebuffType::Overload); ++raw) {
        const auto type = static_cast<EDebuffType>(raw);
        if (debuffs->HasDebuff(type)) total += debuffs->GetDebuffStacks(type);
    }
    return std::min(_debuffBasedDamagePerStack * static_cast<float>(total), _debuffBasedMaxDamageIncrease);
}

// An ignited enemy in the main laser bursts for the damage of a Turret's hit.
void ArchonController::CheckAndTriggerIgniteExplosion(BaseEnemyController* enemy) {
    DebuffController* debuffs = enemy->Debuffs();
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    if (!debuffs || !debuffs->HasDebuff(EDebuffType::Ignite) || !calculator) return;
    const engine::Vec2 position = enemy->Position();
    const DamageResult result =
        calculator->CalculateUnitDamage(EUnitType::Turret, 1, 0, position, false, IsOpponent, 1);
    enemy->TakeDamage(result.finalDamage * _igniteExplosionDamageMultiplier, UnitRace(), false,
                      EUnitType::Turret, {});
    if (EffectManager* effects = _effectManager.Get())
        effects->PlayEffectUnawaited(EEffectType::VFX_Turret_Fire_Explo, position, {});
}

void ArchonController::ApplyRuptureEffect(engine::Vec2 centerPosition) {
    RunRupture(centerPosition).Forget();
}

// A line through the point at a random angle, stopped by walls and the bunker, that hits every
// enemy of the Archon's side along it once for its plain base damage.
engine::Task<> ArchonController::RunRupture(engine::Vec2 centerPosition) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return;
    const float angle = engine::Random::Global().Range(0.0f, 360.0f);
    const engine::Vec2 dir = engine::Vec2{1, 0}.Rotated(angle * std::numbers::pi_v<float> / 180);
    engine::Vec2 start = centerPosition - dir * kRuptureHalfLength;
    engine::Vec2 end = centerPosition + dir * kRuptureHalfLength;
    if (auto hit = engine::Physics::World().RayCast(centerPosition, -dir, kRuptureHalfLength,
                                                    {_reflectionLaserReflectMask}))
        start = hit->point;
    if (auto hit = engine::Physics::World().RayCast(centerPosition, dir, kRuptureHalfLength,
                                                    {_reflectionLaserReflectMask}))
        end = hit->point;
    co_await effects->PlayEffectAsync(EEffectType::ArchonBurstLaser, centerPosition,
                                      EffectVector3{0, 0, angle}, {});
    DetectionManager* detection = GetDetectionManager();
    if (!detection || IsDestroyed()) co_return;
    const LaserPath path = PathOf(start, end);
    if (ShareTheTicksCrowd(*detection)) {
        ++_ruptureCrowdWalks;
        struct WalkEnds {
            int32_t& walks;
            ~WalkEnds() { --walks; }
        } ends{_ruptureCrowdWalks};
        HitCrowdOnLine(path, _ruptureEnemiesBuffer, _ruptureEnemyXs, _ruptureEnemyYs, _ruptureEnemyFetches);
    } else {
        engine::ScratchList<EnemyRef> enemies;  // a hit may start another rupture
        engine::ScratchList<float> xs, ys;
        engine::ScratchList<engine::ObjectFetch> fetches;
        TakeCrowd(*detection, *enemies, *xs, *ys, *fetches);
        HitCrowdOnLine(path, *enemies, *xs, *ys, *fetches);
    }
}

// Nothing moves an enemy while a damage tick runs: its hits take health, start debuffs and
// effects, and an enemy that dies or comes leaves or joins the registry. So the places taken in a
// tick are where the enemies stand for each rupture that its hits start, as long as the registry
// keeps its version. A rupture at any other time takes a crowd of its own, and so does one that a
// hit starts while the crowd is walked, when the registry has changed meanwhile.
bool ArchonController::ShareTheTicksCrowd(DetectionManager& detection) {
    if (!_damageTickRunning) return false;
    if (_ruptureCrowdTaken && _ruptureCrowdVersion == detection.RegistryVersion()) return true;
    if (_ruptureCrowdWalks > 0) return false;
    TakeCrowd(detection, _ruptureEnemiesBuffer, _ruptureEnemyXs, _ruptureEnemyYs, _ruptureEnemyFetches);
    _ruptureCrowdVersion = detection.RegistryVersion();
    _ruptureCrowdTaken = true;
    return true;
}

// Every detected enemy in the registry's order, a gone one at a place that no line holds.
void ArchonController::TakeCrowd(DetectionManager& detection, std::vector<EnemyRef>& enemies,
                                 std::vector<float>& xs, std::vector<float>& ys,
                                 std::vector<engine::ObjectFetch>& fetches) {
    detection.GetDetectedEnemiesNonAlloc(&enemies);
    xs.clear();
    ys.clear();
    fetches.clear();
    xs.reserve(enemies.size());
    ys.reserve(enemies.size());
    fetches.reserve(enemies.size());
    constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
    for (const EnemyRef& held : enemies) {
        const BaseEnemyController* enemy = held.Get();
        const engine::Vec2 at = enemy ? enemy->Position() : engine::Vec2{kNowhere, kNowhere};
        xs.push_back(at.x);
        ys.push_back(at.y);
        fetches.push_back(engine::FetchOf(enemy));
    }
}

// Each enemy of the Archon's side on the line takes the plain base damage once, in the registry's
// order; its life and side are read when its turn comes, as the hits before it may have changed them.
void ArchonController::HitCrowdOnLine(const LaserPath& path, const std::vector<EnemyRef>& enemies,
                                      const std::vector<float>& xs, const std::vector<float>& ys,
                                      const std::vector<engine::ObjectFetch>& fetches) {
    if (path.tooShort) return;
    engine::ScratchList<Unset<uint32_t>> on;
    PlacesOnPath(path, xs, ys, *on);
    const size_t count = on->size();
    if (count == 0) return;
    // The walk asks ahead without a test of the list's end: the list goes on past its last enemy,
    // naming that one again.
    on->resize(count + kHitFetchAhead);
    std::fill(on->begin() + static_cast<std::ptrdiff_t>(count), on->end(), (*on)[count - 1]);
    // The unit's row's race, its damage and its side are set as it takes the field and no hit
    // changes them: the walk reads them once, not again after every hit's call. What its plain hits
    // share is decided once for the line too, and again only after a hit that can change it; its
    // hits read the attacker's chips as one.
    const bool side = IsOpponent;
    HitWalk walk(BaseDamage, UnitRace(), EUnitType::Archon, side);
    // No hit changes these lists (a rupture that a hit starts walks lists of its own, or only reads
    // these), so plain pointers to them stay in registers too.
    const Unset<uint32_t>* next = on->data();
    const Unset<uint32_t>* const end = next + count;
    const EnemyRef* crowd = enemies.data();
    const engine::ObjectFetch* ahead = fetches.data();
    for (; next != end; ++next) {
        engine::FetchAhead(ahead[next[kHitFetchAhead].value], kEnemyHitFetchBytes);
        if (BaseEnemyController* enemy = crowd[next->value].Get();
            enemy && enemy->IsAlive() && enemy->IsOpponent == side)
            enemy->TakeWalkHit(walk);
    }
}

void ArchonController::ApplyRelicDamageIntervalReduction() {
    if (_hasRelicSkill && _relicDamageIntervalReductionPercent > 0)
        _damageInterval *= 1 - _relicDamageIntervalReductionPercent / 100;
}

}  // namespace cb
