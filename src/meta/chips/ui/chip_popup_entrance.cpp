/*
 * Prepares a popup's start state and returns a running order in which the fade and the growth play
 * side by side, each with its own duration.
 */
#include "meta/chips/ui/chip_popup_entrance.h"

#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

engine::Sequence* PlayChipPopupEntrance(const engine::Object* owner, engine::UiGroup* group,
                                        engine::Node* content, float fromScale, float fadeSeconds,
                                        float scaleSeconds) {
    // Start values are set at once, so the popup is not seen at full strength before the tweens
    // take over. Neither pointer is tested; callers must pass both.
    group->alpha = 0;
    content->SetLocalScale(fromScale);
    engine::Sequence* show = engine::Tweens::MakeSequence(owner);
    show->Join(UiTweens::GroupAlpha(group, 1, fadeSeconds));
    show->Join(engine::Tweens::ScaleTo(content, {1, 1}, scaleSeconds)->SetEase(engine::Ease::OutBack));
    return show;
}

}  // namespace cb
