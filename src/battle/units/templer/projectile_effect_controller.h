// The pooled travelling look that the Stormcaller hangs on its phantom and mini storms: it rides its
// storm, is left behind to fade where the storm strikes (a fresh one takes its place), and fades out
// when its storm ends.
#pragma once
#include <vector>

#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace engine {
class TrailRenderer;
}

namespace cb {

CB_ENUM(EProjectileEffectType, int32_t, Normal = 0, Phantom = 1, MiniStorm = 2)

class ProjectileEffectController : public PooledObject<ProjectileEffectController> {
public:
    float _fadeOutDuration = 0.3f;
    float _trailTime = 0.2f;
    float _trailWidth = 0.35f;
    engine::Color _trailColor = engine::Color::White();
    FIELDS(_fadeOutDuration, _trailTime, _trailWidth, _trailColor)

    ProjectileEffectController() = default;
    ProjectileEffectController(const ProjectileEffectController& other)
        : PooledObject<ProjectileEffectController>(other),
          _fadeOutDuration(other._fadeOutDuration),
          _trailTime(other._trailTime),
          _trailWidth(other._trailWidth),
          _trailColor(other._trailColor) {}

    void Initialize(EProjectileEffectType effectType);
    // Leaves the storm where it stands and goes back to its pool once the fade is over.
    void StartFadeOut(float duration);
    void ClearTrails();

    EProjectileEffectType EffectType() const { return _effectType; }
    bool IsFadingOut() const { return _isFadingOut; }
    bool IsFollowingProjectile() const { return _isFollowingProjectile; }

    void OnSpawn() override {}
    void OnDespawn() override;

private:
    void Awake() override;
    void Update() override;

    EProjectileEffectType _effectType = EProjectileEffectType::Normal;
    bool _isFadingOut = false;
    bool _isFollowingProjectile = true;
    float _fadeStartTime = 0;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
};

}  // namespace cb
