// A straight laser of the Dragoon's skin skill: drawn at once from the Dragoon's start point to the
// first wall, it hits every enemy on its line once, holds, fades out and goes back to its pool.
// Its tuning row says how often and how many lasers the skill fires.
#pragma once
#include <array>
#include <string>

#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween.h"

namespace cb {

class DragoonController;

struct DragoonPenetratingLaserConfigSO {
    int32_t _hitRequired = 3;
    float _blinkDuration = 0.15f;
    float _fadeOutDuration = 0.15f;
    float _baseLineLength = 10;
    float _damageMultiplier = 1;
    float _laserWidth = 0.4f;
    float _maxLaserDistance = 100;
    bool _allowSameTarget = false;
    float _fallbackAngleStep = 15;
    std::string _laserTemplate;  // the laser's object template by path
    FIELDS(_hitRequired, _blinkDuration, _fadeOutDuration, _baseLineLength, _damageMultiplier, _laserWidth,
           _maxLaserDistance, _allowSameTarget, _fallbackAngleStep, _laserTemplate)

    int32_t HitRequired() const { return _hitRequired; }
    float DamageMultiplier() const { return _damageMultiplier; }
    float LaserWidth() const { return _laserWidth; }
};

class PenetratingLaserController : public PooledObject<PenetratingLaserController> {
public:
    static constexpr size_t kOverlapBufferSize = 64;
    static constexpr std::string_view kConfigPath = "CustomSO/SkinSkillConfig/DragoonPenetratingLaserConfig";

    engine::Ref<engine::LineRenderer> _lineRenderer;
    FIELDS(_lineRenderer)

    void Initialize(engine::Vec2 startPoint, engine::Vec2 endPoint,
                    const DragoonPenetratingLaserConfigSO& config, DragoonController* owner);
    void OnSpawn() override;
    void OnDespawn() override;

    float Opacity() const { return _opacity; }

private:
    void Awake() override;
    void OnDisable() override;
    void DealDamageOnce();
    void StartHoldAndFade();
    void SetOpacity(float alpha);
    void FinishAndReturn();

    std::optional<DragoonPenetratingLaserConfigSO> _config;
    engine::Ref<DragoonController> _owner;
    engine::Vec2 _startPoint;
    engine::Vec2 _endPoint;
    engine::Ref<engine::Tween> _lifetimeSequence;
    bool _isReturning = false;
    float _opacity = 1;
    engine::LayerMask _enemyLayerMask;
};

}  // namespace cb
