// The base of the guild raid's bosses. A raid boss never dies: every hit that its pattern targets
// let through is added to its damage, which is announced on the event bus and becomes the raid's
// result. The boss strikes the bunker on a fixed schedule of patterns, which each boss plays in
// its own way.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/mode/mode_events.h"

namespace cb {

class BaseSystemManager;

class GuildBossController : public BaseBossController {
public:
    // The largest single-precision value below 2^63: a total at or above it is sent as the int64 maximum.
    static constexpr float MaxSendableDamage = 9.223371487098962e18f;
    static constexpr std::array<int32_t, 2> DEFAULT_NORMAL_PATTERNS{1, 2};

    // The total last announced by any raid boss; the raid's stage loop clears it as a raid starts.
    static int64_t LatestTotalDamage();
    static void SetLatestTotalDamage(int64_t total);
    // A float total as the server takes it: truncated, and saturated at the int64 maximum.
    static int64_t ToSendableDamage(float damage);

    // The schedule, which each boss may tune.
    virtual float FirstPatternDelay() const { return 10; }
    virtual float PatternInterval() const { return 60; }
    virtual int32_t SpecialPatternEvery() const { return 5; }
    virtual int32_t SpecialPatternNumber() const { return 3; }
    virtual std::span<const int32_t> NormalPatterns() const { return DEFAULT_NORMAL_PATTERNS; }
    virtual void OnBossDamageAccumulated(float added);
    virtual engine::Task<> ExecutePatternAsync(int32_t pattern, bool isLeftSide) = 0;

    // The gate a pattern target opens for exactly the one hit it passes on.
    void OpenPatternDamageGate() { _allowPatternRoutedDamage = true; }
    bool ConsumePatternDamageGate();
    void ReportPatternHitOrigin(engine::Vec2 origin);

    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;
    void TakeMinionDamage(float damage, EUnitRaceType attackerRace, int32_t minionId,
                          engine::Vec2 damageSource) override;
    void Die() override;
    engine::Task<> OnBossDefeatedAsync() override { co_return; }
    engine::Vec2 GetDamageTextOrigin() const override;
    engine::Vec2 GetDesiredSpawnPosition() override { return {0, 0}; }
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> InitializeBossAsync() override;
    engine::Task<> StartBossLogicAsync() override;

    // The next pattern of the schedule: the special one at every SpecialPatternEvery-th turn, else a
    // normal one drawn so that none runs three times in a row.
    int32_t ResolvePatternNumber(int32_t order, int32_t& last, int32_t& secondToLast);
    void NotifyBossPatternStarted();
    float GetGameElapsedTime() const;
    BaseSystemManager* BunkerSystem();
    bool IsBunkerAlive();
    void ApplyBunkerDamage(float damage);

    // The damage this boss has taken in whole points: the sum of each landed hit, exact however
    // large the total grows, where the float total stops counting small hits.
    int64_t TotalDamage() const { return _totalDamage; }

    void Cleanup() override;

private:
    template <class Hit>
    void TakeGatedHit(Hit&& hit);
    void AddAppliedDamage(float applied);
    engine::Task<> RunPatternScheduleAsync(engine::CancelToken token);

    bool _allowPatternRoutedDamage = false;
    engine::Vec2 _lastPatternHitOrigin{};
    bool _hasPatternHitOrigin = false;
    GuildRaidDamageEventData _cachedDamageEvent;
    engine::Ref<BaseSystemManager> _bunkerSystem;
    int64_t _totalDamage = 0;
    double _damageFraction = 0;  // what the whole points have not taken yet, below 1
};

}  // namespace cb
