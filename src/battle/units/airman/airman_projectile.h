// The Gale's wind: a slow pooled gust that travels straight along the hero's aim, holds every
// enemy that enters its circle, pulls them towards its centre each frame and damages all of them
// once per tick until it has travelled its distance. It may bounce off reflecting walls, call
// Thor's lightning along its way and leave a whirlpool where it ends.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class CircleCollider;
class Collider;
}  // namespace engine

namespace cb {

class AirManController;
class BaseEnemyController;
class DetectionManager;
class UnitController;
class WhirlpoolEffect;

// The card values a wind takes at launch; later cards reach only later winds.
struct WindCardEffects {
    float rangeMultiplier = 1;
    float rangeIncreaseByDistance = 0;
    bool whirlpoolOnExpireEnabled = false;
    float whirlpoolDuration = 0;
    float whirlpoolBaseDamageRatio = 0.25f;
    float whirlpoolRangeMultiplier = 1;
    float whirlpoolDamageMultiplier = 1;
    float whirlpoolDamageReduceTimePercent = 0;
    float whirlpoolTractionMultiplier = 1;
    bool disruptDebuffEnabled = false;
    bool slowDebuffEnabled = false;
    float slowDebuffPercentage = 0;
    float wrathLightningInterval = 0;
    bool wallReflectionEnabled = false;
    float distanceFinalMultiplier = 0;
    bool vulnerableSpreadEnabled = false;
    float vulnerableEffectBonus = 0;
    bool ignitedMaxHealthDamageEnabled = false;
};

class AirManProjectile : public PooledObject<AirManProjectile> {
public:
    static constexpr float WALL_REFLECTION_COOLDOWN = 2.0f;
    static constexpr float MinDirectionMagnitudeSqr = 1e-4f;
    static constexpr float kDefaultColliderRadius = 0.7f;
    static constexpr float kWrathLightningReach = 2.5f;
    static constexpr float kIgnitedDamageCap = 80000;

    // Template parts.
    engine::Ref<engine::CircleCollider> _collider2D;
    engine::Ref<engine::Node> _mainObject;
    std::string _whirlpoolPrefab;
    std::string _skinObjectPrefab;
    FIELDS(_collider2D, _mainObject, _whirlpoolPrefab, _skinObjectPrefab)

    AirManProjectile() = default;
    AirManProjectile(const AirManProjectile& other);

    void SetCardEffects(const WindCardEffects& effects);
    void LaunchProjectile(engine::Vec2 startPos, engine::Vec2 direction, float damage, EUnitRaceType unitRace,
                          EUnitType unitType, float moveSpeed, float maxDistance, float damageInterval,
                          float damageRadius, float tractionForce, UnitController* unitController,
                          bool isMainProjectile);
    void SetAdditionalWindScale(float scale);
    void SetRelicGrowthEffect(float growthRate, float interval);
    void ReplaceMainObject(const std::string& skinObjectPrefab) { _skinObjectPrefab = skinObjectPrefab; }

    bool IsActive() const { return _isActive; }
    engine::Vec2 MoveDirection() const { return _moveDirection; }
    float TraveledDistance() const { return _traveledDistance; }
    size_t EnemiesInRange() const { return _enemiesInRange.size(); }

    void OnSpawn() override;
    void OnDespawn() override;

    // Contacts of the wind's circle; public for the tests.
    void OnEnter(engine::Ref<engine::Collider> other);
    void OnExit(engine::Ref<engine::Collider> other);

private:
    using EnemyRef = engine::Ref<BaseEnemyController>;

    void Awake() override;
    void Update() override;

    void Move();
    void DamageTick();
    // What one tick's hits add up to.
    struct TickHits {
        int32_t uniqueHits = 0;
        engine::Vec2 hitPosition;
        float ignitedPercent = 0;  // of the enemy's health, while the ignited buff runs
        bool anyVulnerable = false;
        bool anyParalysed = false;
    };
    void ArmIgnitedDamageBuff(AirManController& owner);
    void CountMainHit(const EnemyRef& ref, TickHits& hits);
    void HitEnemy(AirManController& owner, BaseEnemyController* enemy, engine::Vec2 source, TickHits& hits);
    void SpreadVulnerability(AirManController& owner);
    void Pull();
    void WrathLightning();
    void Expire();
    void CreateWhirlpool(engine::Vec2 position);
    void BounceOffWall(engine::Collider* wall);
    void ApplyIgnitedMaxHealthDamage(BaseEnemyController* enemy, float percent);
    void ChooseVisual();
    AirManController* Owner() const;
    bool OwnerIsOpponent() const;
    void DropFromRange(const std::vector<EnemyRef>& drop);

    float _moveSpeed = 1.5f;
    float _maxDistance = 5;
    float _damageInterval = 0.5f;
    float _tractionForce = 0.5f;
    engine::Ref<engine::Node> _defaultVisual;
    std::unordered_map<std::string, engine::Ref<engine::Node>> _skinInstanceCache;
    float _baseColliderRadius = 1;
    engine::Ref<UnitController> _unitController;
    engine::Vec2 _moveDirection;
    float _traveledDistance = 0;
    float _lastDamageTime = 0;
    float _damage = 0;
    EUnitRaceType _unitRace = EUnitRaceType::Nature;
    EUnitType _unitType = EUnitType::AirMan;
    // Insertion order matters: the tick's "first" and "last" enemies are taken from it.
    std::vector<EnemyRef> _enemiesInRange;
    bool _isActive = false;
    engine::Ref<DetectionManager> _detectionManager;
    WindCardEffects _cards;
    float _lastWrathLightningTime = 0;
    float _lastWallReflectionTime = 0;
    bool _growthEnabled = false;
    float _growthBonusMultiplier = 0;
    float _growthRate = 0;
    float _growthInterval = 0;
    float _growthTimer = 0;
    float _additionalWindScale = 1;
    bool _isMainProjectile = false;
    int32_t _whirlwindLaunchId = 0;
    bool _thirdHitChipActive = false;
    float _thirdHitChipPercent = 0;
    std::vector<std::pair<EnemyRef, uint32_t>> _hitEnemiesThisCycle;
    std::vector<EnemyRef> _damageSnapshotBuffer;
    std::vector<EnemyRef> _damageRemoveBuffer;
    std::vector<EnemyRef> _tractionSnapshotBuffer;
    std::vector<EnemyRef> _tractionRemoveBuffer;
    int _wallLayer = -1;
};

}  // namespace cb
