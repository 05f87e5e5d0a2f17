/*
 * Keeps one blend value between colour and grey and hands it to the camera on each late update.
 * EnableEffect and DisableEffect set that value at once or start a tween on it; RenderImage is the
 * step that passes it on to the camera. The active flag stays up during a fade-out and drops when
 * the tween completes. Awake lets one instance live and ties it to the camera on its own node;
 * without a camera the fades still run but nothing is drawn.
 */
#include "battle/enemies/boss/boss_grayscale_effect.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(BossGrayscaleEffect);

namespace {
// The one live effect; a handle, so a destroyed camera leaves none behind.
engine::Ref<BossGrayscaleEffect>& LiveInstance() {
    static engine::Ref<BossGrayscaleEffect> instance;
    return instance;
}
}  // namespace

BossGrayscaleEffect* BossGrayscaleEffect::Instance() { return LiveInstance().Get(); }
void BossGrayscaleEffect::SetInstance(BossGrayscaleEffect* effect) {
    LiveInstance() = engine::Ref<BossGrayscaleEffect>(effect);
}

void BossGrayscaleEffect::Awake() {
    // A second effect removes itself and leaves the first registered; OnDestroy compares the
    // instance with itself for the same reason.
    if (BossGrayscaleEffect* other = Instance(); other && other != this) {
        Destroy();
        return;
    }
    SetInstance(this);
    if (_grayscaleMaterial) return;
    // The grey pass belongs to the camera that this effect sits on.
    auto* camera = GetNode()->GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warn("{}: no \"{}\" on this object; the picture stays in colour", GetNode()->Name(),
                          kShaderName);
        return;
    }
    _grayscaleMaterial = GrayscaleMaterial{engine::Ref<engine::Camera>(camera), 0};
}

void BossGrayscaleEffect::OnDestroy() {
    KillBlendTween();
    // The camera may outlive the effect, and nobody would then lower its blend, so the picture is
    // set back to colour here.
    if (_grayscaleMaterial)
        if (engine::Camera* camera = _grayscaleMaterial->camera.Get()) camera->greyBlend = 0;
    if (Instance() == this) SetInstance(nullptr);
}

void BossGrayscaleEffect::EnableEffect(float fadeDuration) {
    _isActive = true;
    // Ends a fade under way, so that two tweens do not write the same value. The new one starts
    // from the blend reached: stopped at 0.4, it goes from 0.4 to 1 over the full duration.
    KillBlendTween();
    if (fadeDuration <= 0) {
        _blend = 1;
        return;
    }
    TweenBlendTo(1, fadeDuration, false);
}

void BossGrayscaleEffect::DisableEffect(float fadeDuration) {
    KillBlendTween();
    if (fadeDuration <= 0) {
        _blend = 0;
        _isActive = false;
        return;
    }
    // The effect stays active while it fades; clearing the flag now would make RenderImage send 0
    // at once and cut the fade short.
    TweenBlendTo(0, fadeDuration, true);
}

void BossGrayscaleEffect::TweenBlendTo(float end, float seconds, bool switchOffAtEnd) {
    engine::Tween* tween = engine::Tweens::To<float>(
        this, [this] { return _blend; }, [this](const float& value) { _blend = value; }, end, seconds);
    // Unscaled time keeps the fade going when the game is slowed or paused.
    tween->SetUnscaled(true)->SetEase(engine::Ease::Linear);
    if (switchOffAtEnd) tween->OnComplete(this, [this] { _isActive = false; });
    _blendTweener = engine::Ref<engine::Tween>(tween);
}

void BossGrayscaleEffect::KillBlendTween() {
    if (engine::Tween* tween = _blendTweener.Get()) tween->Kill();
    _blendTweener.Reset();
}

void BossGrayscaleEffect::LateUpdate() { RenderImage(); }

void BossGrayscaleEffect::RenderImage() {
    if (!_grayscaleMaterial) return;
    engine::Camera* camera = _grayscaleMaterial->camera.Get();
    if (!camera) return;
    // Off, or faded out: the picture goes through unchanged.
    const bool draws = _isActive && _blend > 0;
    // Caps the value at 1 and sends 0 when off, so the camera does not keep an old blend.
    _grayscaleMaterial->blend = draws ? std::min(_blend, 1.0f) : 0;
    camera->greyBlend = _grayscaleMaterial->blend;
}

void BossGrayscaleEffect::KeepColours(engine::Node* root, bool keep) {
    if (!root) return;
    std::vector<engine::Drawable*> drawables;
    root->GetComponentsInChildren<engine::Drawable>(drawables, true);
    for (engine::Drawable* drawable : drawables) drawable->keepsColour = keep;
}

}  // namespace cb
