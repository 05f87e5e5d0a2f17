// The battle's registry of the enemies that the player's side may target, and the one place where
// units, projectiles, minions and bunker skills ask which enemy to hit. Queries measured from the
// bunker use distances cached for a tenth of a second and a bunker position read by the
// maintenance pass, so a new enemy is out of them for its first 0.1 s; ties go to the enemy
// registered first.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/enemies/enemy_roll.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"

namespace cb {

class BaseEnemyController;
class BaseSystemManager;

class DetectionManager : public BaseManager {
public:
    using EnemyRef = engine::Ref<BaseEnemyController>;
    using EnemyList = std::vector<EnemyRef>;

    static constexpr float DETECTION_UPDATE_INTERVAL = 0.1f;
    static constexpr float DISTANCE_CACHE_INTERVAL = 0.1f;
    static constexpr float kFarAway = std::numeric_limits<float>::max();
    static constexpr float kDefaultDetectionRange = 20;

    struct DistanceCacheData {
        float distance = kFarAway;
        float lastUpdateTime = 0;
    };

    std::string gameSceneName = "GameScene";
    engine::Vec2 BasePosition{};
    float MaxDetectionRange = 0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void RegisterEnemy(BaseEnemyController* enemy);
    void UnregisterEnemy(BaseEnemyController* enemy);
    void UpdateMaxDetectionRange(float unitRange);

    EnemyList DetectedEnemies();
    void GetDetectedEnemiesNonAlloc(EnemyList* buffer);
    // A new value whenever an enemy joins or leaves the registry: a copy of it taken at one value
    // is the registry as long as the value stands.
    uint64_t RegistryVersion() const { return _registryVersion; }
    EnemyList GetDetectedEnemiesSnapshot(bool canDetectStealth);

    float GetDistanceToBase(BaseEnemyController* enemy);
    EnemyList GetEnemiesInRange(float range);
    EnemyList GetEnemiesInRange(float range, bool canDetectStealth, bool opponentField);
    bool HasAnyEnemyInRange(float range, bool canDetectStealth, bool opponentField);
    EnemyRef GetNearestEnemy(float maxRange, bool canDetectStealth, bool opponentField);
    EnemyRef GetPriorityTarget(float maxRange, bool canDetectStealth, bool enablePriorityTarget,
                               bool opponentField);
    EnemyRef GetNearestEnemy(float maxRange, bool canDetectStealth, engine::Vec2 originPosition,
                             bool opponentField);
    EnemyRef GetPriorityTarget(float maxRange, bool canDetectStealth, bool enablePriorityTarget,
                               engine::Vec2 originPosition, bool opponentField);
    EnemyRef GetNearestEnemyFromPosition(engine::Vec2 position, float maxRange, bool canDetectStealth,
                                         std::optional<bool> opponentField = {});
    EnemyList GetEnemiesInRangeFromPosition(engine::Vec2 position, float maxRange, bool canDetectStealth,
                                            std::optional<bool> opponentField = {});
    void GetEnemiesInRangeFromPositionNonAlloc(engine::Vec2 position, float maxRange, bool canDetectStealth,
                                               bool opponentField, EnemyList* buffer);
    EnemyList GetAliveEnemiesByField(bool opponentField);
    void GetAliveEnemiesByFieldNonAlloc(bool opponentField, EnemyList* buffer);
    void GetDetectedEnemiesByFieldNonAlloc(bool canDetectStealth, bool opponentField, EnemyList* buffer);

    size_t RegisteredCount() const { return _detectedEnemies.Size(); }
    size_t PendingCount() const { return _pendingRegistration.size(); }
    size_t MeasuredCount() const { return _enemyDistanceCache.size(); }  // enemies with a kept distance

    static bool PassesTargetTest(const BaseEnemyController* enemy);
    static bool IsBossEnemy(const BaseEnemyController* enemy);
    static bool IsEliteEnemy(const BaseEnemyController* enemy);

private:
    void Update() override;
    void UpdateDetection();
    void RetryPendingRegistrations();
    void UpdateBasePosition();
    void CleanupInvalidEnemies();
    void CleanupDistanceCache();
    void EnsurePartition();
    void EnsureSnapshot();
    void RegistryChanged();
    const EnemyList& Field(bool opponentField);
    const EnemyList& Field(std::optional<bool> opponentField);
    void ScanEnemiesInRange(const EnemyList& source, engine::Vec2 position, float maxRangeSqr,
                            bool canDetectStealth, EnemyList* buffer) const;
    template <typename Pick>
    EnemyRef ChooseFromBase(float maxRange, bool canDetectStealth, bool opponentField, Pick pick);
    void InitializeDetectionSystem();
    float GetBaseDetectionRange() const;

    EnemyRoll _detectedEnemies;  // in the order of registration
    EnemyList _detectedEnemiesSnapshot;
    std::vector<EnemyRef> _pendingRegistration;  // a set kept in insertion order
    EnemyList _pendingRetryBuffer;
    bool _isSnapshotDirty = true;
    EnemyList _aliveMyField;
    EnemyList _aliveOppField;
    bool _partitionDirty = true;
    uint64_t _registryVersion = 0;
    std::unordered_map<const BaseEnemyController*, DistanceCacheData> _enemyDistanceCache;
    // Whether the cache may hold an enemy that the registry does not: set when the registry
    // changes or the cache takes a new key outside registration, cleared by the clean-up.
    bool _distanceCacheMayHoldStrays = false;
    std::vector<const BaseEnemyController*> _keysToRemove;
    std::vector<const BaseEnemyController*> _registeredScratch;  // the registry, sorted, for the clean-up
    float _lastDetectionUpdate = 0;
    engine::Ref<BaseSystemManager> _baseSystemManager;
};

// Circle overlaps on the enemies' physics layer, for projectiles and area attacks.
class PhysicsQueryUtil {
public:
    // The mask of the layer "Enemy", kept once the layer exists; 0 before.
    static int EnemyLayerMask();
    // The colliders within the circle, in `buffer`; returns their count.
    static int OverlapCircle(engine::Vec2 center, float radius, int layerMask,
                             std::vector<engine::ColliderId>& buffer);
    static void ResetCache();
};

// Swept hit tests for projectiles that move farther than their radius in one frame.
class ProjectileCollisionHelper {
public:
    static bool NeedsSweepCheck(engine::Vec2 previousPosition, engine::Vec2 currentPosition,
                                float collisionRadius);
    static bool DidPassThrough(engine::Vec2 previousPosition, engine::Vec2 currentPosition,
                               engine::Vec2 targetPosition, float collisionRadius);
};

}  // namespace cb
