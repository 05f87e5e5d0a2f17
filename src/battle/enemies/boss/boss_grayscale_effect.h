// Fades the battle's picture to grey for a boss's moments, while the objects marked to keep their
// colours (the boss) stay as they are. It sits on the battle camera; the camera's grey pass draws
// it. Switched on and off, with a fade in real time, through EnableEffect and DisableEffect.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
class Tween;
}  // namespace engine

namespace cb {

class BossGrayscaleEffect : public engine::Component {
public:
    // What draws the effect: the camera's grey pass and the blend it was last given.
    struct GrayscaleMaterial {
        engine::Ref<engine::Camera> camera;
        float blend = 0;
    };

    // The camera's grey pass stands for the grayscale shader of this name.
    static constexpr const char* kShaderName = "Hidden/StencilGrayscale";

    static BossGrayscaleEffect* Instance();
    static void SetInstance(BossGrayscaleEffect* effect);

    void EnableEffect(float fadeDuration);
    void DisableEffect(float fadeDuration);

    // Marks every drawable under `root` to keep (or lose) its colours while the picture is grey.
    static void KeepColours(engine::Node* root, bool keep);

    bool IsActive() const { return _isActive; }
    float Blend() const { return _blend; }
    bool HasMaterial() const { return _grayscaleMaterial.has_value(); }

    std::optional<GrayscaleMaterial> _grayscaleMaterial;

private:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The per-frame image hook: hands the blend to the camera, or the picture through unchanged.
    void RenderImage();
    void KillBlendTween();
    void TweenBlendTo(float end, float seconds, bool switchOffAtEnd);

    bool _isActive = false;
    float _blend = 0;
    engine::Ref<engine::Tween> _blendTweener;
};

}  // namespace cb
