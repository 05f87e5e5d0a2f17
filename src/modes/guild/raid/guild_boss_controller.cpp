/*
 * Runs the guild raid boss: it starts patterns on a steady rhythm and sums the damage done to it.
 * A hit passes a one-shot gate, then the base class's damage code, and what that code reports as
 * applied is added to a whole-number total, published and dispatched as an event. The pattern loop
 * ends when the boss logic stops, its token is cancelled or a pattern throws. InitializeBossAsync
 * clears the totals and the gate, so it belongs before StartBossLogicAsync.
 */
#include "modes/guild/raid/guild_boss_controller.h"

#include <cmath>
#include <limits>

#include "battle/bunker/base_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
constexpr int64_t kMostDamage = std::numeric_limits<int64_t>::max();
constexpr float kLeftSideChance = 0.5f;

// Shared by all controllers and not cleared by InitializeBossAsync, so it keeps the last total
// until it is next set.
engine::Resettable<int64_t> s_latestTotalDamage("guild raid latest damage", 0);

int64_t SaturatingAdd(int64_t total, int64_t added) {
    // Assumes total is not negative, which keeps the subtraction in range. Testing before adding
    // avoids signed overflow.
    return added > kMostDamage - total ? kMostDamage : total + added;
}
}  // namespace

int64_t GuildBossController::LatestTotalDamage() { return s_latestTotalDamage.Get(); }
void GuildBossController::SetLatestTotalDamage(int64_t total) { s_latestTotalDamage = total; }

int64_t GuildBossController::ToSendableDamage(float damage) {
    // Written as a negated test so that NaN also gives 0. Below the cap the fraction is cut: 12.7
    // gives 12.
    if (!(damage > 0)) return 0;
    if (damage >= MaxSendableDamage) return kMostDamage;
    return static_cast<int64_t>(damage);
}

// One opening admits one hit: the gate is read and closed together, so a second hit finds it shut.
bool GuildBossController::ConsumePatternDamageGate() {
    const bool open = _allowPatternRoutedDamage;
    _allowPatternRoutedDamage = false;
    return open;
}

void GuildBossController::ReportPatternHitOrigin(engine::Vec2 origin) {
    _lastPatternHitOrigin = origin;
    _hasPatternHitOrigin = true;
}

// A hit counts only through an open gate, which it closes whatever the pipeline makes of it. What
// the pipeline took off (its applied damage) is summed in whole points.
template <class Hit>
void GuildBossController::TakeGatedHit(Hit&& hit) {
    if (!ConsumePatternDamageGate()) return;
    engine::ObjectPin pin(this);
    // The base class leaves its result in LastAppliedDamage. Zeroing it first makes the reading
    // below belong to this hit alone; restoring the outer value keeps a hit nested in another from
    // wiping the outer one's amount.
    const float outer = LastAppliedDamage;
    LastAppliedDamage = 0;
    hit();
    const float applied = LastAppliedDamage;
    LastAppliedDamage = outer;
    if (applied > 0) OnBossDamageAccumulated(applied);
}

void GuildBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                                     engine::Vec2 source) {
    // The base class is named outright; a virtual call would come back here and find the gate
    // already closed.
    TakeGatedHit([&] { BaseBossController::TakeDamage(damage, race, isCritical, unit, source); });
}
void GuildBossController::TakeDamage(float damage, EUnitRaceType race, EUnitType unit, engine::Vec2 source) {
    TakeGatedHit([&] { BaseBossController::TakeDamage(damage, race, unit, source); });
}
void GuildBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, engine::Vec2 source) {
    TakeGatedHit([&] { BaseBossController::TakeDamage(damage, race, isCritical, source); });
}
void GuildBossController::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    TakeGatedHit([&] { BaseBossController::TakeDamage(damage, race, source); });
}
void GuildBossController::TakeMinionDamage(float damage, EUnitRaceType race, int32_t minionId,
                                           engine::Vec2 source) {
    TakeGatedHit([&] { BaseEnemyController::TakeMinionDamage(damage, race, minionId, source); });
}

void GuildBossController::AddAppliedDamage(float applied) {
    // Two hits of 2.5: the first adds 2 and keeps 0.5, the second adds 2 and brings the fraction
    // to 1, which becomes one more point, 5 in total. The kept and the new fraction are each below
    // 1, so a single subtraction is enough.
    const double whole = std::floor(static_cast<double>(applied));
    _damageFraction += static_cast<double>(applied) - whole;
    int64_t points = whole >= static_cast<double>(kMostDamage) ? kMostDamage : static_cast<int64_t>(whole);
    if (_damageFraction >= 1) {
        _damageFraction -= 1;
        points = SaturatingAdd(points, 1);
    }
    _totalDamage = SaturatingAdd(_totalDamage, points);
}

void GuildBossController::OnBossDamageAccumulated(float added) {
    AddAppliedDamage(added);
    // The total is stored before the dispatch, so a listener reading LatestTotalDamage sees the
    // event's value.
    _cachedDamageEvent.TotalDamage = _totalDamage;
    SetLatestTotalDamage(_totalDamage);
    EventManager::Dispatch(GameEventType::GuildRaidDamageUpdated, _cachedDamageEvent);
}

engine::Vec2 GuildBossController::GetDamageTextOrigin() const {
    return _hasPatternHitOrigin ? _lastPatternHitOrigin : BaseBossController::GetDamageTextOrigin();
}

// The base class's Die is not called: health is set to 1 and the boss stays in the fight.
void GuildBossController::Die() { CurrentHealth = 1; }

engine::Task<> GuildBossController::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    GetNode()->SetPosition(targetPosition);
    IsBossReady = true;
    co_return;
}

engine::Task<> GuildBossController::InitializeBossAsync() {
    _hasMultiplePhases = false;
    _allowPatternRoutedDamage = false;
    _hasPatternHitOrigin = false;
    _totalDamage = 0;
    _damageFraction = 0;
    _cachedDamageEvent.TotalDamage = 0;
    co_await BaseBossController::InitializeBossAsync();
}

engine::Task<> GuildBossController::StartBossLogicAsync() {
    co_await BaseBossController::StartBossLogicAsync();
    try {
        co_await RunPatternScheduleAsync(BossToken());
    } catch (const std::exception&) {
        // A stop, a failed pattern or an empty pattern list ends the schedule; the boss stays.
    }
}

engine::Task<> GuildBossController::RunPatternScheduleAsync(engine::CancelToken token) {
    int32_t last = -1;
    int32_t secondToLast = -1;
    int32_t order = 0;
    // Game time already elapsed counts toward the first delay: a delay of 5 with 2 elapsed waits
    // 3.
    const float firstWait = FirstPatternDelay() - GetGameElapsedTime();
    if (firstWait > 0) co_await engine::DelayMs(engine::WholeMilliseconds(firstWait), token);
    while (IsBossLogicActive && IsAlive() && !token.IsCancelled()) {
        ++order;
        const int32_t pattern = ResolvePatternNumber(order, last, secondToLast);
        const bool isLeftSide = engine::Random::Global().Value() < kLeftSideChance;
        const float start = GetGameElapsedTime();
        NotifyBossPatternStarted();
        co_await ExecutePatternAsync(pattern, isLeftSide);
        // The interval runs from start to start: with interval 10, a pattern that takes 4 is
        // followed by a wait of 6, and one longer than the interval by no wait.
        const float rest = PatternInterval() - (GetGameElapsedTime() - start);
        if (rest > 0) co_await engine::DelayMs(engine::WholeMilliseconds(rest), token);
    }
}

int32_t GuildBossController::ResolvePatternNumber(int32_t order, int32_t& last, int32_t& secondToLast) {
    int32_t pattern = 0;
    const int32_t every = SpecialPatternEvery();
    // With every at 4, orders 4, 8 and 12 are special; 0 turns special patterns off and must not
    // reach the modulo.
    if (every != 0 && order % every == 0) {
        pattern = SpecialPatternNumber();
    } else {
        const std::span<const int32_t> normal = NormalPatterns();
        if (normal.empty()) throw std::runtime_error("the raid boss has no normal pattern");
        const int count = static_cast<int>(normal.size());
        pattern = normal[static_cast<size_t>(engine::Random::Global().Range(0, count))];
        // Redraws a number that already ran the last two times, so a draw does not make three in a
        // row. The count test keeps a list of one from looping forever.
        while (count > 1 && pattern == last && pattern == secondToLast)
            pattern = normal[static_cast<size_t>(engine::Random::Global().Range(0, count))];
    }
    secondToLast = last;
    last = pattern;
    return pattern;
}

void GuildBossController::NotifyBossPatternStarted() {
    EventManager::Dispatch(GameEventType::GuildRaidBossPatternStarted);
}

float GuildBossController::GetGameElapsedTime() const {
    auto statistics = Managers::Find<GameStatisticsManager>();
    return statistics ? statistics->GetGameElapsedTime() : 0;
}

BaseSystemManager* GuildBossController::BunkerSystem() {
    // Looked up on first need, and again whenever the handle is empty.
    if (!_bunkerSystem) _bunkerSystem = Managers::Find<BaseSystemManager>();
    return _bunkerSystem.Get();
}

bool GuildBossController::IsBunkerAlive() {
    BaseSystemManager* bunker = BunkerSystem();
    BaseController* current = bunker ? bunker->CurrentBase() : nullptr;
    return current && current->IsAlive();
}

void GuildBossController::ApplyBunkerDamage(float damage) {
    if (BaseSystemManager* bunker = BunkerSystem()) bunker->DamageBase(damage);
}

// The damage totals are left alone here; InitializeBossAsync is what clears them.
void GuildBossController::Cleanup() {
    _allowPatternRoutedDamage = false;
    _bunkerSystem.Reset();
    BaseBossController::Cleanup();
}

}  // namespace cb
