/*
 * Fades and scales a node in or out through a single current sequence. ShowAsync and HideAsync
 * both get theirs from NewSequence, which kills the one before it, so a show and a hide never
 * drive the node together. After its wait each clears _sequence only if it still holds its own.
 * Whether the panel is already hidden is read from the live alpha and scale, not from a flag.
 */
#include "ui/animation/popup_animation_btt_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(PopupAnimationBTTComponent, "_canvasGroup", "_rectTransform");

namespace {
constexpr float kSameScale = 1e-10f;
}

void PopupAnimationBTTComponent::Awake() {
    if (!_canvasGroup) {
        auto* group = GetNode()->GetOrAddComponent<engine::UiGroup>();
        _canvasGroup = engine::Ref<engine::UiGroup>(group);
    }
    // Looked up but not added, unlike the group: a node without a rect transform only fades,
    // because the scale steps check this reference.
    if (!_rectTransform)
        _rectTransform = engine::Ref<engine::RectTransform>(GetNode()->GetComponent<engine::RectTransform>());
}

void PopupAnimationBTTComponent::OnDestroy() {
    KillAnimation();
    // Tweens held against the group or the node are stopped as well, since both are animated here
    // and neither may be touched after the component goes.
    if (_canvasGroup) engine::Tweens::Kill(_canvasGroup.Get());
    engine::Tweens::Kill(GetNode());
}

void PopupAnimationBTTComponent::KillAnimation() {
    if (_sequence) _sequence->Kill();
    _sequence = {};
}

bool PopupAnimationBTTComponent::IsAnimating() const { return static_cast<bool>(_sequence); }

engine::Sequence* PopupAnimationBTTComponent::NewSequence() {
    if (_sequence) _sequence->Kill();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(useUnscaledTime);
    _sequence = engine::Ref<engine::Sequence>(sequence);
    return sequence;
}

engine::Task<> PopupAnimationBTTComponent::ShowAsync() {
    // Activating starts a show of its own; this one then replaces it.
    if (setActiveOnShow) GetNode()->SetActive(true);
    engine::Sequence* show = NewSequence();
    // The start values are set after activation, so they hold for this show whatever the panel
    // looked like before. A show that interrupts a hide therefore starts again from zero opacity.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    const bool scale = _rectTransform && animateScaleOnShow;
    if (scale) GetNode()->SetLocalScale(showFromScale);
    if (_canvasGroup)
        show->Append(UiTweens::GroupAlpha(_canvasGroup.Get(), 1, showDuration)->SetEase(showEase));
    if (scale) show->Join(engine::Tweens::ScaleTo(GetNode(), showToScale, showDuration)->SetEase(showEase));
    engine::Ref<engine::Sequence> mine(show);
    co_await show->AsTask();
    // A newer show or hide may have taken over during the wait; its sequence must stay registered.
    if (_sequence == mine) _sequence = {};
}

// The scale counts only if hiding animates it. With the default end scale of 0, a faded panel at
// scale 0.001 is not hidden yet: 0.000002 is above the threshold. Without a rect transform the
// scale can't be animated, so the answer is no and the hide runs its full time.
bool PopupAnimationBTTComponent::IsHidden() const {
    const bool faded = !_canvasGroup || _canvasGroup->alpha <= 0;
    if (!faded) return false;
    if (!animateScaleOnHide) return true;
    if (!_rectTransform) return false;
    engine::Vec2 d = GetNode()->LocalScale() - hideToScale;
    return d.x * d.x + d.y * d.y < kSameScale;
}

engine::Task<> PopupAnimationBTTComponent::HideAsync() {
    if (IsHidden()) {
        if (setInactiveOnHide) GetNode()->SetActive(false);
        co_return;
    }
    engine::Sequence* hide = NewSequence();
    if (_canvasGroup) {
        hide->Append(UiTweens::GroupAlpha(_canvasGroup.Get(), 0, hideDuration)->SetEase(hideEase));
    } else {
        // With no group to fade, an empty interval keeps the hide's length and gives the scale
        // something to join.
        hide->AppendInterval(hideDuration);
    }
    if (_rectTransform && animateScaleOnHide)
        hide->Join(engine::Tweens::ScaleTo(GetNode(), hideToScale, hideDuration)->SetEase(hideEase));
    engine::Ref<engine::Sequence> mine(hide);
    // Whoever awaits the hide may see the panel destroyed meanwhile, so the members are used again
    // only after this reference is checked.
    engine::Ref<PopupAnimationBTTComponent> self(this);
    co_await hide->AsTask();
    if (!self) co_return;
    if (_sequence == mine) _sequence = {};
    if (setInactiveOnHide) GetNode()->SetActive(false);
}

void PopupAnimationBTTComponent::ShowImmediate() {
    if (_sequence) _sequence->Kill();
    if (setActiveOnShow) GetNode()->SetActive(true);
    if (_canvasGroup) _canvasGroup->alpha = 1;
    if (_rectTransform && animateScaleOnShow) GetNode()->SetLocalScale(showToScale);
}

void PopupAnimationBTTComponent::HideImmediate() {
    if (_sequence) _sequence->Kill();
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (_rectTransform && animateScaleOnHide) GetNode()->SetLocalScale(hideToScale);
    if (setInactiveOnHide) GetNode()->SetActive(false);
}

}  // namespace cb
