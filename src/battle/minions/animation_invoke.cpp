#include "battle/minions/animation_invoke.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(AnimationInvoke);

namespace {
constexpr const char* kInvokeEvent = "Invoke";
}

// A clip calls a method by naming it in an event: the relay listens to the animator beside it.
void AnimationInvoke::Awake() {
    if (auto* animator = GetNode()->GetComponent<engine::Animator>())
        animator->onEvent.Connect(this, [this](const engine::AnimationEvent& event) {
            if (event.name == kInvokeEvent) Invoke();
        });
}

void AnimationInvoke::OnDestroy() { onAnimationInvoke.Clear(); }

}  // namespace cb
