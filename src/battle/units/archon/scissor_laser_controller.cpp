/*
 * Runs a pooled two-bladed laser that stays at one spot and damages the enemies under its blades
 * at a fixed interval. Initialize sets the run up and starts a per-frame loop; the loop gives each
 * blade its own timer, hit set and result list, and passes them to ApplyDamageForCollider when the
 * timer is due. The Archon works out the damage, which this laser scales. When the time is up the
 * effect goes dark, and after a short delay the object returns to its pool. `IsActive` ties these
 * steps together: clearing it stops the loop and keeps the ending from running twice.
 */
#include "battle/units/archon/scissor_laser_controller.h"

#include <x86intrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/archon/archon_controller.h"
#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

namespace {
// Timing probe that stays off unless PROBE_PICK is set in the environment; any value will do, even
// an empty one.
struct ScissorPick {
    static inline bool on = std::getenv("PROBE_PICK") != nullptr;
    static inline bool swap = std::getenv("PROBE_SWAP") != nullptr;
    static inline uint64_t state = 0x9E3779B97F4A7C15ull;
    // Draws a side by xorshift and takes the top bit. The state must never be zero, since the
    // shifts would keep it zero. The seed is fixed, so with `swap` the same sequence of passes
    // lands on the opposite sides.
    static bool Old() {
        if (!on) return false;
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (state >> 63) != (swap ? 1u : 0u);
    }
    // Index 0 holds the new side's ticks and index 1 the old side's, matching `probeOld` used as
    // an index.
    static inline std::vector<uint32_t> sides[2];
    static void Say() {
        static bool said = false;
        if (!on || said) return;
        said = true;
        for (int side = 0; side < 2; ++side) {
            auto& v = sides[side];
            if (v.empty()) continue;
            double sum = 0;
            for (uint32_t t : v) sum += t;
            // The median is read by position, so the samples must be sorted first; for an even
            // count it is the upper of the middle two, index 2 of 4.
            std::sort(v.begin(), v.end());
            std::fprintf(stderr, "PROBE_PICK scissor-hit %s swap=%d calls=%zu mean=%.1f median=%u\n",
                         side ? "old" : "new", swap ? 1 : 0, v.size(), sum / v.size(), v[v.size() / 2]);
        }
    }
    struct Report {
        Report() {
            // Both are registered because quick_exit runs no atexit handlers.
            std::atexit([] { Say(); });
            std::at_quick_exit([] { Say(); });
        }
    };
    // Must stay below `sides`: exit handlers and static destructors run in reverse order, so the
    // report prints before the vectors are destroyed.
    static inline Report report;
};
}  // namespace

REGISTER_COMPONENT(ScissorLaserController, "_visualEffect");

namespace {
constexpr int kReturnDelayMs = 200;
// Room reserved up front, not a limit on how many colliders a blade may cover.
constexpr size_t kResultCapacity = 16;
}  // namespace

void ScissorLaserController::Awake() {
    PooledObject::Awake();
    if (auto layer = engine::Physics::World().Layers().Find("Enemy"))
        _enemyLayerMask = engine::LayerMask::Of(*layer);
    _contactFilter = engine::QueryFilter{};
    _contactFilter.mask = _enemyLayerMask;
    _contactFilter.includeTriggers = true;
    // The colliders only lend their size, offset and node transform; the overlap is asked for in
    // ApplyDamageForCollider, so they need not be enabled.
    if (_colliderA) _colliderA->SetEnabled(false);
    if (_colliderB) _colliderB->SetEnabled(false);
    _overlapResultsA.reserve(kResultCapacity);
    _overlapResultsB.reserve(kResultCapacity);
}

void ScissorLaserController::Initialize(engine::Vec2 position, float duration, float damageInterval,
                                        float damageMultiplier, ArchonController* archonController) {
    GetNode()->SetPosition(position);
    _archonController = engine::Ref<ArchonController>(archonController);
    _duration = duration;
    _damageInterval = damageInterval;
    _damageMultiplier = damageMultiplier;
    // A pooled laser still carries its last run's timers. These and `IsActive` must be set before
    // the loop starts, since its first check reads them.
    ResetRun();
    IsActive = true;
    _effectManager = Managers::Find<EffectManager>();
    if (_visualEffect) _visualEffect->SetActive(true);
    StartDamageLoopAsync(DestroyToken()).Forget();
}

void ScissorLaserController::ResetRun() {
    _elapsedTime = 0;
    _damageTimerA = 0;
    _damageTimerB = 0;
    _hitEnemiesThisTickA.Clear();
    _hitEnemiesThisTickB.Clear();
}

// Both blades start and restart their timers together, so they tick on the same frames; the time
// past an interval is dropped.
engine::Task<> ScissorLaserController::StartDamageLoopAsync(engine::CancelToken token) {
    try {
        // Time is checked before the frame is added, so the last pass may end beyond the duration.
        // With frames of 0.125, an interval of 0.5 and a duration of 2, the sixteenth pass still
        // runs and gives the fourth tick.
        while (_elapsedTime < _duration && IsActive && !token.IsCancelled()) {
            const float dt = TimeManager::GetDeltaTime(false);
            _elapsedTime += dt;
            _damageTimerA += dt;
            if (_damageTimerA >= _damageInterval) {
                ApplyDamageForCollider(_colliderA.Get(), _hitEnemiesThisTickA, _overlapResultsA);
                _damageTimerA = 0;
                // The set only spans one tick; left filled, it would shield these enemies from all
                // later ticks.
                _hitEnemiesThisTickA.Clear();
            }
            _damageTimerB += dt;
            if (_damageTimerB >= _damageInterval) {
                ApplyDamageForCollider(_colliderB.Get(), _hitEnemiesThisTickB, _overlapResultsB);
                _damageTimerB = 0;
                _hitEnemiesThisTickB.Clear();
            }
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
        co_return;
    } catch (const std::exception&) {
        // Any other failure ends the laser as its time would.
    }
    // A cancelled token means the object is being destroyed, so its effect and pool are left
    // alone.
    if (!token.IsCancelled()) EndScissorLaser();
}

// Each blade brings its own set, so an enemy under both is struck twice in a frame, but once per
// blade however many colliders it has.
void ScissorLaserController::ApplyDamageForCollider(engine::BoxCollider* collider, EnemyLifeSet& hitThisTick,
                                                    std::vector<engine::ColliderId>& results) {
    if (!collider || !_archonController) return;
    results.clear();
    engine::PhysicsWorld& world = engine::Physics::World();
    const engine::Shape blade = engine::Shape::Box(collider->Size(), collider->Offset())
                                    .Transformed(collider->GetNode()->WorldMatrix());
    world.OverlapShape(blade, _contactFilter, results);
    // The blade strikes every enemy it covers at one moment, as a laser's tick does.
    // PROBE (never for main): a coin of its own at each pass opens the volley (new) or not (old);
    // the clock ticks of each calculation on each side (PROBE_PICK, PROBE_SWAP swaps the sides).
    const bool probeOld = ScissorPick::Old();
    // Lives to the end of the function, so an opened volley spans the whole pass and closes on the
    // early return too.
    std::optional<DamageCalculationManager::Volley> volley;
    if (!probeOld) volley.emplace(Managers::Find<DamageCalculationManager>().Get());
    for (engine::ColliderId id : results) {
        engine::Collider* other = engine::Physics::ColliderOf(id);
        if (!other) continue;
        BaseEnemyController* enemy = EnemyBodyOf(other);
        if (!enemy || !enemy->IsAlive() || !hitThisTick.Insert(enemy)) continue;
        // Read again for each enemy, so an Archon that goes away during the pass ends it.
        ArchonController* archon = _archonController.Get();
        if (!archon) return;
        // Taken before the damage, so the hit effect plays where the enemy was struck whatever
        // TakeDamage does to it.
        const engine::Vec2 position = enemy->Position();
        const uint64_t probeStart = ScissorPick::on ? __rdtsc() : 0;
        const DamageResult result = archon->CalculateCurrentDamage(archon->DamageMultiplier(), 0, position);
        if (ScissorPick::on) ScissorPick::sides[probeOld].push_back(static_cast<uint32_t>(__rdtsc() - probeStart));
        enemy->TakeDamage(result.finalDamage * _damageMultiplier, archon->UnitRace(), result.isCritical,
                          EUnitType::Archon, {});
        if (_effectManager) _effectManager->PlayEffectUnawaited(EEffectType::LaserVFX_Hit, position, {});
    }
}

void ScissorLaserController::EndScissorLaser() {
    if (!IsActive) return;
    IsActive = false;
    if (_visualEffect) _visualEffect->SetActive(false);
    ReturnAfterDelay().Forget();
}

engine::Task<> ScissorLaserController::ReturnAfterDelay() {
    co_await engine::RealDelayMs(kReturnDelayMs);
    // The object may be destroyed during the wait, and must not be released then.
    if (!IsDestroyed()) ReleasePool();
}

void ScissorLaserController::OnSpawn() { GetNode()->SetActive(true); }

// Clearing `IsActive` also stops a loop still running when the object goes back early.
void ScissorLaserController::OnDespawn() {
    IsActive = false;
    ResetRun();
    if (_visualEffect) _visualEffect->SetActive(false);
    GetNode()->SetActive(false);
}

void ScissorLaserController::OnDestroy() {
    IsActive = false;
    ResetRun();
}

}  // namespace cb
