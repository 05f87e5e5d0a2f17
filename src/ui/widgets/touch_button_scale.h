// Press feedback: the button shrinks a little while held and springs back when let go (also when
// the finger slides off it). Runs on real time, so it answers while the game is paused.
#pragma once
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {
class Button;
class Tween;
}  // namespace engine

namespace cb {

class TouchButtonScale : public engine::Component {
public:
    float _pressedScale = 0.9f;
    float _animationDuration = 0.1f;
    engine::Ease _pressEase = engine::Ease::OutQuad;
    engine::Ease _releaseEase = engine::Ease::OutBounce;
    engine::Ref<engine::Button> _button;  // the button on this node when left empty
    FIELDS(_pressedScale, _animationDuration, _button)

    void SetAnimationSettings(float pressedScale, float duration, engine::Ease pressEase,
                              engine::Ease releaseEase);
    void ResetScale();
    bool IsPressed() const { return _isPressed; }

    // The pointer's part, as the button reports it.
    void OnPointerDown();
    void OnPointerUp();

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void PlayTo(engine::Vec2 scale, float duration, engine::Ease ease);

    engine::Vec2 _originalScale{1, 1};
    engine::Ref<engine::Tween> _scaleSequence;
    bool _isPressed = false;
    bool _buttonWasPressed = false;
};

}  // namespace cb
