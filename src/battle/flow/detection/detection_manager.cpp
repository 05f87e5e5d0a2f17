/*
 * Keeps a registry of enemies and answers range and nearest-target queries over it. RegisterEnemy
 * admits an enemy or parks it as pending; Update retries the parked ones at intervals, refreshes
 * the bunker's position and drops entries that no longer stand. Queries read lists derived from
 * the registry, one per field and one joint, rebuilt on demand after RegistryChanged marks them
 * dirty. Entries can die between two updates, so the range and nearest queries test each candidate
 * with PassesTargetTest. Bunker-measured queries use cached distances, point-measured ones fresh
 * squared distances. Layer lookup and projectile sweep tests close the code.
 */
#include "battle/flow/detection/detection_manager.h"

#include <algorithm>
#include <cstdlib>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/field/game_clock.h"
#include "core/managers/manager_definition.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace cb {

namespace {
const ManagerRegistration<DetectionManager> kDetectionManagerRow("DetectionManager");

// Squared, to spare the root: (0, 0) and (3, 4) give 25. Compare it only with squared ranges or
// with other squared distances.
float DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool Hidden(const BaseEnemyController* enemy, bool canDetectStealth) {
    return !canDetectStealth && enemy->IsStealthed();
}

// Still usable as a registry entry: not pooled, not going, on an active node.
bool IsStanding(const BaseEnemyController* enemy) {
    return enemy && !enemy->IsInPool() && !enemy->IsBeingDestroyed() && enemy->GetNode()->ActiveInHierarchy();
}
}  // namespace

engine::Task<> DetectionManager::InitializeAsync() {
    if (!IsInitialized()) InitializeDetectionSystem();
    co_await BaseManager::InitializeAsync();
}

void DetectionManager::Cleanup() {
    _detectedEnemies.Clear();
    _enemyDistanceCache.clear();
    _detectedEnemiesSnapshot.clear();
    _pendingRegistration.clear();
    _pendingRetryBuffer.clear();
    _aliveMyField.clear();
    _aliveOppField.clear();
    // The derived lists are marked dirty too, so the next query rebuilds them from the empty
    // registry.
    RegistryChanged();
    BaseManager::Cleanup();
}

void DetectionManager::InitializeDetectionSystem() {
    _baseSystemManager = GetManager<BaseSystemManager>();
    // The starting value depends on whether a bunker stands at this moment; with none, it is the
    // default range.
    MaxDetectionRange = GetBaseDetectionRange();
}

float DetectionManager::GetBaseDetectionRange() const {
    if (_baseSystemManager && _baseSystemManager->IsBaseActive())
        return _baseSystemManager->BaseDetectionRange();
    return kDefaultDetectionRange;
}

void DetectionManager::UpdateMaxDetectionRange(float unitRange) {
    // The range only grows: after 10, a unit with 7 leaves it at 10.
    MaxDetectionRange = std::max(MaxDetectionRange, unitRange);
}

bool DetectionManager::PassesTargetTest(const BaseEnemyController* enemy) {
    // Registration does not replace this test: an entry may have died, gone back to the pool or
    // become an invalid target since. The null test comes first, so callers may pass an empty
    // handle's pointer.
    return enemy && enemy->IsAlive() && enemy->IsValidAttackTarget() && !enemy->IsInPool() &&
           !enemy->IsBeingDestroyed() && enemy->GetNode()->ActiveInHierarchy();
}

bool DetectionManager::IsBossEnemy(const BaseEnemyController* enemy) {
    return enemy && enemy->EnemyData && enemy->EnemyData->enemyType == EEnemyType::Boss;
}

bool DetectionManager::IsEliteEnemy(const BaseEnemyController* enemy) {
    return enemy && enemy->EnemyData && enemy->EnemyData->enemyType == EEnemyType::Elite;
}

// ---- Registration ----

void DetectionManager::RegisterEnemy(BaseEnemyController* enemy) {
    // Sorts an enemy into one of three outcomes: refused, parked until its node is active and it
    // is initialized, or registered. Calling it again is harmless, since both the pending list and
    // the registry are searched before anything is added.
    if (!enemy) return;
    auto removePending = [this, enemy] {
        std::erase_if(_pendingRegistration, [enemy](const EnemyRef& held) { return held.Get() == enemy; });
    };
    // An ambusher stays out of reach until its ambush ends; the ambush's end registers it.
    if (enemy->IsAmbushing()) {
        // An earlier parked entry goes as well; otherwise the next retry would take the enemy up
        // again.
        removePending();
        return;
    }
    if (enemy->IsInPool() || enemy->IsBeingDestroyed()) {
        removePending();
        return;
    }
    // Not ready yet: the enemy is parked once, and RetryPendingRegistrations brings it back here
    // when both conditions hold.
    if (!enemy->GetNode()->ActiveInHierarchy() || !enemy->IsInitialized) {
        if (std::none_of(_pendingRegistration.begin(), _pendingRegistration.end(),
                         [enemy](const EnemyRef& held) { return held.Get() == enemy; }))
            _pendingRegistration.emplace_back(enemy);
        return;
    }
    removePending();
    // An enemy that is not targetable is not parked either, so it takes another call to register
    // it.
    if (!enemy->IsTargetable()) return;
    if (_detectedEnemies.Holds(enemy)) return;
    _detectedEnemies.Append(enemy);
    // Must follow every change of the registry, or queries would go on reading the old lists.
    RegistryChanged();
    // Until the first measurement a new enemy is out of reach of every bunker-measured query.
    _enemyDistanceCache.try_emplace(enemy, DistanceCacheData{kFarAway, Now()});
}

void DetectionManager::UnregisterEnemy(BaseEnemyController* enemy) {
    if (!enemy) return;
    _detectedEnemies.Remove(enemy);
    // The cache is keyed by address, so the entry goes while the enemy is still known; a later
    // object at the same address must not inherit its distance.
    _enemyDistanceCache.erase(enemy);
    std::erase_if(_pendingRegistration, [enemy](const EnemyRef& held) { return held.Get() == enemy; });
    RegistryChanged();
}

// ---- Maintenance ----

void DetectionManager::Update() {
    if (!IsInitialized()) return;
    // The cheap time test comes first, as this runs every frame. A refusal further down leaves the
    // time stamp alone, so the next frame tries again without waiting out another interval.
    if (Now() - _lastDetectionUpdate < DETECTION_UPDATE_INTERVAL) return;
    if (engine::Scenes::Active().Name() != gameSceneName) return;
    if (!_baseSystemManager || !_baseSystemManager->IsBaseActive()) return;
    UpdateDetection();
}

void DetectionManager::UpdateDetection() {
    if (Now() - _lastDetectionUpdate < DETECTION_UPDATE_INTERVAL) return;
    _lastDetectionUpdate = Now();
    // The order matters: retries come first so that new entries pass through the same clean-up,
    // and the distance cache comes last because removing invalid enemies is what may leave keys
    // behind.
    RetryPendingRegistrations();
    UpdateBasePosition();
    CleanupInvalidEnemies();
    CleanupDistanceCache();
}

void DetectionManager::RetryPendingRegistrations() {
    if (_pendingRegistration.empty()) return;
    // The walk goes over a copy, because entries are erased from the pending list on the way.
    _pendingRetryBuffer = _pendingRegistration;
    std::vector<BaseEnemyController*> ready;
    for (const EnemyRef& held : _pendingRetryBuffer) {
        BaseEnemyController* enemy = held.Get();
        if (!enemy || enemy->IsInPool() || enemy->IsBeingDestroyed()) {
            std::erase(_pendingRegistration, held);
        } else if (enemy->GetNode()->ActiveInHierarchy() && enemy->IsInitialized) {
            ready.push_back(enemy);
        }
    }
    // RegisterEnemy repeats its tests and takes the enemy off the pending list itself.
    for (BaseEnemyController* enemy : ready) RegisterEnemy(enemy);
}

void DetectionManager::UpdateBasePosition() {
    // Once the bunker is no longer active, the last known position stays in use.
    if (_baseSystemManager && _baseSystemManager->IsBaseActive())
        BasePosition = _baseSystemManager->BasePosition();
}

// One pass, keeping the order: a wave that kills a crowd leaves as many entries as it killed.
void DetectionManager::CleanupInvalidEnemies() {
    const size_t before = _detectedEnemies.Size();
    _detectedEnemies.RemoveIf([this](const EnemyRoll::Entry& held) {
        BaseEnemyController* enemy = held.enemy.Get();
        // An enemy that stands and lives but is no valid attack target for now keeps its entry;
        // PassesTargetTest hides it from the queries meanwhile.
        if (IsStanding(enemy) && enemy->IsAlive()) return false;
        // A destroyed enemy's handle gives no address to look up; its key is left to
        // CleanupDistanceCache.
        if (enemy) _enemyDistanceCache.erase(enemy);
        return true;
    });
    // Without a removal the derived lists stay valid and need no rebuild.
    if (_detectedEnemies.Size() != before) RegistryChanged();
}

// The entries of enemies that the registry no longer holds go (a key is a plain address, which
// may name a destroyed object, so it is only compared). The registry is sorted once and searched,
// not walked once an entry: with thousands of enemies each in the cache that walk was quadratic.
// After a clean-up every key is a registered enemy, and stays one until the registry changes or a
// key is added outside registration: until then there is nothing to look for, and in a standing
// crowd the walk over every entry (each one a read far from the last) would find nothing.
void DetectionManager::CleanupDistanceCache() {
    if (!_distanceCacheMayHoldStrays) return;
    _distanceCacheMayHoldStrays = false;
    _registeredScratch.clear();
    for (const EnemyRoll::Entry& held : _detectedEnemies.Entries())
        if (BaseEnemyController* enemy = held.enemy.Get()) _registeredScratch.push_back(enemy);
    // The binary search below needs this order.
    std::sort(_registeredScratch.begin(), _registeredScratch.end());
    // Keys are collected first and erased afterwards, because erasing inside the walk would
    // invalidate its iterator.
    _keysToRemove.clear();
    for (const auto& [key, entry] : _enemyDistanceCache)
        if (!std::binary_search(_registeredScratch.begin(), _registeredScratch.end(), key))
            _keysToRemove.push_back(key);
    for (const BaseEnemyController* key : _keysToRemove) _enemyDistanceCache.erase(key);
}

void DetectionManager::RegistryChanged() {
    // One call marks everything derived from the registry: the joint snapshot, the two field lists
    // and the distance cache's keys. Code that adds or removes an entry has to call this.
    _isSnapshotDirty = _partitionDirty = _distanceCacheMayHoldStrays = true;
    ++_registryVersion;
}

void DetectionManager::EnsurePartition() {
    if (!_partitionDirty) return;
    // Both lists keep the registry's order, which decides ties in the nearest searches. An enemy's
    // side is read here, so a list shows the side it had at the last rebuild.
    _aliveMyField.clear();
    _aliveOppField.clear();
    for (const EnemyRoll::Entry& held : _detectedEnemies.Entries())
        if (BaseEnemyController* enemy = held.enemy.Get())
            (enemy->IsOpponent ? _aliveOppField : _aliveMyField).push_back(held.enemy);
    _partitionDirty = false;
}

void DetectionManager::EnsureSnapshot() {
    if (!_isSnapshotDirty) return;
    const std::vector<EnemyRoll::Entry>& registered = _detectedEnemies.Entries();
    // Resizing in place reuses the storage. The snapshot is unfiltered and has exactly as many
    // handles as the registry has entries.
    _detectedEnemiesSnapshot.resize(registered.size());
    std::transform(registered.begin(), registered.end(), _detectedEnemiesSnapshot.begin(),
                   [](const EnemyRoll::Entry& held) { return held.enemy; });
    _isSnapshotDirty = false;
}

const DetectionManager::EnemyList& DetectionManager::Field(bool opponentField) {
    // The reference points at a member that the next rebuild overwrites, so do not keep it across
    // a registry change.
    EnsurePartition();
    return opponentField ? _aliveOppField : _aliveMyField;
}

const DetectionManager::EnemyList& DetectionManager::Field(std::optional<bool> opponentField) {
    // No value means both fields, served from the joint snapshot.
    if (opponentField) return Field(*opponentField);
    EnsureSnapshot();
    return _detectedEnemiesSnapshot;
}

// ---- Whole-registry reads ----

DetectionManager::EnemyList DetectionManager::DetectedEnemies() {
    EnsureSnapshot();
    return _detectedEnemiesSnapshot;
}

void DetectionManager::GetDetectedEnemiesNonAlloc(EnemyList* buffer) {
    if (!buffer) return;
    EnsureSnapshot();
    // Assigning replaces the buffer's content and reuses its capacity, which spares repeated
    // callers an allocation.
    buffer->assign(_detectedEnemiesSnapshot.begin(), _detectedEnemiesSnapshot.end());
}

DetectionManager::EnemyList DetectionManager::GetDetectedEnemiesSnapshot(bool canDetectStealth) {
    EnemyList out;
    out.reserve(_detectedEnemies.Size());
    // Unlike DetectedEnemies, this tests every entry at the time of the call, so the result may be
    // shorter than the registry.
    for (const EnemyRoll::Entry& held : _detectedEnemies.Entries())
        if (BaseEnemyController* enemy = held.enemy.Get();
            PassesTargetTest(enemy) && !Hidden(enemy, canDetectStealth))
            out.push_back(held.enemy);
    return out;
}

// ---- Queries measured from the bunker ----

float DetectionManager::GetDistanceToBase(BaseEnemyController* enemy) {
    // An enemy that cannot be measured counts as far away, so range comparisons leave it out
    // without a special case.
    if (!enemy || enemy->IsInPool() || enemy->IsBeingDestroyed()) return kFarAway;
    const float now = Now();
    // Within the cache interval the old distance stands even if the enemy has moved. A newly
    // registered enemy keeps its far-away value for the same span.
    if (auto cached = _enemyDistanceCache.find(enemy);
        cached != _enemyDistanceCache.end() && now - cached->second.lastUpdateTime < DISTANCE_CACHE_INTERVAL)
        return cached->second.distance;
    // A true distance, not a squared one: callers compare it with an unsquared range.
    const float distance = std::sqrt(DistanceSquared(BasePosition, enemy->GetNode()->Position()));
    const bool added = _enemyDistanceCache.insert_or_assign(enemy, DistanceCacheData{distance, now}).second;
    // Registration gives every registered enemy its key: a new one here is an unregistered enemy.
    if (added) _distanceCacheMayHoldStrays = true;
    return distance;
}

DetectionManager::EnemyList DetectionManager::GetEnemiesInRange(float range) {
    return GetEnemiesInRange(range, false, false);
}

DetectionManager::EnemyList DetectionManager::GetEnemiesInRange(float range, bool canDetectStealth,
                                                                bool opponentField) {
    EnemyList out;
    for (const EnemyRef& held : Field(opponentField)) {
        BaseEnemyController* enemy = held.Get();
        // The range is inclusive: an enemy at exactly 10 is in a range of 10.
        if (PassesTargetTest(enemy) && GetDistanceToBase(enemy) <= range && !Hidden(enemy, canDetectStealth))
            out.push_back(held);
    }
    return out;
}

bool DetectionManager::HasAnyEnemyInRange(float range, bool canDetectStealth, bool opponentField) {
    // Stops at the first match, which makes it cheaper than building the list just to see whether
    // it is empty.
    for (const EnemyRef& held : Field(opponentField)) {
        BaseEnemyController* enemy = held.Get();
        if (PassesTargetTest(enemy) && GetDistanceToBase(enemy) <= range && !Hidden(enemy, canDetectStealth))
            return true;
    }
    return false;
}

// The candidates within range of the bunker, each given to `pick` with its distance to the bunker.
template <typename Pick>
DetectionManager::EnemyRef DetectionManager::ChooseFromBase(float maxRange, bool canDetectStealth,
                                                            bool opponentField, Pick pick) {
    const EnemyList field = Field(opponentField);  // a copy: a pick never changes the registry
    for (const EnemyRef& held : field) {
        BaseEnemyController* enemy = held.Get();
        if (!PassesTargetTest(enemy)) continue;
        const float distance = GetDistanceToBase(enemy);
        if (distance <= maxRange && !Hidden(enemy, canDetectStealth)) pick(held, distance);
    }
    return {};
}

namespace {
// The nearest by a measure; ties go to the first in list order.
struct Nearest {
    DetectionManager::EnemyRef best;
    float bestMeasure = DetectionManager::kFarAway;
    void Offer(const DetectionManager::EnemyRef& enemy, float measure) {
        // Strictly less: measures 9, 4, 4 choose the second enemy, and the third does not displace
        // it. A measure of kFarAway or more is never taken, so best stays empty. One search must
        // stick to one kind of measure, plain or squared.
        if (measure < bestMeasure) {
            best = enemy;
            bestMeasure = measure;
        }
    }
};
}  // namespace

DetectionManager::EnemyRef DetectionManager::GetNearestEnemy(float maxRange, bool canDetectStealth,
                                                             bool opponentField) {
    Nearest nearest;
    ChooseFromBase(maxRange, canDetectStealth, opponentField,
                   [&](const EnemyRef& e, float distance) { nearest.Offer(e, distance); });
    return nearest.best;
}

DetectionManager::EnemyRef DetectionManager::GetNearestEnemy(float maxRange, bool canDetectStealth,
                                                             engine::Vec2 originPosition,
                                                             bool opponentField) {
    // Reach is still measured from the bunker; only the choice uses the origin. With the bunker at
    // (0, 0), range 10 and origin (8, 0), an enemy at (11, 0) is out although it is 3 from the
    // origin, and (9, 0) beats (3, 0) with 1 against 25.
    Nearest nearest;
    ChooseFromBase(maxRange, canDetectStealth, opponentField, [&](const EnemyRef& e, float) {
        nearest.Offer(e, DistanceSquared(originPosition, e->GetNode()->Position()));
    });
    return nearest.best;
}

DetectionManager::EnemyRef DetectionManager::GetPriorityTarget(float maxRange, bool canDetectStealth,
                                                               bool enablePriorityTarget,
                                                               bool opponentField) {
    if (!enablePriorityTarget) return GetNearestEnemy(maxRange, canDetectStealth, opponentField);
    // One walk keeps the nearest of each rank, and rank beats distance: with a boss at 9, an elite
    // at 3 and another enemy at 1, all in range, the boss is chosen.
    Nearest boss, elite, other;
    ChooseFromBase(maxRange, canDetectStealth, opponentField, [&](const EnemyRef& e, float distance) {
        (IsBossEnemy(e.Get()) ? boss : IsEliteEnemy(e.Get()) ? elite : other).Offer(e, distance);
    });
    return boss.best ? boss.best : elite.best ? elite.best : other.best;
}

DetectionManager::EnemyRef DetectionManager::GetPriorityTarget(float maxRange, bool canDetectStealth,
                                                               bool enablePriorityTarget,
                                                               engine::Vec2 originPosition,
                                                               bool opponentField) {
    if (!enablePriorityTarget)
        return GetNearestEnemy(maxRange, canDetectStealth, originPosition, opponentField);
    Nearest boss, elite, other;
    ChooseFromBase(maxRange, canDetectStealth, opponentField, [&](const EnemyRef& e, float) {
        // As in GetNearestEnemy with an origin, the bunker decides who is in reach and the origin
        // who is nearest within a rank.
        const float measure = DistanceSquared(originPosition, e->GetNode()->Position());
        (IsBossEnemy(e.Get()) ? boss : IsEliteEnemy(e.Get()) ? elite : other).Offer(e, measure);
    });
    return boss.best ? boss.best : elite.best ? elite.best : other.best;
}

// ---- Queries measured from a point ----

namespace {
// The distance comes before the target test in these walks: the test reads two more of the
// enemy's lines, which lie cold in a crowd, and an enemy out of reach needs none of it.
//
// Each enemy of `source` within reach of `position`, in the source's order, given to `visit` with
// its squared distance.
template <typename Visit>
void VisitEnemiesInRange(const DetectionManager::EnemyList& source, engine::Vec2 position, float maxRangeSqr,
                         bool canDetectStealth, Visit visit) {
    for (const DetectionManager::EnemyRef& held : source) {
        BaseEnemyController* enemy = held.Get();
        if (!enemy) continue;
        // The node is read before the pool and destruction tests, so an enemy whose handle still
        // resolves must have a node.
        const float distanceSqr = DistanceSquared(position, enemy->GetNode()->Position());
        if (distanceSqr <= maxRangeSqr && DetectionManager::PassesTargetTest(enemy) &&
            !Hidden(enemy, canDetectStealth))
            visit(held, distanceSqr);
    }
}

// The enemy of `source` nearest to `position` within reach. Most of a crowd stands within a
// minion's reach, but after the first few enemies most stand no nearer than the best found so far,
// which they cannot displace: they too go without the test.
DetectionManager::EnemyRef NearestInRange(const DetectionManager::EnemyList& source, engine::Vec2 position,
                                          float maxRangeSqr, bool canDetectStealth) {
    Nearest nearest;
    for (const DetectionManager::EnemyRef& held : source) {
        BaseEnemyController* enemy = held.Get();
        if (!enemy) continue;
        const float distanceSqr = DistanceSquared(position, enemy->GetNode()->Position());
        // Written as a negation so that a distance that is not a number is skipped too, as both
        // comparisons are false for it.
        if (!(distanceSqr <= maxRangeSqr && distanceSqr < nearest.bestMeasure)) continue;
        if (DetectionManager::PassesTargetTest(enemy) && !Hidden(enemy, canDetectStealth))
            nearest.Offer(held, distanceSqr);
    }
    return nearest.best;
}
// PROBE (never for main): the walk as it stood, the target test before the distance.
template <typename Visit>
void VisitEnemiesTestFirst(const DetectionManager::EnemyList& source, engine::Vec2 position, float maxRangeSqr,
                           bool canDetectStealth, Visit visit) {
    // Gives the same enemies in the same order as VisitEnemiesInRange; only the order of the tests
    // differs, so the two can be timed against each other.
    for (const DetectionManager::EnemyRef& held : source) {
        BaseEnemyController* enemy = held.Get();
        if (!DetectionManager::PassesTargetTest(enemy)) continue;
        const float distanceSqr = DistanceSquared(position, enemy->GetNode()->Position());
        if (distanceSqr <= maxRangeSqr && !Hidden(enemy, canDetectStealth)) visit(held, distanceSqr);
    }
}
}  // namespace
// Index 0 counts the walk that tests the target first, index 1 the one that measures first. Ticks
// are raw time stamp counter differences, so they mean something only in relation to each other.
// These stand outside the unnamed namespace and so have external linkage.
uint64_t gProbeScanTicks[2] = {0, 0}, gProbeScanCount[2] = {0, 0}, gProbeScanNear = 0, gProbeScanEntries = 0;
uint64_t gProbeListTicks[2] = {0, 0}, gProbeListCount[2] = {0, 0};
namespace {
uint64_t gProbeCoin = 0x2545F4914F6CDD1Dull;
int ProbeSide() {
    // The environment is read once, at the first call; changing the variable later has no effect.
    static const int swap = std::getenv("PROBE_SWAP") ? 1 : 0;
    // A xorshift step. The state must never be zero, since shifts and exclusive ors would keep it
    // zero and the side would stop changing.
    gProbeCoin ^= gProbeCoin << 13; gProbeCoin ^= gProbeCoin >> 7; gProbeCoin ^= gProbeCoin << 17;
    // Bit 32 of the state picks the side, and swap turns it round: a 1 becomes 0. Should one side
    // profit from its place in the code, a swapped run shows it.
    return static_cast<int>((gProbeCoin >> 32) & 1) ^ swap;
}
}  // namespace

void DetectionManager::ScanEnemiesInRange(const EnemyList& source, engine::Vec2 position, float maxRangeSqr,
                                          bool canDetectStealth, EnemyList* buffer) const {
    // Appends to the buffer without clearing it; emptying it is the caller's part. Whichever side
    // is drawn, the content is the same.
    const int side = ProbeSide();
    const uint64_t t0 = __builtin_ia32_rdtsc();
    if (side == 1)
        VisitEnemiesInRange(source, position, maxRangeSqr, canDetectStealth,
                            [&](const EnemyRef& held, float) { buffer->push_back(held); });
    else
        VisitEnemiesTestFirst(source, position, maxRangeSqr, canDetectStealth,
                              [&](const EnemyRef& held, float) { buffer->push_back(held); });
    gProbeListTicks[side] += __builtin_ia32_rdtsc() - t0;
    ++gProbeListCount[side];
}

// Asked by every unit and minion each frame: picked as the scan goes, with no list.
DetectionManager::EnemyRef DetectionManager::GetNearestEnemyFromPosition(engine::Vec2 position,
                                                                         float maxRange,
                                                                         bool canDetectStealth,
                                                                         std::optional<bool> opponentField) {
    const int side = ProbeSide();
    // Fetched before the clock starts, so a rebuild of the lists is not charged to either walk.
    const EnemyList& source = Field(opponentField);
    EnemyRef best;
    const uint64_t t0 = __builtin_ia32_rdtsc();
    if (side == 1) {
        best = NearestInRange(source, position, maxRange * maxRange, canDetectStealth);
    } else {
        Nearest nearest;
        VisitEnemiesTestFirst(source, position, maxRange * maxRange, canDetectStealth,
                              [&](const EnemyRef& held, float distanceSqr) { nearest.Offer(held, distanceSqr); });
        best = nearest.best;
    }
    gProbeScanTicks[side] += __builtin_ia32_rdtsc() - t0;
    ++gProbeScanCount[side];
    // Adds the length of the list, not the number of enemies in reach; divided by the scan counts
    // it gives the average crowd per scan.
    gProbeScanEntries += source.size();
    return best;
}

DetectionManager::EnemyList DetectionManager::GetEnemiesInRangeFromPosition(
    engine::Vec2 position, float maxRange, bool canDetectStealth, std::optional<bool> opponentField) {
    EnemyList out;
    // The range is squared for the walk, so it must not be negative: -3 would act like 3.
    ScanEnemiesInRange(Field(opponentField), position, maxRange * maxRange, canDetectStealth, &out);
    return out;
}

void DetectionManager::GetEnemiesInRangeFromPositionNonAlloc(engine::Vec2 position, float maxRange,
                                                             bool canDetectStealth, bool opponentField,
                                                             EnemyList* buffer) {
    if (!buffer) return;
    // Clearing keeps the capacity, so a buffer reused each frame soon stops allocating.
    buffer->clear();
    ScanEnemiesInRange(Field(opponentField), position, maxRange * maxRange, canDetectStealth, buffer);
}

DetectionManager::EnemyList DetectionManager::GetAliveEnemiesByField(bool opponentField) {
    EnemyList out;
    GetAliveEnemiesByFieldNonAlloc(opponentField, &out);
    return out;
}

void DetectionManager::GetAliveEnemiesByFieldNonAlloc(bool opponentField, EnemyList* buffer) {
    if (!buffer) return;
    buffer->clear();
    // The field lists are only as fresh as the last clean-up, so each enemy is tested again.
    // Stealthed enemies are included here.
    for (const EnemyRef& held : Field(opponentField))
        if (PassesTargetTest(held.Get())) buffer->push_back(held);
}

void DetectionManager::GetDetectedEnemiesByFieldNonAlloc(bool canDetectStealth, bool opponentField,
                                                         EnemyList* buffer) {
    if (!buffer) return;
    // Differs from GetAliveEnemiesByFieldNonAlloc by the stealth test: with canDetectStealth set,
    // both give the same list.
    buffer->clear();
    for (const EnemyRef& held : Field(opponentField))
        if (BaseEnemyController* enemy = held.Get();
            PassesTargetTest(enemy) && !Hidden(enemy, canDetectStealth))
            buffer->push_back(held);
}

// ---- Physics helpers ----

namespace {
int g_enemyLayerMask = -2;  // not yet computed
}

// Only a found layer is kept: asked before the battle defines "Enemy", the answer is 0 for now
// and the next call looks again.
int PhysicsQueryUtil::EnemyLayerMask() {
    if (g_enemyLayerMask == -2) {
        auto layer = engine::Physics::World().Layers().Find("Enemy");
        if (!layer) return 0;
        // The mask of a single layer cannot equal the marker -2, which has 31 bits set, so a
        // stored result is never mistaken for a missing one.
        g_enemyLayerMask = static_cast<int>(engine::LayerMask::Of(*layer).bits);
    }
    return g_enemyLayerMask;
}

// Needed when the layers are defined anew, because a mask once found is otherwise kept for good.
void PhysicsQueryUtil::ResetCache() { g_enemyLayerMask = -2; }

int PhysicsQueryUtil::OverlapCircle(engine::Vec2 center, float radius, int layerMask,
                                    std::vector<engine::ColliderId>& buffer) {
    engine::QueryFilter filter;
    // The cast back to unsigned keeps the bits, so a mask that is negative as an int still names
    // the same layers.
    filter.mask = engine::LayerMask{static_cast<uint32_t>(layerMask)};
    return engine::Physics::World().OverlapCircle(center, radius, filter, buffer);
}

bool ProjectileCollisionHelper::NeedsSweepCheck(engine::Vec2 previousPosition, engine::Vec2 currentPosition,
                                                float collisionRadius) {
    // A step no longer than the radius needs no sweep. With radius 2, a move of 3 gives 9 > 4 and
    // asks for one; a move of exactly 2 does not.
    return DistanceSquared(previousPosition, currentPosition) > collisionRadius * collisionRadius;
}

bool ProjectileCollisionHelper::DidPassThrough(engine::Vec2 previousPosition, engine::Vec2 currentPosition,
                                               engine::Vec2 targetPosition, float collisionRadius) {
    const float radiusSqr = collisionRadius * collisionRadius;
    // The end point is tested first; this also settles the case of a projectile that has not
    // moved.
    if (DistanceSquared(currentPosition, targetPosition) <= radiusSqr) return true;
    const engine::Vec2 segment = currentPosition - previousPosition;
    const float length = segment.x * segment.x + segment.y * segment.y;
    // Guards the division below: a step of practically no length has no direction, and its end
    // point has already missed.
    if (length <= std::numeric_limits<float>::epsilon()) return false;
    const engine::Vec2 toTarget = targetPosition - previousPosition;
    // Projects the target onto the path as a share of the step, clamped so that the closest point
    // stays between both ends. From (0, 0) to (10, 0) with the target at (4, 1), length holds the
    // squared 100 and t is 40 / 100 = 0.4.
    const float t = std::clamp((segment.x * toTarget.x + segment.y * toTarget.y) / length, 0.0f, 1.0f);
    const engine::Vec2 closest = previousPosition + segment * t;
    // Continuing that example, the closest point is (4, 0) and the squared distance 1; with radius
    // 1.5 that is within 2.25, so the projectile hit on its way although it ended 6 units further
    // on.
    return DistanceSquared(closest, targetPosition) <= radiusSqr;
}

}  // namespace cb
