// The band of air that runs ahead of a delayed wind: it shoots along the hero's aim at ten times
// the wind's speed, stops at the wind's distance and holds there. While it lasts, the enemies in its
// band on its own side are marked, and a marked snake segment takes more from every hit.
#pragma once
#include <vector>

#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class TrailRenderer;
}

namespace cb {

class AirManController;
class BaseEnemyController;
class DetectionManager;

class AirManJetStream : public PooledObject<AirManJetStream> {
public:
    static constexpr float BaseTrailWidth = 1.0f;
    static constexpr int MaxTrailPoints = 50;
    static constexpr float JetStreamDamageInterval = 1.0f;
    static constexpr float kMinimumMark = 0.1f;

    engine::Ref<engine::TrailRenderer> _trailRenderer;
    engine::Ref<engine::Node> _trailObject;
    FIELDS(_trailRenderer, _trailObject)

    AirManJetStream() = default;
    AirManJetStream(const AirManJetStream& other)
        : PooledObject<AirManJetStream>(other),
          _trailRenderer(other._trailRenderer),
          _trailObject(other._trailObject) {}

    void Launch(engine::Vec2 startPos, engine::Vec2 direction, float moveSpeed, float maxDistance,
                float jetStreamForce, float jetStreamForceMultiplier, float jetStreamWidthMultiplier,
                float holdDuration, AirManController* owner);
    bool IsActive() const { return _isActive; }
    // Whether a point lies in the band the stream has drawn so far.
    bool IsInsideBand(engine::Vec2 point) const;

    void OnSpawn() override;
    void OnDespawn() override;

private:
    using EnemyRef = engine::Ref<BaseEnemyController>;
    void Awake() override;
    void Update() override;
    void RefreshMarks();
    void ClearMarks();
    void Deactivate();

    float _moveSpeed = 0;
    float _maxDistance = 0;
    engine::Vec2 _moveDirection;
    float _traveledDistance = 0;
    bool _isActive = false;
    float _jetStreamForce = 0;
    float _jetStreamForceMultiplier = 1;
    float _jetStreamWidthMultiplier = 1;
    std::vector<engine::Vec2> _trailPoints;
    // Each with the life it was marked in: a pooled enemy back in play is not ours to clear.
    std::vector<std::pair<EnemyRef, uint32_t>> _jetStreamAffectedEnemies;
    std::vector<EnemyRef> _detectedBuffer;
    float _lastJetStreamDamageTime = 0;
    bool _isHolding = false;
    float _holdStartTime = 0;
    float _holdDuration = 0;
    engine::Ref<DetectionManager> _detectionManager;
    engine::Ref<AirManController> _owner;
    bool _ownerIsOpponent = false;
};

}  // namespace cb
