/*
 * Shows one banner at a time as a single tween sequence on unscaled time. ShowToastMessage ends a
 * running banner, fills in the texts and backgrounds and waits on the sequence that PlayToast
 * builds. _runningToast marks a banner in progress. It is cleared both when the sequence completes
 * and when EndRunningToast kills it, and either way the node beneath becomes visible again.
 */
#include "battle/cardscreens/card_selection_toast_service.h"

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

engine::Task<> CardSelectionToastService::ShowToastMessage(std::string title, std::string content,
                                                           ToastMessageType type) {
    // All four parts are needed; if one is missing the call completes at once and a running banner
    // is left alone.
    if (!_parts.panel || !_parts.titleText || !_parts.contentText || !_parts.canvasGroup) co_return;
    if (_runningToast) {
        EndRunningToast();
        _parts.panel->SetActive(false);
        // The short gap with the panel hidden separates the two banners. The panel is tested again
        // afterwards, since it may have gone in the meantime.
        co_await engine::RealDelayMs(kCutOffPauseMs);
        if (!_parts.panel) co_return;
    }
    _parts.titleText->SetText(std::move(title));
    _parts.contentText->SetText(std::move(content));
    SetBackgrounds(type);
    engine::Tween* toast = PlayToast();
    // Resumes when the banner ends or is cut off (a killed tween resumes its waiters too).
    co_await toast->AsTask();
}

void CardSelectionToastService::SetBackgrounds(ToastMessageType type) {
    switch (type) {
        case ToastMessageType::BonusSelection:
            SetBackground(_parts.titleBackground, _parts.bonusSelectionTitleSprite);
            SetBackground(_parts.contentBackground, _parts.bonusSelectionContentSprite);
            break;
        case ToastMessageType::AllCards:
            SetBackground(_parts.titleBackground, _parts.allCardsTitleSprite);
            SetBackground(_parts.contentBackground, _parts.allCardsContentSprite);
            break;
        // General has no art of its own: the empty names hide both background images.
        default:
            SetBackground(_parts.titleBackground, {});
            SetBackground(_parts.contentBackground, {});
            break;
    }
}

// Pops the panel in, holds it and pops it out; at the end the panel is hidden and nothing runs.
engine::Tween* CardSelectionToastService::PlayToast() {
    engine::UiGroup* group = _parts.canvasGroup.Get();
    group->alpha = 0;
    // The banner lets touches through to whatever lies under it.
    group->blocksRaycasts = false;
    engine::Node* panel = _parts.panel.Get();
    panel->SetActive(true);
    // A panel without a RectTransform only fades and keeps its scale.
    bool scales = panel->GetComponent<engine::RectTransform>() != nullptr;
    if (scales) panel->SetLocalScale(0);

    engine::Sequence* toast = engine::Tweens::MakeSequence(panel);
    toast->Insert(0, UiTweens::GroupAlpha(group, 1, kPopSeconds)->SetEase(engine::Ease::OutQuad));
    if (scales)
        toast->Insert(0, engine::Tweens::ScaleTo(panel, {1, 1}, kPopSeconds)->SetEase(engine::Ease::OutBack));
    // The pop-in takes 0.3 seconds and the hold 1.0, so the way out starts at 1.3 and the banner
    // ends at 1.6.
    float fadeOutAt = kPopSeconds + kHoldSeconds;
    toast->Insert(fadeOutAt, UiTweens::GroupAlpha(group, 0, kPopSeconds)->SetEase(engine::Ease::InQuad));
    if (scales)
        toast->Insert(fadeOutAt,
                      engine::Tweens::ScaleTo(panel, {0, 0}, kPopSeconds)->SetEase(engine::Ease::InBack));
    toast->SetUnscaled();
    ShowBeneath(false);
    // EndRunningToast does the matching reset for a banner that is cut off, so a change to the end
    // state belongs in both places.
    toast->OnComplete(this, [this] {
        if (_parts.panel) _parts.panel->SetActive(false);
        _runningToast = {};
        ShowBeneath(true);
    });
    _runningToast = toast;
    return toast;
}

void CardSelectionToastService::HideToastMessage() {
    // Also works with no banner running: the panel is hidden and the node beneath is shown.
    EndRunningToast();
    if (_parts.panel) _parts.panel->SetActive(false);
}

void CardSelectionToastService::EndRunningToast() {
    if (_runningToast) _runningToast->Kill();
    _runningToast = {};
    ShowBeneath(true);
}

void CardSelectionToastService::ShowBeneath(bool shown) {
    // Only the alpha changes, so whether the node is active stays with its owner. The group is
    // added the first time it is needed.
    if (_parts.beneath) _parts.beneath->GetOrAddComponent<engine::UiGroup>()->alpha = shown ? 1.0f : 0.0f;
}

void CardSelectionToastService::SetBackground(const engine::Ref<engine::UiImage>& image,
                                              const std::string& sprite) {
    if (!image) return;
    // An empty name leaves the old sprite in place and hides the node instead.
    if (!sprite.empty()) image->SetSprite(sprite);
    image->GetNode()->SetActive(!sprite.empty());
}

}  // namespace cb
