/*
 * Starts a popup's opening animation and stops it again. The caller keeps the running sequence and
 * passes it in by reference, so both functions can replace or clear it.
 */
#include "boot/screens/small_popup_show.h"

#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

engine::Ref<engine::Sequence> SmallPopupShow::Play(engine::Object* owner,
                                                   engine::Ref<engine::Sequence>& running,
                                                   engine::UiGroup* background, engine::Node* panel,
                                                   float duration) {
    // Otherwise an older sequence would go on changing the same alpha and scale as the new one.
    Stop(running);
    AudioUtils::RequestPlaySFXUnscaled("RewardPopup");
    engine::Sequence* sequence = engine::Tweens::MakeSequence(owner);
    if (background) {
        background->alpha = 0;
        sequence->Join(UiTweens::GroupAlpha(background, kBackgroundAlpha, duration));
    }
    if (panel) {
        panel->SetActive(true);
        // Set before the tween is added, so the panel does not flash at full size.
        panel->SetLocalScale(0.0f);
        sequence->Join(engine::Tweens::ScaleTo(panel, {1, 1}, duration)->SetEase(engine::Ease::OutBack));
    }
    // Unscaled time lets the popup open while the game's time is paused.
    sequence->SetUnscaled();
    running = engine::Ref<engine::Sequence>(sequence);
    return running;
}

void SmallPopupShow::Stop(engine::Ref<engine::Sequence>& running) {
    if (running) running->Kill();
    running = {};
}

}  // namespace cb
