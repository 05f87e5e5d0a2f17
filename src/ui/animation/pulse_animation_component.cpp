/*
 * Scales a target up and back down in a looping sequence. Play records the resting scale in
 * _originalScale before anything moves, and every later reset returns to that value. Kill only
 * stops the motion and leaves the scale where it stood, so callers that want the target at rest
 * must set the scale themselves.
 */
#include "ui/animation/pulse_animation_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(PulseAnimationComponent, "target");

constexpr int kEndless = -1;

engine::Node* PulseAnimationComponent::Target() { return target ? target.Get() : GetNode(); }

bool PulseAnimationComponent::IsPulsing() const { return static_cast<bool>(_seq); }

void PulseAnimationComponent::Kill() {
    if (_seq) _seq->Kill();
    _seq = {};
}

void PulseAnimationComponent::Play() {
    engine::Node* node = Target();
    if (!node) return;
    // A pulse cut short leaves the target swollen; its resting scale is the one to start from.
    if (_seq) {
        Kill();
        node->SetLocalScale(_originalScale);
    }
    // Read only after an interrupted pulse has been undone; otherwise repeated calls would make
    // the target grow a little each time.
    _originalScale = node->LocalScale();
    engine::Sequence* pulse = engine::Tweens::MakeSequence(this);
    pulse->Append(
        engine::Tweens::ScaleTo(node, _originalScale * scaleUpMultiplier, upDuration)->SetEase(upEase));
    pulse->Append(engine::Tweens::ScaleTo(node, _originalScale, downDuration)->SetEase(downEase));
    // Each loop ends at rest, so restarting shows no jump. With a resting scale of 2 and the
    // default settings, one loop goes 2 to 2.1 and back in 0.3 s.
    pulse->SetLoops(loopCount < 1 ? kEndless : loopCount, engine::LoopType::Restart);
    if (useUnscaledTime) pulse->SetUnscaled();
    _seq = engine::Ref<engine::Sequence>(pulse);
}

void PulseAnimationComponent::StopAndReset() {
    Kill();
    if (engine::Node* node = Target()) node->SetLocalScale(_originalScale);
}

void PulseAnimationComponent::OnEnable() {
    if (playOnEnable) Play();
}

void PulseAnimationComponent::OnDisable() {
    // Asked before Kill, which clears the sequence this answer depends on.
    bool wasPulsing = IsPulsing();
    Kill();
    if (resetScaleOnDisable && wasPulsing)
        if (engine::Node* node = Target()) node->SetLocalScale(_originalScale);
}

}  // namespace cb
