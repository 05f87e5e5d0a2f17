/*
 * Sits idle while attached to a storm, then times a fade and gives itself back to the pool. Awake
 * gathers and styles the trails once, Initialize clears the fade state for a new use, and
 * StartFadeOut starts the clock that Update watches.
 */
#include "battle/units/templer/projectile_effect_controller.h"

#include "battle/flow/field/game_clock.h"
#include "battle/units/family/trail_look.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ProjectileEffectController);

void ProjectileEffectController::Awake() {
    PooledObject::Awake();
    CollectTrails(*GetNode(), _trailRenderers);
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(_trailRenderers);
}

void ProjectileEffectController::Initialize(EProjectileEffectType effectType) {
    _effectType = effectType;
    _isFadingOut = false;
    _isFollowingProjectile = true;
}

void ProjectileEffectController::StartFadeOut(float duration) {
    if (_isFadingOut) return;
    _fadeOutDuration = duration;
    _fadeStartTime = Now();
    _isFadingOut = true;
    _isFollowingProjectile = false;
    // Without a parent the node stays behind when the storm flies on or goes back to its own pool.
    GetNode()->SetParent(nullptr, true);
}

void ProjectileEffectController::Update() {
    if (!_isFadingOut) return;
    const float elapsed = Now() - _fadeStartTime;
    // A duration of zero or less skips the division and releases at the next Update.
    if (_fadeOutDuration > 0 && elapsed / _fadeOutDuration < 1) return;
    _isFadingOut = false;
    ReleasePool();
}

void ProjectileEffectController::ClearTrails() {
    for (auto& trail : _trailRenderers)
        if (trail) trail->Clear();
}

void ProjectileEffectController::OnDespawn() { ClearTrails(); }

}  // namespace cb
