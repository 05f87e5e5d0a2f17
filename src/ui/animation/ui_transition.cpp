/*
 * Fades one image between two colours with a tween held in `_fade`. Play picks the colour pair
 * from the transition type; Fade ends the running tween, sets the start colour and tweens to the
 * end one. The caller's callback runs on completion, or at once when there is no image or no fade
 * to play.
 */
#include "ui/animation/ui_transition.h"

#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(UITransition);

void UITransition::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Loading;
    uiOptions.isDestroyOnHide = false;
}

void UITransition::Play(UITransitionType type, std::function<void()> onComplete, float duration,
                        bool keepAlive) {
    switch (type) {
        case UITransitionType::FadeIn:
            Fade(fadeOutColor, fadeInColor, std::move(onComplete), duration, keepAlive);
            return;
        case UITransitionType::FadeOut:
            Fade(fadeInColor, fadeOutColor, std::move(onComplete), duration, keepAlive);
            return;
        default:
            if (onComplete) onComplete();
            return;
    }
}

bool UITransition::IsFading() const { return _fade && _fade->IsPlaying(); }

void UITransition::Fade(engine::Color from, engine::Color to, std::function<void()> onComplete,
                        float duration, bool keepAlive) {
    if (!fadeImage) {
        if (onComplete) onComplete();
        return;
    }
    if (_fade) _fade->Kill();
    engine::UiImage* image = fadeImage.Get();
    image->GetNode()->SetActive(true);
    // An interrupted fade does not go on from the colour it had reached: the image jumps to
    // `from`.
    image->color = from;
    // Real time, as every screen animation: a transition also plays over a paused game.
    engine::Tween* fade = UiTweens::Color(image, to, duration)->SetUnscaled();
    fade->OnComplete(this, [this, onComplete = std::move(onComplete), keepAlive] {
        // Cleared before the callback, which may call Play again: clearing afterwards would drop
        // the handle of the new fade.
        _fade = {};
        if (onComplete) onComplete();
        if (!keepAlive && fadeImage) fadeImage->GetNode()->SetActive(false);
    });
    _fade = engine::Ref<engine::Tween>(fade);
}

}  // namespace cb
