/*
 * Drives one property of a node from a single progress value between 0 and 1. Awake records the
 * rest state, Run tweens the progress, and Apply turns it into a position, scale, opacity or
 * rotation measured from that rest state. The public DO methods differ only in where they set the
 * progress and which end they run to. Because Apply computes from rest and never from the current
 * value, repeated or reversed plays do not drift.
 */
#include "ui/animation/tween_animation.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace cb {

REGISTER_COMPONENT(TweenAnimation);

void TweenAnimation::Awake() {
    engine::Node* node = GetNode();
    // Must match the choice in Apply: anchored position with a rect transform, local position
    // without one.
    if (auto* rect = node->GetComponent<engine::RectTransform>()) {
        _restPosition = rect->AnchoredPosition();
    } else {
        _restPosition = node->LocalPosition();
    }
    _restScale = node->LocalScale();
    _restRotation = node->LocalRotation();
    if (auto* group = node->GetComponent<engine::UiGroup>()) {
        _restAlpha = group->alpha;
    } else if (auto* graphic = node->GetComponent<engine::Graphic>()) {
        _restAlpha = graphic->color.a;
    }
}

void TweenAnimation::OnEnable() {
    // Run sets _played, so a play started by other code before the first showing counts too.
    if (autoPlay && (!_played || replayOnShow)) DORestart();
}

void TweenAnimation::OnDestroy() { Kill(); }

bool TweenAnimation::IsPlaying() const { return _tween && _tween->IsPlaying(); }

void TweenAnimation::Kill() {
    if (_tween) _tween->Kill();
    _tween = {};
}

void TweenAnimation::Apply() {
    engine::Node* node = GetNode();
    const float p = _progress;
    switch (kind) {
        case TweenAnimationKind::Move: {
            const engine::Vec2 at = _restPosition + to * p;
            if (auto* rect = node->GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition(at);
            } else {
                node->SetLocalPosition(at);
            }
            break;
        }
        case TweenAnimationKind::Scale:
            // At progress 0 the factor is 1, at progress 1 it is `to`. A rest scale of 2 with `to`
            // 1.1 stands at 2.1 halfway.
            node->SetLocalScale({_restScale.x * (1 + (to.x - 1) * p), _restScale.y * (1 + (to.y - 1) * p)});
            break;
        case TweenAnimationKind::Fade: {
            // The end opacity is absolute, not a multiple of rest: from 0.8 to 0.2, halfway is
            // 0.5.
            const float alpha = _restAlpha + (to.x - _restAlpha) * p;
            if (auto* group = node->GetComponent<engine::UiGroup>()) {
                group->alpha = alpha;
            } else if (auto* graphic = node->GetComponent<engine::Graphic>()) {
                graphic->color.a = alpha;
            }
            break;
        }
        case TweenAnimationKind::Rotate:
            node->SetLocalRotation(_restRotation + to.x * engine::kRadiansPerDegree * p);
            break;
    }
}

void TweenAnimation::Run(float target, bool fromStart) {
    Kill();
    _played = true;
    // Time shrinks with the distance left, which keeps the pace. With a duration of 2 s, running
    // back from progress 0.25 takes 0.5 s and running forward from there 1.5 s.
    const float span = std::abs(target - _progress) * duration;
    engine::Tween* tween = engine::Tweens::To<float>(
        this, [this] { return _progress; },
        [this](const float& p) {
            _progress = p;
            Apply();
        },
        target, span);
    // A curve name that can't be parsed falls back to OutQuad.
    tween->SetEase(engine::ParseEase(ease).value_or(engine::Ease::OutQuad));
    if (unscaledTime) tween->SetUnscaled();
    // The delay and the loops belong to a play from the start; a resumed or reversed run is one pass.
    if (fromStart) {
        if (delay > 0) tween->SetDelay(delay);
        // With yoyo an even count ends back at rest: two loops go 0 to 1 to 0.
        if (loops != 1) tween->SetLoops(loops, yoyo ? engine::LoopType::Yoyo : engine::LoopType::Restart);
    }
    _tween = engine::Ref<engine::Tween>(tween);
}

void TweenAnimation::DORestart() {
    Kill();
    _progress = 0;
    Apply();
    Run(1, true);
}

// A tween still held is resumed where it paused. Otherwise a new run covers what is left, with
// delay and loops only if nothing has played before.
void TweenAnimation::DOPlay() {
    if (_tween) {
        _tween->Play();
    } else if (_progress < 1) {
        Run(1, !_played);
    }
}

void TweenAnimation::DOPlayForward() {
    if (_progress < 1) Run(1, false);
}

void TweenAnimation::DOPlayBackwards() {
    if (_progress > 0) Run(0, false);
}

void TweenAnimation::DORewind() {
    Kill();
    _progress = 0;
    Apply();
}

void TweenAnimation::DOPause() {
    if (_tween) _tween->Pause();
}

void TweenAnimation::DOTogglePause() {
    if (!_tween) return;
    if (_tween->IsPlaying()) {
        _tween->Pause();
    } else {
        _tween->Play();
    }
}

void TweenAnimation::DOComplete() {
    // Stopped first, or the running tween would overwrite the end state on its next step.
    Kill();
    _progress = 1;
    Apply();
}

}  // namespace cb
