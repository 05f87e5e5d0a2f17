/*
 * Covers the battle with both players' cards, holds the intro animation still, then lets it run
 * and fades the panel out. ShowAsCover may be called on its own beforehand; PlayAsync calls it
 * again, which binds the cards anew and freezes the animation once more.
 */
#include "modes/vanguard/battle/vanguard_match_intro_panel.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "modes/vanguard/screens/vanguard_duel_opponent_slot.h"
#include "modes/vanguard/vanguard_match.h"

namespace cb {

REGISTER_COMPONENT(VanguardMatchIntroPanel, "_introAnimator");

constexpr int kFramesBeforePlay = 2;

// The assigned animator comes first. Otherwise the children are searched, inactive ones included,
// and the find is cached; after a search without a find the next call searches again.
engine::Animator* VanguardMatchIntroPanel::IntroAnimator() {
    if (_introAnimator) return _introAnimator.Get();
    if (!_introAnimatorCache)
        _introAnimatorCache =
            engine::Ref<engine::Animator>(GetNode()->GetComponentInChildren<engine::Animator>(true));
    return _introAnimatorCache.Get();
}

void VanguardMatchIntroPanel::ShowAsCover(const VanguardDuelOpponent& opponent,
                                          const VanguardDuelOpponent& self) {
    GetNode()->SetActive(true);
    if (_canvasGroup) {
        _canvasGroup->alpha = 1;
        _canvasGroup->blocksRaycasts = true;
    }
    if (_opponentCard) _opponentCard->BindIntro(opponent);
    if (_selfCard) _selfCard->BindIntro(self);
    // Speed 0 freezes the animation under the cover until PlayAsync sets it back to 1.
    if (engine::Animator* animator = IntroAnimator()) animator->speed = 0;
}

engine::Task<> VanguardMatchIntroPanel::PlayAsync(VanguardDuelOpponent opponent, VanguardDuelOpponent self) {
    ShowAsCover(opponent, self);
    co_await engine::Frames(kFramesBeforePlay);
    if (engine::Animator* animator = IntroAnimator()) {
        animator->unscaledTime = true;
        animator->speed = 1;
    }
    co_await engine::RealDelayMs(static_cast<int>(_holdSeconds * 1000));
    if (engine::UiGroup* group = _canvasGroup.Get()) {
        // The panel can be destroyed during the fade, so the callbacks hold a checked reference
        // instead of the raw pointer. A group that is gone reads as 0, the fade's own target.
        engine::Ref<engine::UiGroup> held(group);
        co_await engine::Tweens::To<float>(
            group, [held] { return held ? held->alpha : 0.0f; },
            [held](const float& alpha) {
                if (held) held->alpha = alpha;
            },
            0.0f, _fadeOutDuration)
            ->SetUnscaled()
            ->AsTask();
        // Touches stay blocked until the fade is over, so none reaches what lies beneath a
        // half-faded panel.
        if (held) held->blocksRaycasts = false;
    }
    GetNode()->SetActive(false);
}

}  // namespace cb
