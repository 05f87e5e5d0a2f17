// The Gale: each attack throws a slow wind along the hero's aim that pulls the enemies inside it
// together and hurts them on every tick. Cards, chips, the relic, skin skills and horde buffs add a
// jet stream ahead of a delayed wind, whirlpools where winds end, black holes after enough hits,
// extra and fanned winds, debuffs, wall bounces, Thor's lightning along the way and mini storms at
// paralysed enemies.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/units/family/family_unit_controller.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace cb {

class AirManJetStream;
class AirManProjectile;
class BlackHoleEffect;
struct SkinSkillEffectConfigSO;
class StormProjectileController;
struct AirManDataSO;
template <class T>
class ObjectPool;

// Holds the Gale's upgrade state and feeds it to the winds in two ways. A wind copies its speed,
// distance, radius and interval when it is launched, so a later change reaches the next wind. The
// damage multiplier and the ignited buff are read back from here on each damage tick, so a change
// there also reaches winds already in the air.
class AirManController : public FamilyUnitController {
public:
    static constexpr const char* kWindPrefab = "Prefabs/Projectiles/AirManProjectile";
    static constexpr const char* kStormPrefab = "Prefabs/Projectiles/StormProjectile";
    static constexpr const char* kWhirlpoolPrefab = "Prefabs/Projectiles/Whirlpool";
    static constexpr const char* kBlackHolePrefab = "Prefabs/Projectiles/BlackHole";
    static constexpr int kAttackDelayMs = 100;
    static constexpr int kDelayedWindMs = 500;
    static constexpr int kCardExtraAttackMs = 500;
    static constexpr int kChipExtraStartMs = 500;
    static constexpr int kChipExtraGapMs = 300;
    static constexpr float kDefaultWhirlpoolDuration = 5;
    static constexpr float kMinWindSpeed = 0.75f;
    // With the base wind speed of 1.25 this gives a stream speed of 12.5, which covers the base
    // distance of 5 in 0.4 seconds; the wind itself needs 4 seconds.
    static constexpr float kJetStreamSpeedFactor = 10;
    // The hold counts from the moment the stream stops, not from its launch: 0.4 seconds of travel
    // and a hold of 5 make a life of about 5.4 seconds.
    static constexpr float kJetStreamHoldSeconds = 5;
    // The whole fan from edge to edge, half of it to each side of the aim: three winds go at -15,
    // 0 and +15 degrees.
    static constexpr float kRelicSpreadDegrees = 30;
    static constexpr float kMiniStormReach = 2.5f;
    static constexpr float kMiniStormSpeed = 5;
    static constexpr int kMiniStormBounces = 3;
    static constexpr int kAttacksPerMultiAttack = 4;
    // For a radius of 2.5 the ring lies 2 from the centre.
    static constexpr float kBlackHoleRingShare = 0.8f;

    // Template parts.
    std::string _jetStreamPrefab;
    FIELDS(_jetStreamPrefab)

    AirManController() = default;
    // Copies the base and the template part and nothing else; every other field starts from its
    // initialiser, so a clone shares no pools, counters or upgrades with its template. A new field
    // that must survive cloning has to be added here.
    AirManController(const AirManController& other)
        : FamilyUnitController(other), _jetStreamPrefab(other._jetStreamPrefab) {}

    EUnitType UnitType() const override { return EUnitType::AirMan; }
    EAttackType AttackType() const override { return EAttackType::Area; }
    EUnitRaceType UnitRace() const override { return EUnitRaceType::Nature; }
    bool CanDetectStealth() const override { return true; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::AirManWindExtra; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;
    bool IsHordeDungeonContext() const override;
    // One wind (and its jet stream or relic extra winds) at a target; public for the chip routine.
    void ExecuteMainAttack(BaseEnemyController* target, bool isAdditionalWind,
                           engine::Vec2 directionOverride);

    // Card hooks, called by the Gale's card effect processor with the card's value as it stands.
    void ModifyDamageMultiplier(float multiplier);
    void EnableKnockback(float knockbackForce);
    void IncreaseProjectileRange(float percentage);
    void ReduceProjectileSpeed(float percentage);
    void EnableJetStream(float jetStreamForce);
    void EnableWhirlpoolOnExpire(float damageRatio);
    void SetRangeIncreaseByDistance(float increasePerDistance);
    void IncreaseTractionForce(float percentage);
    void IncreaseJetStreamDuration(float percentage);
    void IncreaseJetStreamWidth(float percentage);
    void IncreaseWhirlpoolRange(float percentage);
    void IncreaseWhirlpoolTraction(float percentage);
    void AddAdditionalAttacks(int32_t count);
    void EnableSlowDebuff(bool enabled, float slowPercentage);
    void IncreaseWhirlpoolDamage(float percentage);
    void EnableWrathLightningWhileMoving(float interval);
    void EnableWallReflection(bool enabled);
    void SetDistanceFinalMultiplier(float multiplier);
    void IncreaseWhirlpoolDuration(float percentage);
    void ReduceWhirlpoolDuration(float durationPercent);
    void EnableDisruptDebuff(bool enabled);
    void IncreaseProjectileDistance(float percentage);

    // What its winds call back.
    void ActivateIgnitedDamageBuff();
    bool IsIgnitedDamageBuffActive() const { return _ignitedDamageBuffTimer > 0; }
    // In percent of the enemy's maximum health: the wind divides it by 100 and caps the result by
    // the base attack power.
    float GetIgnitedMaxHealthDamagePercent() const { return _ignitedMaxHealthDamagePercent; }
    // Called once for each paralysed enemy in range, on every damage tick, so one tick can ask for
    // several storms.
    void CreateMiniLightningAtPosition(engine::Vec2 position);
    // Comes from main winds, and just for ticks that met someone new. The count is that tick's new
    // enemies, not a running total, and the position is that of the last one counted.
    void OnMainProjectileHit(int32_t uniqueHitCount, engine::Vec2 hitPosition);
    // Offered to other units.
    void CreateWhirlpoolAtPosition(engine::Vec2 position);
    // A moving wind calls this with its own position, not the enemy's, once its interval has
    // passed and an enemy is within reach.
    void CreateWrathLightningAtPosition(engine::Vec2 position);
    void CleanupProjectilePool();

    // Read by the winds and the tests.
    float DamageMultiplier() const { return _damageMultiplier; }
    float RangeMultiplier() const { return _rangeMultiplier; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    float DamageRadius() const { return _damageRadius; }
    float DamageInterval() const { return _damageInterval; }
    float WhirlpoolDuration() const { return _whirlpoolDuration; }
    bool IsDisruptDebuffEnabled() const { return _disruptDebuffEnabled; }
    // Slow has a flag of its own; it does not depend on the disruption flag above, and a wind can
    // carry either or both.
    bool IsSlowDebuffEnabled() const { return _disruptSlowEnabled; }
    // In percent: the wind divides it by 100, so 30 is applied as 0.3.
    float SlowDebuffPercentage() const { return _slowDebuffPercentage; }
    int32_t RelicAdditionalProjectiles() const { return _relicAdditionalProjectiles; }
    float RelicAdditionalWindScale() const { return _relicAdditionalWindScale; }
    bool RelicGrowthProjectileEnabled() const { return _relicGrowthProjectileEnabled; }
    // In percent for each interval: a rate of 10 adds 0.1 to the wind's damage multiplier every
    // time the interval passes.
    float RelicGrowthRate() const { return _relicGrowthRate; }
    // A wind given zero or less here falls back to 0.5 seconds.
    float RelicGrowthInterval() const { return _relicGrowthInterval; }
    bool HasWindPool() const { return static_cast<bool>(_projectilePool); }
    // The fan of relic extra winds: 0 for one, evenly from -15 to +15 degrees for more.
    static float CalcRelicSpreadAngle(int32_t index, int32_t count);
    // Black hole centres: none, the centre, or a ring of 0.8 x radius.
    static std::vector<engine::Vec2> CalculateBlackHolePositions(engine::Vec2 centre, int32_t count,
                                                                 float radius);

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    void AttackTarget(BaseEnemyController* target) override;
    void OnForceStop() override;
    void SkinEquipped() override {}
    // The span points into a static array, so it stays valid after the call returns.
    std::span<const std::string_view> AnimationStates() const override {
        static constexpr std::string_view kStates[] = {"Attack", "AttackFlip"};
        return kStates;
    }
    AdditionalAttackTiming GetAdditionalAttackTiming() const override;
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    // The tasks take the target as an EnemyRef by value because the enemy may be gone by the time
    // a wait ends; resolve and check it again after each wait instead of keeping a raw pointer.
    engine::Task<> AttackSequence(EnemyRef target);
    engine::Task<> CardExtraAttacks(EnemyRef target, int32_t rounds);
    // Start, direction and numbers are passed by value, so they stay as they were at the call even
    // if the hero's aim or upgrades change during the wait.
    engine::Task<> DelayedWind(engine::Vec2 start, engine::Vec2 direction, float damage, float maxDistance,
                               float traction);
    AirManProjectile* LaunchWind(engine::Vec2 start, engine::Vec2 direction, float damage, float maxDistance,
                                 float traction);
    void ReadHordeBuffs();
    void ReadChipEffects();
    void InitializeSkinSkills();
    void TriggerBlackHoles(engine::Vec2 position);
    void DressRelicExtraWind(AirManProjectile& wind) const;
    void FireRelicExtraWinds(BaseEnemyController* target);
    BaseEnemyController* FindDifferentTarget(const BaseEnemyController* exclude);
    BaseEnemyController* FindDifferentTarget(const std::vector<EnemyRef>& exclude);
    static bool IsValid(const BaseEnemyController* enemy);
    bool UnitGone() const;

    const AirManDataSO* _airManData = nullptr;
    // At these base values a wind flies 5 / 1.25 = 4 seconds and, with a tick every 0.5 seconds,
    // gets about seven damage ticks, because it expires before a tick at the very end.
    float _damageInterval = 0.5f;
    float _damageRadius = 0.35f;
    float _projectileDistance = 5;
    float _projectileSpeed = 1.25f;
    float _tractionForce = 3;
    PoolRef<ObjectPool<AirManProjectile>> _projectilePool;
    engine::Ref<AirManProjectile> _windTemplate;
    engine::Ref<AirManJetStream> _jetStreamTemplate;
    PoolRef<ObjectPool<AirManJetStream>> _jetStreamPool;
    // Multipliers start at a neutral 1, while added bonuses and switched-off effects start at 0.
    float _damageMultiplier = 1;
    float _rangeMultiplier = 1;
    float _distanceMultiplier = 1;
    float _tractionForceMultiplier = 1;
    bool _jetStreamEnabled = false;
    // A stream launched with a force of 0 or less still flies and is drawn, but marks nobody.
    float _jetStreamForce = 0;
    // The mark's strength comes from how far this or the width multiplier exceeds 1; the stream
    // takes the larger excess and does not add the two.
    float _jetStreamForceMultiplier = 1;
    float _jetStreamWidthMultiplier = 1;
    float _jetStreamDurationMultiplier = 1;
    bool _whirlpoolOnExpireEnabled = false;
    float _whirlpoolDuration = 0;
    float _whirlpoolBaseDamageRatio = 0.25f;
    float _whirlpoolRangeMultiplier = 1;
    float _whirlpoolDamageMultiplier = 1;
    float _whirlpoolReduceDamageDurationPercent = 0;
    float _whirlpoolTractionMultiplier = 1;
    // Growth of the wind's scale per unit travelled: 0.1 makes it 1.3 times as large after 3
    // units.
    float _rangeIncreaseByDistance = 0;
    int32_t _additionalAttacks = 0;
    bool _disruptDebuffEnabled = false;
    bool _disruptSlowEnabled = false;
    float _slowDebuffPercentage = 0;
    // Seconds between strikes; a wind given 0 never strikes.
    float _wrathLightningInterval = 0;
    bool _wallReflectionEnabled = false;
    // A wind reads its value of this name in percent, with 100 as neutral and 0 as off: 150 adds
    // up to 0.5 to the damage multiplier at full distance.
    float _distanceFinalMultiplier = 0;
    bool _vulnerableSpreadEnabled = false;
    float _vulnerableEffectBonus = 0;
    bool _ignitedMaxHealthDamageEnabled = false;
    float _ignitedMaxHealthDamageDuration = 0;
    float _ignitedMaxHealthDamagePercent = 0;
    float _ignitedDamageBuffTimer = 0;
    bool _miniLightningOnParalysisEnabled = false;
    PoolRef<ObjectPool<StormProjectileController>> _stormProjectilePool;
    engine::Ref<StormProjectileController> _stormTemplate;
    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _airmanAttackCounter = 0;
    engine::Ref<BlackHoleEffect> _blackHoleTemplate;
    const SkinSkillEffectConfigSO* _skinSkillEffectConfig = nullptr;
    bool _hasBlackHoleSkill = false;
    // Winds report each enemy once per flight, so four winds that each meet five enemies report 20
    // hits between them.
    int32_t _blackHoleHitRequired = 20;
    int32_t _blackHoleCount = 0;
    int32_t _blackHoleHitCounter = 0;
    engine::Vec2 _lastMainAttackHitPosition;
    std::vector<EnemyRef> _detectedBuffer;
    int32_t _relicAdditionalProjectiles = 0;
    float _relicAdditionalWindScale = 0.5f;
    bool _relicGrowthProjectileEnabled = false;
    float _relicGrowthRate = 0;
    float _relicGrowthInterval = 0.5f;
};

}  // namespace cb
