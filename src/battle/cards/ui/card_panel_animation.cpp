/*
 * Runs the popups' tweens as coroutines that await one step before starting the next. HideForShow
 * sets the state that PlayShow starts from, and KillTweens ends what still runs on either target.
 */
#include "battle/cards/ui/card_panel_animation.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb::card_panels {

void HideForShow(engine::UiGroup* group, engine::Node* content) {
    if (group) group->alpha = 0;
    if (content) content->SetLocalScale({0, 0});
}

engine::Task<> PlayShow(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> content) {
    if (group) {
        // Set again so that the fade starts from 0 even without an earlier HideForShow.
        group->alpha = 0;
        co_await UiTweens::GroupAlpha(group.Get(), 1, kShowSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled()
            ->AsTask();
    }
    if (content) {
        co_await UiTweens::GrowIn(content.Get(), 0, kShowSeconds)->AsTask();
    }
}

engine::Task<> PlayHide(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> content) {
    // The content shrinks while the group is still opaque; fading first would hide the shrinking.
    if (content)
        co_await engine::Tweens::ScaleTo(content.Get(), {0, 0}, kHideSeconds)
            ->SetEase(engine::Ease::InBack)
            ->SetUnscaled()
            ->AsTask();
    if (group)
        co_await UiTweens::GroupAlpha(group.Get(), 0, kHideSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled()
            ->AsTask();
}

void KillTweens(engine::UiGroup* group, engine::Node* content) {
    if (group) engine::Tweens::Kill(group);
    if (content) engine::Tweens::Kill(content);
}

}  // namespace cb::card_panels
