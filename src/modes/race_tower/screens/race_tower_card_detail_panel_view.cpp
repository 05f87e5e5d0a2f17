/*
 * Opens and closes a card overlay with one animation at a time. Show fills the card and starts the
 * dim and the panel from zero; Hide shrinks both, then switches the node off and emits
 * OnPanelClosed. Both keep their animation in _currentSequence and kill the former one before
 * starting, so a tap in mid-animation does not leave two of them driving the same scale and alpha.
 */
#include "modes/race_tower/screens/race_tower_card_detail_panel_view.h"

#include "battle/cardscreens/card_choice_ui.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(RaceTowerCardDetailPanelView);

void RaceTowerCardDetailPanelView::Awake() {
    if (_dimButton) _dimButton->OnClick(this, &RaceTowerCardDetailPanelView::Hide);
    if (_panelCanvasGroup) _panelCanvasGroup->interactable = false;
    GetNode()->SetActive(false);
}

void RaceTowerCardDetailPanelView::OnDestroy() {
    if (_currentSequence) _currentSequence->Kill();
    if (_dimButton) _dimButton->onClick.DisconnectOwner(this);
}

// A null card is ignored before anything changes, so an open panel keeps its card.
void RaceTowerCardDetailPanelView::Show(const CardDataSO* card) {
    if (!card) return;
    if (_currentSequence) _currentSequence->Kill();
    GetNode()->SetActive(true);
    if (_cardChoiceUI) _cardChoiceUI->SetCardData(card);
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    if (_dimBackground) {
        // Alpha and scale are set back to zero, so each opening starts alike even if a closing was
        // cut short.
        UiTweens::SetAlpha(_dimBackground.Get(), 0);
        show->Insert(0, UiTweens::Alpha(_dimBackground.Get(), DimAlpha, DimFadeDuration));
    }
    if (_panelRoot) {
        _panelRoot->SetLocalScale(0);
        show->Insert(0, engine::Tweens::ScaleTo(_panelRoot.Get(), {1, 1}, ShowScaleDuration)
                            ->SetEase(engine::Ease::OutBack));
    }
    // Unscaled time lets the animation run on while game time is slowed or stopped.
    show->SetUnscaled();
    _currentSequence = show;
}

void RaceTowerCardDetailPanelView::Hide() {
    // A hidden panel returns here and emits no signal. While it is closing the node is still
    // active, so another call starts the closing animation afresh.
    if (!GetNode()->ActiveSelf()) return;
    if (_currentSequence) _currentSequence->Kill();
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    if (_panelRoot)
        hide->Insert(0, engine::Tweens::ScaleTo(_panelRoot.Get(), {0, 0}, HideScaleDuration)
                            ->SetEase(engine::Ease::InBack));
    if (_dimBackground) hide->Insert(0, UiTweens::Alpha(_dimBackground.Get(), 0, HideFadeDuration));
    // The node must stay active until the animation ends. Listeners of OnPanelClosed therefore
    // find the panel already switched off.
    hide->OnComplete(this, [this] {
        GetNode()->SetActive(false);
        OnPanelClosed.Emit();
    });
    hide->SetUnscaled();
    _currentSequence = hide;
}

}  // namespace cb
