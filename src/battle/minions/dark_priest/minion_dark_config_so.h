// The tunable settings shared by the traps of one DarkPriest: when a trap arms and how often it
// looks, where traps may be laid, how a trap flies and how large it is, the split and the jump of a
// follow-up trap, and the debug colours handed to every trap.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/records/fields.h"
#include "engine/render/color_gradient.h"

namespace cb {

class MinionDarkConfigSO {
public:
    static constexpr std::string_view kPath = "ScriptableObjects/Minions/MinionDarkConfig";

    float _activationDelay = 1;
    float _detectionPollInterval = 0.05f;
    float _spawnAreaMinDistance = 0.3f;
    float _spawnNearEnemyRadius = 1;
    float _minY = -2;
    float _minX = -2.9f;
    float _maxX = 2.9f;
    std::string _trapPrefab;  // the template the trap pool is built from
    float _trapMoveSpeed = 6;
    float _collisionThreshold = 0.5f;
    engine::FloatCurve _transitionArcCurve;
    float _transitionEffectDuration = 1;
    float _apostleMinTransitionDistance = 1.5f;
    int _splitCount = 4;
    float _splitChildScale = 0.5f;
    bool _drawGizmos = false;
    engine::Color _detectionColor{1, 0.6f, 0, 0.3f};
    engine::Color _explosionColor{1, 0, 0, 0.3f};
    FIELDS(_activationDelay, _detectionPollInterval, _spawnAreaMinDistance, _spawnNearEnemyRadius, _minY,
           _minX, _maxX, _trapPrefab, _trapMoveSpeed, _collisionThreshold, _transitionArcCurve,
           _transitionEffectDuration, _apostleMinTransitionDistance, _splitCount, _splitChildScale,
           _drawGizmos, _detectionColor, _explosionColor)

    float ActivationDelay() const { return _activationDelay; }
    float DetectionPollInterval() const { return _detectionPollInterval; }
    float SpawnAreaMinDistance() const { return _spawnAreaMinDistance; }
    float SpawnNearEnemyRadius() const { return _spawnNearEnemyRadius; }
    float MinY() const { return _minY; }
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }
    const std::string& TrapPrefab() const { return _trapPrefab; }
    float TrapMoveSpeed() const { return _trapMoveSpeed; }
    float CollisionThreshold() const { return _collisionThreshold; }
    const engine::FloatCurve& TransitionArcCurve() const { return _transitionArcCurve; }
    float TransitionEffectDuration() const { return _transitionEffectDuration; }
    float ApostleMinTransitionDistance() const { return _apostleMinTransitionDistance; }
    int SplitCount() const { return _splitCount; }
    float SplitChildScale() const { return _splitChildScale; }
    bool DrawGizmos() const { return _drawGizmos; }
    engine::Color DetectionColor() const { return _detectionColor; }
    engine::Color ExplosionColor() const { return _explosionColor; }
};

}  // namespace cb
