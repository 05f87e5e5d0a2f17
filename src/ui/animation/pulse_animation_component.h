// Makes a target briefly swell and shrink back, once, a few times or endlessly. A pulse started
// while one runs starts from the resting scale, never from the swollen one.
#pragma once
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {
class Node;
class Sequence;
}  // namespace engine

namespace cb {

class PulseAnimationComponent : public engine::Component {
public:
    engine::Ref<engine::Node> target;  // this node when left empty
    float scaleUpMultiplier = 1.05f;
    float upDuration = 0.15f;
    float downDuration = 0.15f;
    int loopCount = 1;  // below 1: endless
    bool playOnEnable = true;
    bool resetScaleOnDisable = true;
    engine::Ease upEase = engine::Ease::OutQuad;
    engine::Ease downEase = engine::Ease::InQuad;
    bool useUnscaledTime = true;
    FIELDS(target, scaleUpMultiplier, upDuration, downDuration, loopCount, playOnEnable, resetScaleOnDisable,
           useUnscaledTime)

    void Play();
    void StopAndReset();
    bool IsPulsing() const;
    engine::Vec2 RestingScale() const { return _originalScale; }

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::Node* Target();
    void Kill();

    engine::Ref<engine::Sequence> _seq;
    engine::Vec2 _originalScale{1, 1};
};

}  // namespace cb
