// A relay for an animation clip's key frame: the clip's event calls Invoke, and a screen that
// subscribed learns that the animation reached that point.
#pragma once
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace cb {

class AnimationInvoke : public engine::Component {
public:
    engine::Signal<> onAnimationInvoke;

    void Invoke() { onAnimationInvoke.Emit(); }

private:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cb
